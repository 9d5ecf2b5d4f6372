#include "foundation/FolderCopy.h"

#include "foundation/ExtendedAttributes.h"
#include "foundation/FileUtils.h"
#include "foundation/RegularFile.h"
#include "foundation/WriteFailure.h"
#include "platform/ThreadPriority.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tells a failure to the task's receiver; the errno back.
int failed(const FolderCopyFailure& onFailure, const QString& target, int error, const QString& reason = QString())
{
    if (error && onFailure)
        onFailure(target, reason.isEmpty() ? GetSystemErrorText(error) : reason);
    return error;
}

// Copies one file to a target that must not exist yet (EEXIST, and it stays untouched); a
// copy that fails half way is removed again. 0 or the errno of the failure.
int copyNewFile(const QString& source, const QString& target, QString& reason)
{
    const QByteArray to = QFile::encodeName(target);
    // Only a regular file is copied (a pipe would wait for a writer, a device never end);
    // the copy streams, so no size limit applies.
    RegularFile file;
    if (!file.open(source, -1)) {
        reason = file.error();
        return file.systemError();
    }
    const int in = file.handle();
    struct stat st {};
    if (::fstat(in, &st) != 0)
        return errno;
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0)
        return errno;
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                break;
            }
            done += put;
        }
        if (error)
            break;
    }
    // The copy keeps the source's extended attributes, as a file moved on one file system does.
    QString lostName;
    if (!error && !ExtendedAttributes::of(QFile::encodeName(source)).applyTo(out, &lostName, true))
        error = errno;
    if (::close(out) != 0 && !error)
        error = errno;
    if (error)
        ::unlink(to.constData());
    return error;
}

// Copies one file; 0 or the errno of the failure. With failIfExists an existing target is an
// error (EEXIST) and stays untouched; otherwise the one file writer puts the copy in place.
int copyFile(const QString& source, const QString& target, bool failIfExists, const FolderCopyFailure& onFailure)
{
    QString reason;
    if (failIfExists) {
        const int error = copyNewFile(source, target, reason);
        return failed(onFailure, target, error, reason);
    }
    if (copyFileAtomically(source, target, &reason))
        return 0;
    return failed(onFailure, target, lastWriteFailure(), reason);
}

int makeFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return 0;
    if (CreateFolderPath(folder))
        return 0;
    // Ask the system why, for the caller's error text.
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    return QFileInfo(folder).isDir() ? 0 : ENOTDIR;
}

int folderError(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    return ::access(native.constData(), R_OK | X_OK) == 0 ? 0 : errno;
}

QFileInfoList entriesOf(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
}

// A symlink is copied as a link with the same target; its folder is never entered. An entry
// that is there already is replaced by renaming a new link over it, so that it stays when
// the new link cannot be made.
int copyLink(const QFileInfo& entry, const QString& target, bool failIfExists, const FolderCopyFailure& onFailure)
{
    const bool present = QFileInfo(target).exists() || QFileInfo(target).isSymLink();
    if (present && failIfExists)
        return failed(onFailure, target, EEXIST);
    const QByteArray source = QFile::encodeName(entry.filePath());
    char raw[4096];
    const ssize_t length = ::readlink(source.constData(), raw, sizeof raw - 1);
    if (length < 0)
        return failed(onFailure, target, errno);
    raw[length] = '\0';
    const QByteArray native = QFile::encodeName(target);
    if (!present)
        return ::symlink(raw, native.constData()) == 0 ? 0 : failed(onFailure, target, errno);
    QByteArray beside;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        beside = native + ".link" + QByteArray::number(QRandomGenerator::global()->bounded(1000000));
        error = ::symlink(raw, beside.constData()) == 0 ? 0 : errno;
    }
    if (error)
        return failed(onFailure, target, error);
    if (::rename(beside.constData(), native.constData()) != 0) {
        error = errno;
        ::unlink(beside.constData());
        return failed(onFailure, target, error);
    }
    return 0;
}

// Threaded copies still running, so that shutdown and tests can wait for them.
std::mutex g_threadsMutex;
std::condition_variable g_threadsDone;
int g_threadsRunning = 0;

void threadEnded()
{
    std::lock_guard lock(g_threadsMutex);
    if (--g_threadsRunning == 0)
        g_threadsDone.notify_all();
}

QString canonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? folder : canonical;
}

// Copies the entries of one folder level into the target (which exists). Sub-folders go
// to copySubfolder. The entry that is the whole copy's own target is skipped, so that a
// tree copied into a folder below itself does not copy itself without end. With
// stopAtError the first error ends the level; the first error is returned.
template <typename CopySubfolder>
int copyLevel(const QString& source, const QString& target, bool failIfExists, const QString& rootTarget,
              bool stopAtError, const FolderCopyFailure& onFailure, CopySubfolder copySubfolder)
{
    const QFileInfoList entries = entriesOf(source);
    int firstError = 0;
    for (const QFileInfo& entry : entries) {
        const QString to = target + QLatin1Char('/') + entry.fileName();
        int error = 0;
        if (entry.isSymLink())
            error = copyLink(entry, to, failIfExists, onFailure);
        else if (entry.isDir())
            error = canonicalFolder(entry.filePath()) == rootTarget ? 0 : copySubfolder(entry.filePath(), to);
        else
            error = copyFile(entry.filePath(), to, failIfExists, onFailure);
        if (error && stopAtError)
            return error;
        if (!firstError)
            firstError = error;
    }
    return firstError;
}

int copyTree(const QString& source, const QString& target, bool failIfExists, bool keepGoing, const QString& rootTarget,
             const FolderCopyFailure& onFailure)
{
    if (const int error = folderError(source))
        return failed(onFailure, source, error);
    if (const int error = makeFolder(target))
        return failed(onFailure, target, error);
    return copyLevel(source, target, failIfExists, rootTarget, !keepGoing, onFailure, [&](const QString& from, const QString& to) {
        return copyTree(from, to, failIfExists, keepGoing, rootTarget, onFailure);
    });
}

void startCopyThread(const QString& source, const QString& target, const QString& rootTarget, const FolderCopyFailure& onFailure);

void copyFolderThreadBody(QString source, QString target, QString rootTarget, FolderCopyFailure onFailure)
{
    try {
        ThreadPriority::setCurrent(ThreadPriority::BelowNormal);
        if (failed(onFailure, target, makeFolder(target)) == 0) {
            if (rootTarget.isEmpty())
                rootTarget = canonicalFolder(target);
            copyLevel(source, target, false, rootTarget, false, onFailure, [&](const QString& from, const QString& to) {
                startCopyThread(from, to, rootTarget, onFailure);
                return 0;
            });
        }
    } catch (...) {
        // Nobody waits for this thread: nothing may escape it.
    }
    // The receiver of failures is let go before the end is told: whoever waits for the copy
    // finds it done with its failures.
    onFailure = nullptr;
    threadEnded();
}

// The thread gets texts of its own: nothing is shared with the caller's strings.
QString ownCopy(const QString& text)
{
    return QString(text.constData(), text.size());
}

void startCopyThread(const QString& source, const QString& target, const QString& rootTarget, const FolderCopyFailure& onFailure)
{
    {
        std::lock_guard lock(g_threadsMutex);
        ++g_threadsRunning;
    }
    try {
        std::thread(copyFolderThreadBody, ownCopy(source), ownCopy(target), ownCopy(rootTarget), onFailure).detach();
    } catch (...) {
        failed(onFailure, target, EAGAIN);
        threadEnded();
    }
}

} // namespace

int CopyFolderTree(const FolderCopyTask& task)
{
    if (const int error = folderError(task.source))
        return failed(task.onFailure, task.source, error);
    if (const int error = makeFolder(task.target))
        return failed(task.onFailure, task.target, error);
    return copyTree(task.source, task.target, task.failIfExists, task.keepGoing, canonicalFolder(task.target), task.onFailure);
}

void CopyFolderTreeThread(const FolderCopyTask& task)
{
    startCopyThread(task.source, task.target, QString(), task.onFailure);
}

bool WaitForFolderCopyThreads(int timeoutMs)
{
    std::unique_lock lock(g_threadsMutex);
    if (timeoutMs < 0) {
        g_threadsDone.wait(lock, [] { return g_threadsRunning == 0; });
        return true;
    }
    return g_threadsDone.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [] { return g_threadsRunning == 0; });
}
