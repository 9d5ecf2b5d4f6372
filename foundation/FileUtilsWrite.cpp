// The program's one file writer (declared in FileUtils.h).
#include "foundation/ExtendedAttributes.h"
#include "foundation/FileUtils.h"
#include "foundation/RegularFile.h"
#include "foundation/WriteFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex faultMutex;
WriteFault currentFault;

// The system's code of the failure this thread's last write ended with.
thread_local int lastFailure = 0;

// The errno a test wants this write to fail with, 0 for none.
int injectedFault(const QString& path, qint64 offset)
{
    std::lock_guard<std::mutex> lock(faultMutex);
    return currentFault ? currentFault(path, offset) : 0;
}

void setReason(QString* error, int systemError)
{
    lastFailure = systemError ? systemError : EIO;
    if (error)
        *error = GetSystemErrorText(systemError ? systemError : EIO);
}

// Writes all bytes at the descriptor's position (or from offset with pwrite), going on after
// short writes; false with errno set on a failure. Every write is checked, none is buffered.
bool writeAllAt(int fd, const QByteArray& bytes, const QString& displayPath, bool positioned)
{
    constexpr qsizetype Chunk = 64 * 1024;
    qsizetype written = 0;
    while (written < bytes.size()) {
        if (const int fault = injectedFault(displayPath, written)) {
            errno = fault;
            return false;
        }
        const size_t count = size_t(std::min(Chunk, bytes.size() - written));
        const ssize_t n = positioned ? ::pwrite(fd, bytes.constData() + written, count, off_t(written))
                                     : ::write(fd, bytes.constData() + written, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        written += qsizetype(n);
    }
    return true;
}

// Reads the whole file from its start; false with errno set on a failure.
bool readAllFrom(int fd, QByteArray& bytes, off_t size)
{
    bytes.resize(qsizetype(size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += qsizetype(n);
    }
    bytes.truncate(done);
    return true;
}

// Makes a rename or a removal in the folder durable (the folder's own entry list reaches the
// disk). A folder that cannot be opened or synced (some file systems refuse) is no failure of
// the write: its data is already synced.
void syncFolderOf(const QByteArray& nativePath)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(nativePath)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Creates a new file beside the target under a name of its own ("NAME.XXXXXX"); the system
// applies the umask to the mode. -1 with errno set on a failure.
int createTemporaryBeside(const QByteArray& target, mode_t mode, QByteArray& name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.';
        for (int i = 0; i < 6; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the new file the owner and group of the file it replaces, where the system allows it
// (the owner only for the super-user; the group also for a member of it), and then the old
// mode again (a change of owner clears the set-id bits). False when the new file could not
// get the old owner and group: it would make the writer the file's owner.
bool keepOwnerGroupAndMode(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    bool kept = now.st_uid == old.st_uid && now.st_gid == old.st_gid;
    if (!kept) {
        if (::fchown(fd, old.st_uid, old.st_gid) == 0)
            kept = true;
        else if (now.st_uid == old.st_uid && ::fchown(fd, uid_t(-1), old.st_gid) == 0)
            kept = true;
    }
    ::fchmod(fd, old.st_mode & 07777);
    return kept;
}

// Copies every extended attribute that the old file has and the system lets the writer set
// onto the new file (see ExtendedAttributes::applyTo). False with errno set and the name of
// the attribute that could not be kept.
bool keepExtendedAttributes(const QByteArray& oldPath, int fd, QString* lostName)
{
    return ExtendedAttributes::of(oldPath).applyTo(fd, lostName, false);
}

// Writes a complete and synced file beside the target; the descriptor is closed again.
// False with errno set (and the file removed) on a failure.
bool writeSyncedFile(int fd, const QByteArray& name, const QByteArray& bytes, const QString& displayPath)
{
    if (!writeAllAt(fd, bytes, displayPath, false) || ::fsync(fd) != 0) {
        const int systemError = errno;
        ::close(fd);
        ::unlink(name.constData());
        errno = systemError;
        return false;
    }
    // A file system that writes back only at the close (a network one) reports there.
    if (::close(fd) != 0) {
        const int systemError = errno;
        ::unlink(name.constData());
        errno = systemError;
        return false;
    }
    return true;
}

// Reserves room for the new text in the file itself, without changing its size; a file system
// without that gets the size set, which shrinkBack undoes.
bool reserve(int fd, qint64 size, off_t oldSize, bool& grown)
{
    grown = false;
    if (size <= 0)
        return true;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    const int result = ::posix_fallocate(fd, 0, off_t(size));
    grown = off_t(size) > oldSize;
    if (result != 0) {
        errno = result;
        return false;
    }
    return true;
}

// Why a file is written in place rather than replaced, for the reason of a failure.
enum class InPlaceCause { Links, Owner };

QString notKeptText(InPlaceCause cause)
{
    return cause == InPlaceCause::Links
               ? QStringLiteral("\nThe file has other names (hard links) that could not be kept with the new text; it is left unchanged.")
               : QStringLiteral("\nThe file belongs to another user or group, which a new file in its stead would not; it is left unchanged.");
}

// A file with several names (hard links) keeps them all, and a file that the writer does not
// own keeps its owner: its new text goes into the file itself, so every name shows it and it
// stays whose it was. Room for the new text is reserved first, so a full disk refuses before
// a byte changes; then a synced copy of the new text is made beside it. When writing in place
// still fails, the old text is written back. Attributes of a copy's source (extra) are put
// on the file before its text.
bool writeInPlace(const QByteArray& native, const QString& displayPath, const QByteArray& bytes, QString* error, InPlaceCause cause,
                  const ExtendedAttributes* extra)
{
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        const int systemError = errno;
        setReason(error, systemError);
        if (error && cause == InPlaceCause::Owner)
            *error += notKeptText(cause);
        return false;
    }
    struct stat st {};
    QByteArray oldBytes;
    if (::fstat(fd, &st) != 0 || !readAllFrom(fd, oldBytes, st.st_size)) {
        setReason(error, errno);
        ::close(fd);
        return false;
    }
    // A write that fails leaves the file's times as they were: the reservation and giving it
    // back touch them, and a later comparison of times (an undo's, the editors') must not take
    // the untouched bytes for a change.
    const struct timespec oldTimes[2] = {st.st_atim, st.st_mtim};
    const auto keepTimes = [&] { ::futimens(fd, oldTimes); };
    bool grown = false;
    if (!reserve(fd, bytes.size(), st.st_size, grown)) {
        const int systemError = errno;
        if (grown)
            ::ftruncate(fd, st.st_size);
        keepTimes();
        ::close(fd);
        lastFailure = systemError;
        if (error)
            *error = GetSystemErrorText(systemError) + notKeptText(cause);
        return false;
    }
    QString lostName;
    if (extra && !extra->applyTo(fd, &lostName, true)) {
        const int systemError = errno;
        if (grown)
            ::ftruncate(fd, st.st_size);
        keepTimes();
        ::close(fd);
        setReason(error, systemError);
        if (error)
            *error += QStringLiteral("\nThe extended attribute %1 could not be copied; the file is left unchanged.").arg(lostName);
        return false;
    }
    // Gives back what the reservation took when nothing is written.
    const auto release = [&] {
        ::ftruncate(fd, st.st_size);
        keepTimes();
    };
    QByteArray copyName;
    const int copy = createTemporaryBeside(native, 0600, copyName);
    if (copy < 0 || !writeSyncedFile(copy, copyName, bytes, displayPath)) {
        setReason(error, errno);
        release();
        ::close(fd);
        return false;
    }
    syncFolderOf(native);
    if (!writeAllAt(fd, bytes, displayPath, true) || ::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0) {
        const int systemError = errno;
        // The old text goes back into the room it had.
        const bool restored = writeAllAt(fd, oldBytes, QString(), true) && ::ftruncate(fd, st.st_size) == 0 && ::fsync(fd) == 0;
        if (restored)
            keepTimes();
        ::close(fd);
        if (restored)
            ::unlink(copyName.constData());
        lastFailure = systemError;
        if (error)
            *error = GetSystemErrorText(systemError)
                     + (restored ? QString() : QStringLiteral("\nThe new text is kept in ") + QFile::decodeName(copyName));
        return false;
    }
    if (::close(fd) != 0) {
        lastFailure = errno;
        if (error)
            *error = GetSystemErrorText(lastFailure) + QStringLiteral("\nThe new text is kept in ") + QFile::decodeName(copyName);
        return false;
    }
    ::unlink(copyName.constData());
    syncFolderOf(native);
    return true;
}

// The file that a write of the path changes: a symbolic link is followed to the file it names
// (which may not exist yet).
QString resolveLinks(const QString& path)
{
    QString resolved = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(resolved);
        if (!info.isSymLink())
            return resolved;
        resolved = info.symLinkTarget();
    }
    return resolved;
}

// A target that is not a regular file (a device, a pipe, a socket, a folder; also when a link
// leads to it) is never replaced by one: renaming over it would destroy what it is. True, with
// the reason in error (for a folder the system's own), when the write is refused.
bool refuseNonFileTarget(const QByteArray& native, const struct stat& target, QString* error)
{
    if (S_ISREG(target.st_mode))
        return false;
    if (S_ISDIR(target.st_mode)) {
        setReason(error, EISDIR);
        return true;
    }
    lastFailure = EINVAL;
    if (error)
        *error = RegularFile::notAFileMessage(QFile::decodeName(native), target.st_mode);
    return true;
}

} // namespace

void setWriteFaultForTests(WriteFault fault)
{
    std::lock_guard<std::mutex> lock(faultMutex);
    currentFault = std::move(fault);
}

// The one writer; a copy hands in its source's extended attributes (extra), which the new text
// gets on top of those of the file it replaces.
static bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error, const ExtendedAttributes* extra)
{
    const QByteArray native = QFile::encodeName(resolveLinks(path));
    struct stat old {};
    bool replacing = false;
    if (::stat(native.constData(), &old) == 0) {
        if (refuseNonFileTarget(native, old, error))
            return false;
        replacing = true;
    } else if (errno != ENOENT) {
        setReason(error, errno);
        return false;
    }
    if (replacing && old.st_nlink > 1)
        return writeInPlace(native, path, bytes, error, InPlaceCause::Links, extra);

    QByteArray temporary;
    const int fd = createTemporaryBeside(native, replacing ? 0600 : 0666, temporary);
    if (fd < 0) {
        setReason(error, errno);
        return false;
    }
    if (replacing && !keepOwnerGroupAndMode(fd, old)) {
        // A new file would be the writer's: the text goes into the file, which stays its owner's.
        ::close(fd);
        ::unlink(temporary.constData());
        return writeInPlace(native, path, bytes, error, InPlaceCause::Owner, extra);
    }
    // An attribute that cannot be set leaves the target as it was; the reason names it.
    QString lostName;
    const auto attributeFailed = [&](const QString& text) {
        const int systemError = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        setReason(error, systemError);
        if (error)
            *error += text.arg(lostName);
        return false;
    };
    if (replacing && !keepExtendedAttributes(native, fd, &lostName))
        return attributeFailed(QStringLiteral("\nThe file's extended attribute %1 could not be kept with the new text; it is left unchanged."));
    if (extra && !extra->applyTo(fd, &lostName, true))
        return attributeFailed(QStringLiteral("\nThe extended attribute %1 could not be copied; the file is left unchanged."));
    // The data reaches the disk before the rename makes it the file, so that a crash never
    // leaves an empty or partial file under the old name.
    if (!writeSyncedFile(fd, temporary, bytes, path)) {
        setReason(error, errno);
        return false;
    }
    if (::rename(temporary.constData(), native.constData()) != 0) {
        const int systemError = errno;
        ::unlink(temporary.constData());
        setReason(error, systemError);
        return false;
    }
    // The rename itself reaches the disk too.
    syncFolderOf(native);
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeAtomically(path, bytes, error, nullptr);
}

namespace {
// A copy is held in memory whole before it replaces the target.
constexpr qint64 CopySizeLimit = qint64(1024) * 1024 * 1024;
} // namespace

bool copyFileAtomically(const QString& from, const QString& to, QString* error)
{
    // Only a regular file is copied: a pipe would block the copy, a device never end it.
    RegularFile in;
    QByteArray bytes;
    if (!in.open(from, CopySizeLimit) || !in.readAll(bytes)) {
        lastFailure = in.systemError() ? in.systemError() : EIO;
        if (error)
            *error = in.error();
        return false;
    }
    // A file at the target is replaced only once the copy is whole, keeping its other names,
    // owner, mode and attributes; a new file gets the source's execute bits. Either gets the
    // source's extended attributes, as a file moved on one file system keeps its own.
    const QByteArray target = QFile::encodeName(resolveLinks(to));
    struct stat before {};
    const bool isNew = ::stat(target.constData(), &before) != 0;
    const ExtendedAttributes attributes = ExtendedAttributes::of(QFile::encodeName(from));
    if (!writeAtomically(to, bytes, error, attributes.isEmpty() ? nullptr : &attributes))
        return false;
    // A new file may be run as its source could: it gets the source's execute bits where it
    // has the matching read bits.
    struct stat source {};
    struct stat made {};
    if (isNew && ::fstat(in.handle(), &source) == 0 && (source.st_mode & 0111) && ::stat(target.constData(), &made) == 0)
        ::chmod(target.constData(), (made.st_mode & 07777) | (source.st_mode & 0111 & ((made.st_mode & 0444) >> 2)));
    return true;
}

int lastWriteFailure()
{
    return lastFailure ? lastFailure : EIO;
}

namespace {

// A folder that new entries can be made in (the temporary file of a replacement, a new file).
bool folderWritable(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace

QString checkReplaceable(const QString& path)
{
    const QString resolved = resolveLinks(path);
    const QFileInfo info(resolved);
    if (!info.exists())
        return QStringLiteral("does not exist");
    if (!info.isFile())
        return QStringLiteral("is not a file");
    const QByteArray native = QFile::encodeName(resolved);
    if (::access(native.constData(), R_OK) != 0)
        return QStringLiteral("cannot be read");
    if (::access(native.constData(), W_OK) != 0 || !(info.permissions() & QFileDevice::WriteOwner))
        return QStringLiteral("is read-only");
    struct stat st {};
    // A file with several names is written in place; any other is replaced in its folder.
    if (::stat(native.constData(), &st) == 0 && st.st_nlink <= 1 && !folderWritable(info.absolutePath()))
        return QStringLiteral("its folder is read-only");
    return QString();
}

QString checkRemovable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    if (!folderWritable(info.absolutePath()))
        return QStringLiteral("its folder is read-only");
    return QString();
}

QString checkCreatable(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return QStringLiteral("already exists");
    if (!QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("its folder does not exist");
    if (!folderWritable(info.absolutePath()))
        return QStringLiteral("its folder is read-only");
    return QString();
}
