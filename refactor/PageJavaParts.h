#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class PackageManager;

// The Java a web project's pages hold: the code of their scriptlets, expressions and
// declarations (also in their XML form), and the class names their page and tag directives
// import and their bean tags name.
class PageJavaParts
{
public:
    using Position = std::pair<int, int>; // line, column from 1

    // Whether the file is a page or a fragment or tag file of one (".jsp", ".jspf", ".tag",
    // ".tagf").
    static bool isPage(const QString& path);
    // The pages below the web root of the scope's project (none outside a web project), in
    // path order; folders whose names start with a dot are left out.
    static QStringList pagesOf(PackageManager* scope);
    // The page with everything but its Java code blanked out: each other byte becomes a blank,
    // line ends stay, so the code keeps its lines and columns.
    static QByteArray javaText(const QByteArray& page);
    // Where a class of that qualified name ("demo.Outer.Inner") has its simple name in the
    // page's import directives and bean tags: the place of the segment that names the class,
    // for imports of it, of its nested classes and of its members ("demo.Outer.*"); a tab
    // jumps to the next multiple of tabWidth.
    static std::vector<Position> classNamePlaces(const QByteArray& page, const QByteArray& qualifiedName, int tabWidth);
};
