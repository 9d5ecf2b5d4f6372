#include "foundation/FileUtils.h"

#include "foundation/PathUtils.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The entries of a folder without "." and ".." (skipped by name), hidden ones included.
QFileInfoList folderEntries(const QString& folder, bool* ok = nullptr)
{
    QDir dir(folder);
    const bool readable = dir.exists() && dir.isReadable();
    if (ok)
        *ok = readable;
    if (!readable)
        return {};
    return dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

// A real folder, not a symlink to one: walks never follow links, so they cannot loop
// or leave the tree.
bool isRealFolder(const QFileInfo& info)
{
    return info.isDir() && !info.isSymLink();
}

int countFiles(const QString& folder, bool* ok)
{
    bool readable = false;
    const QFileInfoList entries = folderEntries(folder, &readable);
    if (!readable) {
        *ok = false;
        return 0;
    }
    int count = 0;
    for (const QFileInfo& entry : entries) {
        if (isRealFolder(entry)) {
            count += countFiles(entry.filePath(), ok);
            if (!*ok)
                return 0;
        } else {
            ++count;
        }
    }
    return count;
}

} // namespace

namespace {

// Writes all bytes to the descriptor, going on after short writes; errno tells a failure.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        written += qsizetype(n);
    }
    return true;
}

// Makes a rename or a removal in the folder durable (the folder's own entry list reaches the
// disk). A folder that cannot be opened or synced (some file systems refuse) is no failure of
// the write: its data is already synced.
void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Gives the new file the owner and group of the file it replaces, where the system allows it
// (the owner only for the super-user; the group also for a member of it), and then the old
// mode again (a change of owner clears the set-id bits).
void keepOwnerAndGroup(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid))
        return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0)
        return;
    ::fchmod(fd, old.st_mode & 07777);
}

// A file with several names (hard links) keeps them all: its new text goes into the file
// itself, so every name shows it. First a complete and synced copy of the new text is made
// beside it, so that a failure half-way through the file leaves the text on the disk; the
// copy goes once the file holds the text.
bool writeInPlaceKeepingLinks(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    QByteArray copyName = native + ".XXXXXX";
    const int copy = ::mkstemp(copyName.data());
    if (copy < 0) {
        if (error)
            *error = GetSystemErrorText(errno);
        return false;
    }
    if (!writeAll(copy, bytes) || ::fsync(copy) != 0) {
        const int systemError = errno;
        ::close(copy);
        ::unlink(copyName.constData());
        if (error)
            *error = GetSystemErrorText(systemError);
        return false;
    }
    ::close(copy);
    syncFolderOf(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || !writeAll(fd, bytes) || ::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0) {
        const int systemError = errno;
        if (fd >= 0)
            ::close(fd);
        if (error)
            *error = GetSystemErrorText(systemError) + QStringLiteral("\nThe new text is kept in ") + QFile::decodeName(copyName);
        return false;
    }
    ::close(fd);
    ::unlink(copyName.constData());
    syncFolderOf(path);
    return true;
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    // The file being replaced (through a symbolic link, the file it names).
    struct stat old {};
    const bool replacing = ::stat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && old.st_nlink > 1)
        return writeInPlaceKeepingLinks(path, bytes, error);
    // The reason of a failure: Qt's text for the device, or the system's when Qt has none.
    const auto fail = [error](const QSaveFile& file, int systemError) {
        if (error) {
            QString reason = file.errorString();
            if (systemError != 0 && (reason.isEmpty() || reason.startsWith(QLatin1String("Unknown error"), Qt::CaseInsensitive)))
                reason = GetSystemErrorText(systemError);
            *error = reason;
        }
        return false;
    };
    QSaveFile file(path);
    // Never fall back to writing the target in place: that would destroy the old
    // file when the write fails half-way.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that every write reaches the system here and its failure is seen here
    // (a buffered device fails only at the flush inside the commit, which Qt does not report).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file, errno);
    if (replacing)
        keepOwnerAndGroup(file.handle(), old);
    qsizetype written = 0;
    while (written < bytes.size()) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const int systemError = errno ? errno : EIO;
            fail(file, systemError);
            file.cancelWriting();
            return false;
        }
        written += qsizetype(n);
    }
    // The data reaches the disk before the rename makes it the file, so that a crash never
    // leaves an empty or partial file under the old name.
    if (!file.flush()) {
        fail(file, errno ? errno : EIO);
        file.cancelWriting();
        return false;
    }
    if (::fsync(file.handle()) != 0) {
        if (error)
            *error = GetSystemErrorText(errno);
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit())
        return fail(file, errno ? errno : EIO);
    // The rename itself reaches the disk too.
    syncFolderOf(QFileInfo(path).canonicalFilePath());
    return true;
}

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool CreateFolderPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

bool DeleteClassFiles(const QString& folder, const QString& extension)
{
    bool nothingElse = true;
    const QFileInfoList entries = folderEntries(folder);
    for (const QFileInfo& entry : entries) {
        if (isRealFolder(entry)) {
            if (DeleteClassFiles(entry.filePath(), extension))
                QDir().rmdir(entry.filePath());
            else
                nothingElse = false;
        } else if (GetFileExtension(entry.fileName()).compare(extension, Qt::CaseInsensitive) == 0) {
            if (!QFile::remove(entry.filePath()))
                nothingElse = false;
        } else {
            nothingElse = false;
        }
    }
    // A sub-folder that could not be removed still holds something.
    return nothingElse && folderEntries(folder).isEmpty();
}

int CountFilesInTree(const QString& folder)
{
    bool ok = true;
    const int count = countFiles(folder, &ok);
    return ok ? count : 0;
}

bool IsFileEmpty(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() || info.size() == 0;
}

bool IsTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;

    constexpr qint64 BlockSize = 4096;
    bool firstBlock = true;
    for (;;) {
        const QByteArray block = file.read(BlockSize);
        if (block.isEmpty())
            return true;
        qsizetype start = 0;
        if (firstBlock) {
            firstBlock = false;
            if (block.startsWith("\xEF\xBB\xBF"))
                start = 3;
            else if (block.startsWith("\xFF\xFE") || block.startsWith("\xFE\xFF"))
                return true; // UTF-16 text is full of zero bytes
        }
        for (qsizetype i = start; i < block.size(); ++i) {
            const auto byte = static_cast<unsigned char>(block.at(i));
            if (byte < 0x20 && (byte < 9 || byte > 13))
                return false; // a zero byte or another control byte: binary
        }
    }
}

QString GetSystemErrorText(int errorCode)
{
    const char* text = ::strerrordesc_np(errorCode);
    if (!text || !*text)
        return QStringLiteral("Unknown Error");
    QString result = QString::fromLocal8Bit(text);
    const qsizetype cr = result.indexOf(QLatin1Char('\r'));
    if (cr >= 0)
        result.truncate(cr);
    return result;
}

bool RenamePath(const QString& oldPath, const QString& newPath, QString* error)
{
    if (pathsEqual(oldPath, newPath))
        return true;
    const QFileInfo source(oldPath);
    if (!source.exists() && !source.isSymLink()) {
        if (error)
            *error = GetSystemErrorText(ENOENT);
        return false;
    }
    const QFileInfo target(newPath);
    if (target.exists() || target.isSymLink()) {
        if (error)
            *error = GetSystemErrorText(EEXIST);
        return false;
    }
    if (source.isDir() && !source.isSymLink()) {
        if (QDir().rename(oldPath, newPath))
            return true;
        if (error)
            *error = GetSystemErrorText(errno);
        return false;
    }
    QFile file(oldPath);
    if (file.rename(newPath))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

namespace {

// Moves a path to the home trash; trashedPath gets where it lies now.
bool moveToHomeTrash(const QString& path, QString* trashedPath, QString* error)
{
    // Qt falls back to "files/" and "info/" below the current folder when the home
    // trash does not exist yet, scattering the user's file into whatever folder the
    // program was started from. Make the home trash first, private as the desktop trash layout wants.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                          + QStringLiteral("/Trash");
    for (const char* sub : {"/files", "/info"}) {
        const QString folder = trash + QLatin1String(sub);
        if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QFile file(path);
    if (file.moveToTrash()) {
        if (QFileInfo(file.fileName()).isAbsolute()) {
            if (trashedPath)
                *trashedPath = file.fileName();
            return true;
        }
        // Trashed somewhere relative after all: put it back rather than lose track of it.
        QFile::rename(file.fileName(), path);
        if (error)
            *error = QStringLiteral("No trash folder could be used");
        return false;
    }
    if (error)
        *error = file.errorString().isEmpty() ? QStringLiteral("Failed to delete") : file.errorString();
    return false;
}

} // namespace

bool MoveToRecycleBin(const QString& path, QString* error)
{
    return moveToHomeTrash(path, nullptr, error);
}

bool ReplaceThroughTrash(const QString& target, const std::function<bool()>& commit, bool* notTrashed)
{
    QString trashed;
    if (notTrashed)
        *notTrashed = false;
    if (QFileInfo::exists(target)) {
        if (!moveToHomeTrash(target, &trashed, nullptr) && notTrashed)
            *notTrashed = true;
    }
    if (commit())
        return true;
    if (!trashed.isEmpty() && !QFileInfo::exists(target)) {
        if (!QFile::rename(trashed, target)) {
            // Another file system: copy back, and only then let the trash's copy go.
            if (!QFile::copy(trashed, target))
                return false;
            QFile::remove(trashed);
        }
        const QFileInfo entry(trashed);
        QFile::remove(entry.dir().absolutePath() + QStringLiteral("/../info/") + entry.fileName() + QStringLiteral(".trashinfo"));
    }
    return false;
}
