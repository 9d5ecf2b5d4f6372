#include "foundation/FileUtils.h"

#include "foundation/PathUtils.h"
#include "foundation/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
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
    RegularFile file;
    if (!file.open(path, -1))
        // Something that is not a file (a pipe, a device, a folder) is no text to search or
        // open; a file that cannot be opened is, so that opening it reports why.
        return file.systemError() != EINVAL && file.systemError() != EISDIR;

    constexpr qint64 BlockSize = 4096;
    bool firstBlock = true;
    QByteArray block(BlockSize, '\0');
    for (;;) {
        const qint64 got = file.read(block.data(), BlockSize);
        if (got <= 0)
            return true;
        block.resize(got);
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

bool ExchangePaths(const QString& first, const QString& second, QString* error, bool* unsupported)
{
    if (unsupported)
        *unsupported = false;
    const QByteArray a = QFile::encodeName(first);
    const QByteArray b = QFile::encodeName(second);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
        return true;
    const int code = errno;
    if (unsupported)
        *unsupported = code == EINVAL || code == ENOSYS || code == EXDEV || code == ENOTSUP;
    if (error)
        *error = GetSystemErrorText(code);
    return false;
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
