/*
 * Sorts class-path entries by the text of their path alone, without looking at the disk; the
 * member function hands its path to the free one.
 */
#include "codemodel/PackageOwner.h"

PackageOwner::LocationKind classifyClassPathEntry(const String& path)
{
    if (path.isNull())
        return PackageOwner::NoLocation;
    QString p = path.toCString();
    if (p.endsWith(QLatin1String(".jar")) || p.endsWith(QLatin1String(".zip")) || p.endsWith(QLatin1String(".jmod")))
        return PackageOwner::ArchiveLocation;
    return PackageOwner::FolderLocation;
}

PackageOwner::LocationKind PackageOwner::classifyPath(const String& path) const
{
    return classifyClassPathEntry(path);
}
