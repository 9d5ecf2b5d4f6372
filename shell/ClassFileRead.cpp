/*
 * Loads a class file into the code model, works out the package path of its source from what it
 * holds, and looks for that path in the workspace's projects.
 */
#include "shell/ClassFileRead.h"

#include "codemodel/ClassFileParser.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "project/AdmFile.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"

#include <QFileInfo>

ClassFileRead ReadClassFile(const QString& path, AdmWorkspace* workspace)
{
    ClassFileRead read;
    QString sourceRelative;
    {
        // The write lock covers loading and the name reads; the project search runs after it, on
        // the plain string copied out.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        loadClassFileFromDisk(read.cls, String(path));
        if (!read.cls)
            return read;
        const QString packageName = read.cls->package && !read.cls->package->name.isNull() ? read.cls->package->name.toCString() : QString();
        QString sourceName = read.cls->getSourceFileName().toCString();
        // A nested class's file names its top-level class before the '$'.
        if (sourceName.isEmpty())
            sourceName = QFileInfo(path).completeBaseName().section(QLatin1Char('$'), 0, 0) + QStringLiteral(".java");
        // Package a.b and Outer$Inner.class without a source name give a/b/Outer.java.
        sourceRelative = packageName.isEmpty() ? sourceName
                                               : QString(packageName).replace(QLatin1Char('.'), QLatin1Char('/')) + QLatin1Char('/') + sourceName;
    }
    if (workspace)
        for (const auto& project : workspace->projects())
            if (AdmFile* source = project->findSourceByPackagePath(sourceRelative, true)) {
                read.source = source;
                // The first project holding it wins.
                break;
            }
    return read;
}
