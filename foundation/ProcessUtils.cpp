/*
 * Starts, inspects and stops Linux processes and probes TCP ports. Process facts come from /proc:
 * one pass over it yields a map from parent to children, descendants are listed from that map, and
 * the stop routine signals the list, polls until it is gone and goes on from SIGTERM to SIGKILL.
 * Capturing output falls back on the same stop routine when its time runs out. No state is kept
 * between calls, so each answer is a snapshot that may be outdated once it is returned.
 */
#include "foundation/ProcessUtils.h"
#include "foundation/RegularFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

struct ProcessStatus
{
    qint64 parent = 0;
    char state = 0;
};

// Parent and state from /proc/<pid>/stat; false when the process does not exist.
bool readProcessStatus(qint64 processId, ProcessStatus& status)
{
    const std::optional<QByteArray> read = RegularFile::readWhole(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!read)
        return false;
    const QByteArray& line = *read;
    // The command name is in parentheses and may itself hold blanks and parentheses.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return false;
    // Skipping two characters passes the parenthesis and the blank after it, so field 0 is the
    // state and field 1 the parent: "42 (a b) S 7 ..." gives 'S' and 7.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 2 || fields.at(0).isEmpty())
        return false;
    status.state = fields.at(0).at(0);
    status.parent = fields.at(1).toLongLong();
    return true;
}

// Reads /proc once and groups the pids by parent, so walking a tree needs no further reads. A
// process that ends during the scan fails readProcessStatus and is left out.
QHash<qint64, QList<qint64>> childrenByParent()
{
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        ProcessStatus status;
        if (numeric && readProcessStatus(pid, status))
            children[status.parent].append(pid);
    }
    return children;
}

// Appends each child after its own subtree: when 10 is the parent of 11 and 11 of 12, starting at
// 10 gives 12, 11. The starting process is left for the caller to add.
void collectDeepestFirst(const QHash<qint64, QList<qint64>>& children, qint64 processId, QList<qint64>& out,
                         int depth)
{
    // A sane tree is never this deep; the limit only guards against a cycle made by
    // pids reused while /proc was read.
    if (depth > 256)
        return;
    for (const qint64 child : children.value(processId)) {
        if (out.contains(child))
            continue;
        collectDeepestFirst(children, child, out, depth + 1);
        out.append(child);
    }
}

// Refuses 0 and negative values, which kill() would take as a process group or as every process,
// and also pid 1 and this program itself.
bool mayBeSignalled(qint64 processId)
{
    return processId > 1 && processId != ::getpid();
}

void signalAll(const QList<qint64>& processes, int signal)
{
    for (const qint64 pid : processes) {
        if (mayBeSignalled(pid) && IsProcessRunning(pid))
            ::kill(pid_t(pid), signal);
    }
}

// The processes are tested before the clock, so even a timeout of 0 makes one full check. An empty
// list counts as gone.
bool waitUntilGone(const QList<qint64>& processes, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        bool anyLeft = false;
        for (const qint64 pid : processes)
            anyLeft = anyLeft || IsProcessRunning(pid);
        if (!anyLeft)
            return true;
        if (timer.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(20);
    }
}

QStringList splitProgramLine(const QString& commandLine)
{
    return QProcess::splitCommand(commandLine);
}

} // namespace

void setOwnProcessGroup(QProcess& process)
{
    // Runs in the child between fork and exec, so it must be set before the process is started.
    // The child's pid becomes its group id, which is what StopProcessTree looks for.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

bool IsPortInUse(int port, const QString& localAddress)
{
    if (port < 0 || port > 65535)
        return true;
    const QByteArray address = localAddress.trimmed().toLatin1();
    const bool v6 = address.contains(':');
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    // Connections of an earlier server lingering in TIME_WAIT do not keep a new server
    // from listening (it sets the same option), so they must not count as "taken".
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Stays -1 when the address cannot be parsed, so such an address is reported as in use, like a
    // failed bind.
    int result = -1;
    if (v6) {
        sockaddr_in6 sa {};
        sa.sin6_family = AF_INET6;
        sa.sin6_port = htons(quint16(port));
        if (::inet_pton(AF_INET6, address.constData(), &sa.sin6_addr) == 1)
            result = ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    } else {
        sockaddr_in sa {};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(quint16(port));
        sa.sin_addr.s_addr = htonl(INADDR_ANY);
        if (address.isEmpty() || ::inet_pton(AF_INET, address.constData(), &sa.sin_addr) == 1)
            result = ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    }
    // Listening makes the probe conflict exactly like a server would.
    if (result == 0)
        result = ::listen(fd, 1);
    ::close(fd);
    return result != 0;
}

int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in sa {};
    sa.sin_family = AF_INET;
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    sa.sin_port = 0;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof sa;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &size) == 0)
        port = ntohs(sa.sin_port);
    ::close(fd);
    return port;
}

bool LaunchProcess(const QString& commandLine, qint64* processId, const QString& workingFolder)
{
    QStringList arguments = splitProgramLine(commandLine);
    if (arguments.isEmpty())
        return false;
    QProcess process;
    process.setProgram(arguments.takeFirst());
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // A detached program runs in a session (and so a process group) of its own.
    qint64 pid = 0;
    const bool started = process.startDetached(&pid);
    if (processId)
        *processId = started ? pid : 0;
    return started;
}

bool IsProcessRunning(qint64 processId)
{
    ProcessStatus status;
    if (processId <= 0 || !readProcessStatus(processId, status))
        return false;
    return status.state != 'Z' && status.state != 'X' && status.state != 'x';
}

QList<qint64> GetDescendantProcesses(qint64 processId)
{
    QList<qint64> result;
    collectDeepestFirst(childrenByParent(), processId, result, 0);
    return result;
}

// Blocks the calling thread, for about graceMs plus 5 seconds at worst.
bool StopProcessTree(qint64 processId, int graceMs)
{
    if (!mayBeSignalled(processId))
        return false;
    // The tree is read before the first signal, because the children of an ended process get
    // another parent and can no longer be found from the root.
    QList<qint64> tree = GetDescendantProcesses(processId);
    tree.append(processId);

    // Members of the root's own group that are no longer its descendants (for
    // example orphans of a script) are reached through the group.
    const pid_t group = ::getpgid(pid_t(processId));
    // The group is signalled only when the root leads it and this program is not in it; otherwise
    // kill(-group) would also hit processes that the root never started.
    const bool ownGroup = group == pid_t(processId) && group != ::getpgrp();

    signalAll(tree, SIGTERM);
    if (ownGroup)
        ::kill(-group, SIGTERM);
    if (waitUntilGone(tree, graceMs))
        return true;

    // Children started while the first signals were sent are caught now.
    for (const qint64 pid : tree) {
        if (IsProcessRunning(pid)) {
            for (const qint64 late : GetDescendantProcesses(pid)) {
                if (!tree.contains(late))
                    tree.prepend(late);
            }
        }
    }
    signalAll(tree, SIGKILL);
    if (ownGroup)
        ::kill(-group, SIGKILL);
    return waitUntilGone(tree, 5000);
}

QString RunAndCaptureOutput(const QString& commandLine, int timeoutMs)
{
    QStringList arguments = splitProgramLine(commandLine);
    if (arguments.isEmpty())
        return {};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A program that reads its input gets end of file at once instead of waiting until the
    // timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    setOwnProcessGroup(process);
    const QString program = arguments.takeFirst();
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return {};

    ProcessOutputDecoder decoder;
    QString output;
    QElapsedTimer timer;
    // The limit counts from here; the start before it may have used up to timeoutMs of its own.
    timer.start();
    while (process.state() != QProcess::NotRunning) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0) {
            StopProcessTree(process.processId(), 1000);
            // StopProcessTree already counts a zombie as gone; this wait lets QProcess collect it.
            process.waitForFinished(5000);
            break;
        }
        // Waits in slices: 2500 ms left gives 1000, 300 left gives 300. The wait also lets
        // QProcess notice the program's end without an event loop, which is what ends this loop.
        process.waitForReadyRead(int(std::min<qint64>(left, 1000)));
        output += decoder.decodeStandardOutput(process.readAll());
    }
    // Fetches what was still buffered after the last read, through the same decoder so that a
    // character split there is completed.
    output += decoder.decodeStandardOutput(process.readAll());
    return output;
}
