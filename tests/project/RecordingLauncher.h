#pragma once

#include "project/AdmProcessLauncher.h"

#include <QObject>
#include <QProcess>
#include <QStringDecoder>

#include <array>
#include <memory>
#include "support/TestProcess.h"

// A recording fake of the launcher role for the project model's tests: it keeps what each
// pane was told and starts the real program (javac, java, Ant) with QProcess, so that the
// builds and runs of these tests are real without the run subsystem's process runner.
class RecordingLauncher : public QObject, public AdmProcessLauncher {
public:
    bool runCommand(Kind kind, const QString& commandLine, const QString& workingFolder = QString()) override
    {
        Pane& p = pane(kind);
        if (p.process && p.process->state() != QProcess::NotRunning)
            return false;
        const QStringList words = QProcess::splitCommand(commandLine);
        if (words.isEmpty())
            return false;
        p.command = commandLine;
        p.errorOutput = false;
        p.out = QStringDecoder(QStringDecoder::Utf8);
        p.err = QStringDecoder(QStringDecoder::Utf8);
        p.process = std::make_unique<TestProcess>();
        TestProcess* process = p.process.get();
        if (!workingFolder.isEmpty())
            process->setWorkingDirectory(workingFolder);
        connect(process, &QProcess::readyReadStandardOutput, this,
                [this, kind, process] { pane(kind).text += pane(kind).out.decode(process->readAllStandardOutput()); });
        connect(process, &QProcess::readyReadStandardError, this, [this, kind, process] {
            Pane& q = pane(kind);
            const QByteArray bytes = process->readAllStandardError();
            q.errorOutput = q.errorOutput || !bytes.isEmpty();
            q.text += q.err.decode(bytes);
        });
        connect(process, &QProcess::finished, this, [this, kind] {
            notifyFinished(kind, kind == Build && pane(kind).errorOutput);
        });
        process->start(words.first(), words.mid(1));
        return process->waitForStarted(30000);
    }
    void appendOutput(Kind kind, const QString& text, int colour) override
    {
        pane(kind).text += text;
        pane(kind).lastColour = colour;
    }
    void clearOutput(Kind kind) override { pane(kind).text.clear(); }
    bool isRunning(Kind kind) const override
    {
        const Pane& p = m_panes.at(size_t(kind));
        return p.process && p.process->state() != QProcess::NotRunning;
    }
    bool writeInput(Kind kind, const QByteArray& bytes) override
    {
        Pane& p = pane(kind);
        return isRunning(kind) && p.process->write(bytes) == bytes.size();
    }
    bool stop(Kind kind) override
    {
        if (!isRunning(kind))
            return false;
        pane(kind).process->kill();
        return true;
    }

    QString text(Kind kind) const override { return m_panes.at(size_t(kind)).text; }
    QString lastCommand(Kind kind) const { return m_panes.at(size_t(kind)).command; }
    // The colour of the last line written to the pane (-1: none yet).
    int lastColour(Kind kind) const { return m_panes.at(size_t(kind)).lastColour; }

private:
    struct Pane {
        std::unique_ptr<TestProcess> process;
        QString text;
        QString command;
        bool errorOutput = false;
        int lastColour = -1;
        QStringDecoder out;
        QStringDecoder err;
    };
    Pane& pane(Kind kind) { return m_panes.at(size_t(kind)); }

    std::array<Pane, 5> m_panes; // indexed by kind; 2 is unused
};
