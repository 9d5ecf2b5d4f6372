#pragma once

// A child process that a test starts (a tool of ours, the IDE, the JDK's programs). It is a
// QProcess; in the sanitizer builds it starts the child with options that end the child at its
// first sanitizer report (AddressSanitizer, LeakSanitizer, undefined behaviour) with
// SanitizerReportExit. When the test is done with it, a child that ended so, or that wrote a
// report of undefined behaviour into what the test read (or left unread), fails the running
// test, whether or not the test looked at the child's exit.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class TestProcess : public QProcess
{
public:
    // The exit of a child whose sanitizer reported; no program of ours exits so otherwise.
    static constexpr int SanitizerReportExit = 86;

    using QProcess::QProcess;
    ~TestProcess() override;

    // As QProcess::start, with the sanitizer options added to the environment the child gets
    // (the test's own environment, or the one set with setProcessEnvironment).
    void start(const QString& program, const QStringList& arguments = {}, OpenMode mode = ReadWrite);
    void start(OpenMode mode = ReadWrite);

    // As QProcess's, keeping what was read for the check of undefined-behaviour reports.
    QByteArray readAll();
    QByteArray readAllStandardOutput();
    QByteArray readAllStandardError();

    // Why the child's run fails its test: its sanitizer ended it, or a line of what it
    // printed reports undefined behaviour. Empty when neither, or when the child has not
    // ended by itself.
    QString sanitizerFailure();

    // True in the sanitizer builds, where children are started with the options.
    static bool sanitizerBuild();
    // The environment with the options that end a child at its first report.
    static QProcessEnvironment withSanitizerOptions(QProcessEnvironment environment);
    // Puts the options into this process's environment, so that children started by the
    // code under test (through any road) inherit them.
    static void exportSanitizerOptions();

private:
    // Looks through what was read of a channel, line by line, for a report.
    QByteArray keep(ProcessChannel channel, QByteArray bytes);

    QByteArray m_partialLine[2]; // of standard output and standard error
    QByteArray m_tail;           // the end of what the child printed, for the message
    QByteArray m_report;         // the first line reporting undefined behaviour
    bool m_started = false;
    bool m_checked = false;
};
