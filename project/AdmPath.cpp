#include "project/AdmPath.h"

#include "foundation/PathUtils.h"

#include <QDir>

// The project model's spelling of the shared path functions: the same rules, plus
// cleaning of ".." steps where a stored path is resolved.
namespace AdmPath {

QString normalized(const QString& path)
{
    // Only a path stored by the old program (no "/" in it) is separated by backslashes; in
    // ours a backslash belongs to a name.
    QString p = path;
    if (!p.contains(QLatin1Char('/')))
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString fileName(const QString& path) { return GetFileName(normalized(path)); }
QString extension(const QString& path) { return GetFileExtension(normalized(path)); }
QString fileTitle(const QString& path) { return GetFileTitle(normalized(path)); }
QString folderOf(const QString& path) { return GetFolderOfPath(normalized(path)); }

QString makeRelative(const QString& folder, const QString& path)
{
    const QString rel = MakeRelativePath(folder, path);
    return rel == QLatin1String(".") ? path : rel;
}

QString makeAbsolute(const QString& folder, const QString& stored)
{
    if (stored.isEmpty())
        return stored;
    return QDir::cleanPath(MakeAbsolutePath(folder, stored));
}

bool equal(const QString& a, const QString& b) { return pathsEqual(a, b); }

bool equalIgnoringCase(const QString& a, const QString& b)
{
    return QDir::cleanPath(normalized(a)).compare(QDir::cleanPath(normalized(b)), Qt::CaseInsensitive) == 0;
}

} // namespace AdmPath
