#pragma once

// Paths that name something other than a plain file, for the tables that check every reader
// and writer against them: a named pipe, a character device, a folder, a dangling link, a link
// to each of these, and a file too large to read. Each lies in a folder of its own under the
// same file name, so a tool that wants a certain extension (or a source folder) gets it.
//
// runBounded runs a reader in a child process with a time limit and a memory limit: a reader
// that waits on a pipe or reads a device without end fails its row instead of hanging or
// exhausting the test program.
#include "support/SanitizerSlowdown.h"
#include "support/TestProcess.h"
#include "support/ToolRun.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <functional>
#include <optional>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

struct FileKindRow
{
    QString name;    // what the row shows
    QString path;    // the path handed to the reader
    QString message; // a part of the refusal the reader must give
};

class FileKinds
{
public:
    // The over-large file: larger than any reader takes, kept sparse.
    static constexpr qint64 OverLargeSize = qint64(2) * 1024 * 1024 * 1024 + 1;
    // Generous for a refusal that takes microseconds: only a hang or an endless read reaches it.
    // A tool's start alone (loading its libraries, and a checker's class library) takes seconds
    // in the sanitizer builds on a loaded machine, so the limit grows with them.
    static constexpr int RowTimeLimitMs = 5000 * kSanitizerSlowdown;

    explicit FileKinds(const QString& fileName = QStringLiteral("F.java")) : fileName_(fileName)
    {
        for (const char* kind : {"pipe", "device", "folder", "large"})
            QDir().mkpath(QFileInfo(entry(QLatin1String(kind))).absolutePath());
        const QString pipe = entry(QStringLiteral("pipe"));
        const QString device = entry(QStringLiteral("device"));
        const QString folder = entry(QStringLiteral("folder"));
        const QString large = entry(QStringLiteral("large"));
        ok_ = ::mkfifo(QFile::encodeName(pipe).constData(), 0644) == 0
              // A device of its own that reads zeros without end, as /dev/zero does.
              && ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0644, makedev(1, 5)) == 0
              && QDir().mkpath(folder) && makeSparse(large, OverLargeSize)
              && link(QStringLiteral("dangling"), dir_.path() + QStringLiteral("/missing/nothing"))
              && link(QStringLiteral("linkpipe"), pipe) && link(QStringLiteral("linkdevice"), QStringLiteral("/dev/zero"))
              && link(QStringLiteral("linkfolder"), folder);
        rows_ = {
            {QStringLiteral("named pipe"), pipe, QStringLiteral("is a named pipe, not a file")},
            {QStringLiteral("character device"), device, QStringLiteral("is a character device, not a file")},
            {QStringLiteral("folder"), folder, QStringLiteral("is a folder, not a file")},
            {QStringLiteral("dangling link"), entry(QStringLiteral("dangling")), QStringLiteral("No such file or directory")},
            {QStringLiteral("link to a named pipe"), entry(QStringLiteral("linkpipe")), QStringLiteral("is a named pipe, not a file")},
            {QStringLiteral("link to a character device"), entry(QStringLiteral("linkdevice")),
             QStringLiteral("is a character device, not a file")},
            {QStringLiteral("link to a folder"), entry(QStringLiteral("linkfolder")), QStringLiteral("is a folder, not a file")},
            {QStringLiteral("over-large file"), large, QStringLiteral("is too large to read")},
        };
    }

    FileKinds(const FileKinds&) = delete;
    FileKinds& operator=(const FileKinds&) = delete;

    // False when the entries could not be made (mknod needs root).
    bool ok() const { return ok_; }
    const std::vector<FileKindRow>& rows() const { return rows_; }
    QString root() const { return dir_.path(); }
    // The folder that holds a row's entry, as a source folder for the tools that walk one.
    static QString folderOf(const FileKindRow& row) { return QFileInfo(row.path).absolutePath(); }
    static const char* skipMessage() { return "named pipes and device nodes cannot be made here (mknod needs root)"; }

private:
    QString entry(const QString& kind) const { return dir_.path() + QLatin1Char('/') + kind + QLatin1Char('/') + fileName_; }

    bool link(const QString& kind, const QString& target) const
    {
        const QString at = entry(kind);
        return QDir().mkpath(QFileInfo(at).absolutePath())
               && ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
    }

    bool makeSparse(const QString& path, qint64 size) const
    {
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(size);
    }

    QTemporaryDir dir_;
    QString fileName_;
    bool ok_ = false;
    std::vector<FileKindRow> rows_;
};

// Runs the reader in a child process and gives back the text it answered; nothing when it did
// not end within the time limit (it is killed), crashed or ran out of its memory limit.
inline std::optional<QString> runBounded(const std::function<QString()>& reader, int timeLimitMs = FileKinds::RowTimeLimitMs)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(channel[0]);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        const struct rlimit memory = {rlim_t(2) << 30, rlim_t(2) << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        const QByteArray answer = reader().toUtf8();
        for (qsizetype done = 0; done < answer.size();) {
            const ssize_t n = ::write(channel[1], answer.constData() + done, size_t(answer.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray answer;
    bool ended = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        struct pollfd p = {channel[0], POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n <= 0) {
            ended = n == 0;
            break;
        }
        answer.append(buffer, n);
    }
    ::close(channel[0]);
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(answer);
}

struct BoundedToolRun
{
    bool ended = false; // within the time limit, not killed
    int exitCode = -1;
    QString err;
    QString out;
};

// Runs a command-line tool of the build with the time and memory limits of runBounded.
inline BoundedToolRun runToolBounded(const QString& tool, const QStringList& args, const QString& home,
                                     int timeLimitMs = FileKinds::RowTimeLimitMs)
{
    TestProcess p;
    p.setProcessEnvironment(toolEnvironment(home));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    p.setChildProcessModifier([] {
        const struct rlimit memory = {rlim_t(2) << 30, rlim_t(2) << 30};
        ::setrlimit(RLIMIT_AS, &memory);
    });
#endif
    p.start(QStringLiteral(QUENDRAIL_BIN_DIR "/") + tool, args);
    BoundedToolRun run;
    run.ended = p.waitForFinished(timeLimitMs);
    if (!run.ended) {
        p.kill();
        p.waitForFinished(10000);
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.err = QString::fromUtf8(p.readAllStandardError());
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    return run;
}

// Ends the test program when what it watches has not ended within the time limit: a window
// road that waits on a pipe or reads a device without end fails its row instead of hanging
// the whole suite.
class HangWatch
{
public:
    explicit HangWatch(std::string what, int timeLimitMs = FileKinds::RowTimeLimitMs)
        : m_thread([this, what = std::move(what), timeLimitMs] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::milliseconds(timeLimitMs), [this] { return m_ended; })) {
                  std::fprintf(stderr, "FAILED: %s did not end within %d ms\n", what.c_str(), timeLimitMs);
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~HangWatch()
    {
        {
            std::lock_guard lock(m_mutex);
            m_ended = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_ended = false;
    std::thread m_thread;
};
