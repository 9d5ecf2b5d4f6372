/*
 * Works out the program's folders from Qt's standard locations and the process's own path, and
 * manages a private temporary folder. Functions that must create a folder answer an empty string
 * on failure, which callers have to test before adding a file name.
 */
#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <cerrno>
#include <unistd.h>

namespace AppFolders {

QString applicationTitle()
{
    return QStringLiteral("Quendrail IDE for Java");
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (static initialisers, tools).
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString perUserFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        return {};
    const QString folder = base + QLatin1Char('/') + applicationTitle();
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return {};
    return folder;
}

QString documentsFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return base + QLatin1Char('/') + applicationTitle();
}

QString tempFolder()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/RURozu_tmp-") + QString::number(::getuid());
    const QByteArray native = QFile::encodeName(folder);
    // An existing path is no failure yet; the checks below decide whether it can be used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    // lstat looks at the path itself, so a symlink fails the directory test even when it points to
    // a directory.
    if (::lstat(native.constData(), &st) != 0)
        return {};
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    // Mask 077 picks the group and other bits: mode 0755 leaves 055, so the folder is set back to
    // 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return folder;
}

void emptyTempFolder()
{
    const QString folder = tempFolder();
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    // Hidden and System bring in dot files, sockets and broken links. Without NoDotAndDotDot the
    // loop would reach the parent folder.
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A symlink is removed as a link: never follow it out of the folder.
        if (entry.isSymLink() || !entry.isDir())
            QFile::remove(entry.absoluteFilePath());
        else
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

} // namespace AppFolders
