#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

class QProcess;

// Launching, probing and stopping processes, and the port probe.

// Makes the process start in a process group of its own, so that stopping it never
// signals the program itself.
void setOwnProcessGroup(QProcess& process);

// Decodes a process's output: one stateful UTF-8 decoder per stream, so that a
// character split between two reads is decoded whole.
class ProcessOutputDecoder
{
public:
    QString decodeStandardOutput(const QByteArray& bytes) { return m_out.decode(bytes); }
    QString decodeStandardError(const QByteArray& bytes) { return m_err.decode(bytes); }

private:
    QStringDecoder m_out{QStringDecoder::Utf8};
    QStringDecoder m_err{QStringDecoder::Utf8};
};

// True when a TCP port is taken on the local address (empty: any address): a socket
// bound to it cannot be made. The port is free again when this returns.
bool IsPortInUse(int port, const QString& localAddress);
// A TCP port of the loopback interface that nothing listens on right now (another program
// may still take it later); 0 when none could be had.
int FreeLoopbackPort();

// Starts the command line (split like a shell would, quotes honoured) as an
// independent program in its own session and process group, in the working folder
// (empty: the current one), with the program's environment. Its pid is stored in
// processId when given. True when it started.
bool LaunchProcess(const QString& commandLine, qint64* processId = nullptr, const QString& workingFolder = {});

// True while the process exists and has not ended (a zombie has ended).
bool IsProcessRunning(qint64 processId);

// The processes below the given one, deepest first (children after their own children).
QList<qint64> GetDescendantProcesses(qint64 processId);

// Stops the process and everything it started: SIGTERM to each, deepest first, then
// SIGKILL to those still there after graceMs. True when all of them are gone.
bool StopProcessTree(qint64 processId, int graceMs = 2000);

// Runs the command line hidden with standard output and error merged and returns what
// it wrote (decoded as UTF-8), empty when it does not start. Waits until the program
// ends, at most timeoutMs; a program still running then is stopped with its tree.
QString RunAndCaptureOutput(const QString& commandLine, int timeoutMs = 30000);
