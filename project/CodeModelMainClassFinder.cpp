/*
 * Answers both queries from the project's package manager once background parsing is done, and
 * gives an empty list when that manager is of another kind or the wait fails.
 */
#include "project/CodeModelMainClassFinder.h"

#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"

QStringList CodeModelMainClassFinder::findMainClasses(AdmProject& project)
{
    // The cast also yields null when the project has no package manager.
    auto* binding = dynamic_cast<AdmPackageManagerBinding*>(project.packageManager());
    if (!binding)
        return {};
    // A run right after opening or editing must see the current sources.
    if (!project.waitForBackgroundParsing())
        return {};
    return binding->mainClasses();
}

QStringList CodeModelMainClassFinder::findMainClassesOfFile(AdmProject& project, const QString& path)
{
    auto* binding = dynamic_cast<AdmPackageManagerBinding*>(project.packageManager());
    if (!binding || !project.waitForBackgroundParsing())
        return {};
    return binding->mainClassesOfFile(path);
}
