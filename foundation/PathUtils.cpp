/*
 * Splits and compares paths, converts between absolute paths and the relative ones that are
 * stored, and names the program's own folders. The splitting functions share lastSeparator and
 * work on the text alone, while sameFile, MakeRelativePath and GetExistingFolder also ask the file
 * system, so their answers depend on what exists at the time. MakeAbsolutePath, and
 * ResolveStoredPath on top of it, turn back what MakeRelativePath made, given the same folder as
 * base.
 */
#include "foundation/PathUtils.h"

#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Index of the last separator, -1 when none. In a path of this system ("/" separated) a
// backslash is a character of a name; only a path without any "/" (stored by the old
// program) is separated by backslashes.
qsizetype lastSeparator(const QString& path)
{
    if (path.contains(QLatin1Char('/')))
        return path.lastIndexOf(QLatin1Char('/'));
    return path.lastIndexOf(QLatin1Char('\\'));
}

// A stored path with this system's separators.
QString withSlashes(QString path)
{
    if (!path.contains(QLatin1Char('/')))
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// Index of the extension's dot inside the file-name part, -1 when none.
qsizetype extensionDot(const QString& path)
{
    const qsizetype nameStart = lastSeparator(path) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name does not count: in "/a.b/c" the dot is at 2 and the name starts at 5.
    // A leading dot does, so ".profile" is all extension and has an empty title.
    return dot >= nameStart ? dot : -1;
}

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString withTrailingSeparatorWhenFolder(const QString& path)
{
    if (isFolder(path) && !isSeparator(path.back()))
        return path + QLatin1Char('/');
    return path;
}

// Drops one trailing separator unless the path is the root.
QString withoutTrailingSeparator(QString path)
{
    if (path.size() > 1 && isSeparator(path.back()))
        path.chop(1);
    return path;
}

} // namespace

bool pathsEqual(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseSensitive) == 0;
}

bool sameFile(const QString& a, const QString& b)
{
    if (pathsEqual(a, b))
        return true;
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Follows links, so two different paths to one file match. A missing file has an empty
    // canonical path, and the test for empty keeps two missing files from passing as the same.
    const QString real = QFileInfo(a).canonicalFilePath();
    return !real.isEmpty() && real == QFileInfo(b).canonicalFilePath();
}

bool IsAbsolutePath(const QString& path)
{
    return path.startsWith(QLatin1Char('/'));
}

QString GetFolderOfPath(const QString& path)
{
    // Keeps the separator: "/a/b.txt" gives "/a/". Without a separator the index -1 becomes length
    // 0, an empty folder.
    return path.left(lastSeparator(path) + 1);
}

QString GetFileTitle(const QString& path)
{
    const qsizetype start = lastSeparator(path) + 1;
    const qsizetype dot = extensionDot(path);
    // For "/src/Foo.java" the start is 5 and the dot 8, so three characters, "Foo", are taken.
    return path.mid(start, (dot < 0 ? path.size() : dot) - start);
}

QString GetFileExtension(const QString& path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? QString() : path.mid(dot);
}

QString GetFileName(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString StripFolderPrefix(const QString& path, const QString& base)
{
    // Both must be absolute or both relative (the Linux form of "same drive").
    if (IsAbsolutePath(path) != IsAbsolutePath(base))
        return path;
    const QString baseFolder = GetFolderOfPath(base);
    const QString pathFolder = GetFolderOfPath(path);
    // baseFolder ends with its separator, so "/p/" does not match "/pq/A.java".
    if (baseFolder.isEmpty() || !pathFolder.startsWith(baseFolder, Qt::CaseSensitive))
        return path;
    return path.mid(baseFolder.size());
}

QString MakeRelativePath(const QString& base, const QString& path)
{
    // Without the separator, GetFolderOfPath would take the last folder of the base for a file
    // name, and "/p/app" would strip only "/p/".
    const QString folderBase = withTrailingSeparatorWhenFolder(base);
    const QString fullPath = withTrailingSeparatorWhenFolder(path);
    QString relative = StripFolderPrefix(fullPath, folderBase);
    // An unchanged path lies outside the base and is returned without "./". With the folder "/p"
    // as base, "/p/src" becomes "./src", and "/p" itself becomes "./", then ".".
    if (relative != fullPath)
        relative = QStringLiteral("./") + relative;
    return withoutTrailingSeparator(relative);
}

QString MakeAbsolutePath(const QString& base, const QString& path)
{
    // Tested before the backslashes are converted, so a stored "\src" counts as relative and loses
    // its leading separator below.
    if (IsAbsolutePath(path))
        return withoutTrailingSeparator(path);

    // Stored paths written by the old program use "\" throughout; ours use "/", and a "\" in
    // them is part of a name.
    QString rest = withSlashes(path);
    // "." stands for the base itself. With base "/p", both "./src/A.java" and ".\src\A.java" give
    // "/p/src/A.java".
    if (rest == QLatin1String("."))
        rest.clear();
    else if (rest.startsWith(QLatin1String("./")))
        rest.remove(0, 2);
    else if (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);

    QString result = base;
    if (!rest.isEmpty()) {
        if (!result.isEmpty() && !isSeparator(result.back()))
            result += QLatin1Char('/');
        result += rest;
    }
    return withoutTrailingSeparator(result);
}

QString MakeRelativeFilePath(const QString& base, const QString& path)
{
    const QString relative = MakeRelativePath(base, path);
    // "." means that path is the base folder itself; the path is then returned as it came.
    return relative == QLatin1String(".") ? path : relative;
}

QString ResolveStoredPath(const QString& base, const QString& stored)
{
    // An empty entry must stay empty, since MakeAbsolutePath would turn it into the base folder.
    if (stored.isEmpty())
        return stored;
    // Cleaning resolves the ".." parts: "../lib" stored against "/p/app" gives "/p/lib".
    return QDir::cleanPath(MakeAbsolutePath(base, stored));
}

QString ToForwardSlashes(const QString& path)
{
    return withSlashes(path);
}

QString ResolvePathRelativeToFile(const QString& path, const QString& file)
{
    if (IsAbsolutePath(path))
        return path;
    return GetFolderOfPath(file) + withSlashes(path);
}

QString GetExistingFolder(const QString& path)
{
    QString current = withoutTrailingSeparator(path);
    while (!current.isEmpty()) {
        if (QFileInfo::exists(current))
            return current;
        const qsizetype separator = lastSeparator(current);
        if (separator < 0)
            return {};
        // For a path directly below the root, left(0) would be empty and end the search without a
        // result, so the root is set explicitly.
        current = separator == 0 ? QStringLiteral("/") : current.left(separator);
    }
    return {};
}

QString GetProgramTitle()
{
    // applicationFilePath needs an application object; without one, the kernel's link to the
    // running executable gives the path.
    QString file = QCoreApplication::instance()
        ? QCoreApplication::applicationFilePath()
        : QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return GetFileTitle(file);
}

QString GetProgramFolder()
{
    return withoutTrailingSeparator(AppFolders::programFolder());
}

QString GetProgramFolderWithBackslash()
{
    const QString folder = GetProgramFolder();
    // The separator added is "/", despite the function's name; the root already ends with one.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString GetAppDataFolder(bool /*create*/)
{
    return AppFolders::perUserFolder();
}

QString GetDocumentsFolder()
{
    const QString folder = AppFolders::documentsFolder();
    QDir().mkpath(folder);
    return folder;
}

QString GetTempFolder()
{
    const QString folder = AppFolders::tempFolder();
    // An empty folder stays empty, because adding the separator would turn it into the root.
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/');
}
