#pragma once

#include <QIcon>
#include <QString>

// The project manager's eighteen tree images, by the index the tree and its callers use.
namespace ProjectTreeImages {

enum Index {
    Workspace = 0,
    AppProject = 1,
    ClosedFolder = 2,
    JavaPage = 3,
    TextPage = 4,
    Broken = 5,
    OpenFolder = 6,
    JavaPageError = 7,
    Archive = 8,
    AppletProject = 9,
    WebProject = 10,
    TextPageError = 11,
    SourceFolder = 12,
    OutputFolder = 13,
    WebFolder = 14,
    Library = 15,
    ClasspathFolder = 16,
    ClasspathArchive = 17,
    Count = 18
};

// The picture of an index, from the desktop's icon theme (drawn when the theme lacks it).
QIcon icon(int index);
// A short name of the index for dumps ("workspace", "java", ...).
QString name(int index);
// The image of a file by its name: ".java"/".jsp" a Java page, ".jar"/".war" an archive,
// else a text page (extensions compared after lower-casing).
int forFileName(const QString& fileName);
// The image of a project type: 0 application, 1 applet, 2 web.
int forProjectType(int type);
// The image an item gets when its file reports errors (or no longer does).
int withErrorState(int current, bool hasErrors);

} // namespace ProjectTreeImages
