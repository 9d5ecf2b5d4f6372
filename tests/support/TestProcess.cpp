/*
 * Starts a child with options that give its sanitizer reports a known exit code, and turns such a
 * report into a test failure. start() prepares the environment and clears what the last run left.
 * The read methods pass their bytes through keep(), which holds the end of the output and the
 * first report line. Once the child has ended, sanitizerFailure() reads the rest and judges exit
 * code and report; the destructor calls it too.
 */
#include "support/TestProcess.h"

#include <gtest/gtest.h>


namespace {

// Appended to what the environment holds already: the sanitizers read their options left to
// right, so these win.
const char* const AddressOptions = "exitcode=86:abort_on_error=0";
const char* const LeakOptions = "exitcode=86";
// Undefined behaviour is by default reported while the program runs on; halt_on_error turns it
// into an exit. The 86 must equal SanitizerReportExit.
const char* const UndefinedOptions = "halt_on_error=1:exitcode=86:print_stacktrace=1";

// The mark of a report of undefined behaviour: "file:line:column: runtime error: what".
const QByteArray ReportMark = QByteArrayLiteral(": runtime error: ");
// How much of the end of what a child printed a failure shows.
const qsizetype TailBytes = 8000;

struct SanitizerVariable {
    const char* name;
    const char* options;
};

const SanitizerVariable SanitizerVariables[] = {
    {"ASAN_OPTIONS", AddressOptions},
    {"LSAN_OPTIONS", LeakOptions},
    {"UBSAN_OPTIONS", UndefinedOptions},
};

QString joined(const QString& present, const char* options)
{
    return present.isEmpty() ? QString::fromLatin1(options) : present + u':' + QString::fromLatin1(options);
}

} // namespace

bool TestProcess::sanitizerBuild()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

QProcessEnvironment TestProcess::withSanitizerOptions(QProcessEnvironment environment)
{
    if (!sanitizerBuild())
        return environment;
    for (const SanitizerVariable& variable : SanitizerVariables) {
        const QString name = QString::fromLatin1(variable.name);
        const QString present = environment.value(name);
        // After exportSanitizerOptions() an inherited value already ends with these options, and
        // is left alone. Otherwise "detect_leaks=0" becomes
        // "detect_leaks=0:exitcode=86:abort_on_error=0".
        if (!present.endsWith(QString::fromLatin1(variable.options)))
            environment.insert(name, joined(present, variable.options));
    }
    return environment;
}

void TestProcess::exportSanitizerOptions()
{
    if (!sanitizerBuild())
        return;
    for (const SanitizerVariable& variable : SanitizerVariables) {
        const QString present = qEnvironmentVariable(variable.name);
        if (!present.endsWith(QString::fromLatin1(variable.options)))
            qputenv(variable.name, joined(present, variable.options).toLocal8Bit());
    }
}

TestProcess::~TestProcess()
{
    // The QProcess part still exists here, so unread output can be fetched. A child still running
    // gives no failure.
    const QString failure = sanitizerFailure();
    if (!failure.isEmpty())
        ADD_FAILURE() << failure.toStdString();
}

void TestProcess::start(const QString& program, const QStringList& arguments, OpenMode mode)
{
    setProgram(program);
    setArguments(arguments);
    start(mode);
}

void TestProcess::start(OpenMode mode)
{
    QProcessEnvironment environment = processEnvironment();
    // Empty means that the child inherits the test's environment. Options inserted into the empty
    // one would become all the child gets, without PATH.
    if (environment.isEmpty())
        environment = QProcessEnvironment::systemEnvironment();
    setProcessEnvironment(withSanitizerOptions(environment));
    m_started = true;
    m_checked = false;
    m_partialLine[0].clear();
    m_partialLine[1].clear();
    m_tail.clear();
    m_report.clear();
    QProcess::start(mode);
}

QByteArray TestProcess::keep(ProcessChannel channel, QByteArray bytes)
{
    m_tail = (m_tail + bytes).right(TailBytes);
    QByteArray& partial = m_partialLine[channel == StandardError ? 1 : 0];
    partial += bytes;
    const qsizetype lastEnd = partial.lastIndexOf('\n');
    if (m_report.isEmpty() && lastEnd >= 0) {
        // Only ended lines are searched, as a report may arrive split over two reads. In
        // "a\nx.cpp:3:5: runtime error: overflow\n" the mark is at 11 and the line end before it
        // at 1, so the report is cut from 2 up to the next line end.
        const qsizetype at = partial.left(lastEnd).indexOf(ReportMark);
        if (at >= 0) {
            const qsizetype start = partial.lastIndexOf('\n', at) + 1;
            m_report = partial.mid(start, partial.indexOf('\n', at) - start);
        }
    }
    if (lastEnd >= 0)
        partial.remove(0, lastEnd + 1);
    if (partial.size() > TailBytes) // a line without end is looked through in pieces
        partial = partial.right(ReportMark.size());
    return bytes;
}

QByteArray TestProcess::readAll()
{
    return keep(readChannel(), QProcess::readAll());
}

QByteArray TestProcess::readAllStandardOutput()
{
    return keep(StandardOutput, QProcess::readAllStandardOutput());
}

QByteArray TestProcess::readAllStandardError()
{
    return keep(StandardError, QProcess::readAllStandardError());
}

QString TestProcess::sanitizerFailure()
{
    // m_checked makes a second call return empty, so the destructor does not repeat a failure the
    // test has fetched.
    if (!sanitizerBuild() || !m_started || m_checked || state() != NotRunning || exitStatus() != NormalExit)
        return QString();
    m_checked = true;
    // What the test left unread is the child's too.
    readAllStandardOutput();
    readAllStandardError();
    for (const ProcessChannel channel : {StandardOutput, StandardError})
        keep(channel, QByteArrayLiteral("\n")); // the last line, ended or not
    const QString child = program() + u' ' + arguments().join(u' ');
    // The child's name and its output go into one arg() call, so a "%2" inside the name is not
    // taken for a placeholder.
    if (exitCode() == SanitizerReportExit)
        return QStringLiteral("the sanitizer ended the child (exit %1): %2\n%3")
            .arg(SanitizerReportExit)
            .arg(child, QString::fromUtf8(m_tail));
    if (!m_report.isEmpty())
        return QStringLiteral("the child reported undefined behaviour: %1\n%2").arg(child, QString::fromUtf8(m_report));
    return QString();
}
