/*
 * Builds the labels of the project tree's nodes, partly from string resources and partly from
 * literals, with a name or directory placed after a blank.
 */
#include "projectui/ProjectTreeTexts.h"

#include "resources/ResourceIds.h"
#include "shell/kit/StringTable.h"

namespace ProjectTreeTexts {

QString noWorkspace()
{
    return QStringLiteral("No Workspace");
}

QString workspace(const QString& name)
{
    return FormatText(QStringLiteral("%1 %2"), { LoadResourceString(StringIds::TreeWorkspace), name });
}

QString project(const QString& name)
{
    return QStringLiteral("Project ") + name;
}

QString source(const QString& relativeDirectory)
{
    return LoadResourceString(StringIds::TreeSource) + QLatin1Char(' ') + relativeDirectory;
}

QString output()
{
    // The blank at the end belongs to the label: a comparison with "Output" alone fails.
    return QStringLiteral("Output ");
}

QString webFolder()
{
    return QStringLiteral("Webpages ");
}

QString externalFiles()
{
    return QStringLiteral("External Files");
}

} // namespace ProjectTreeTexts
