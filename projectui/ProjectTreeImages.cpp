/*
 * Turns image indexes into icons and short names, and picks the index for a file name, a project
 * type or an error state. One table drives both icons and names, its rows in the order of the
 * Index enumeration. Icons are made at the first request and then kept; the choosing functions
 * return plain indexes for the caller to pass to icon().
 */
#include "projectui/ProjectTreeImages.h"

#include "foundation/PathUtils.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <array>

namespace ProjectTreeImages {

namespace {

struct ImageEntry {
    const char* name;
    const char* themeIcon;
    QStyle::StandardPixmap fallback;
    bool warning; // drawn with a warning mark in its corner
};

// The row number is the image index, so row 7, "java-error", must stay the entry of JavaPageError.
// A new image needs its row at the position of its enumerator and a higher Count; a row too few
// would leave null names at the end of the array.
const std::array<ImageEntry, Count> kImages = { {
    { "workspace", "view-dual", QStyle::SP_DesktopIcon, false },
    { "app", "utilities-terminal", QStyle::SP_ComputerIcon, false },
    { "folder", "folder", QStyle::SP_DirClosedIcon, false },
    { "java", "text-x-script", QStyle::SP_FileIcon, false },
    { "text", "text-x-generic", QStyle::SP_FileIcon, false },
    { "broken", "dialog-error", QStyle::SP_MessageBoxCritical, false },
    { "open-folder", "folder-open", QStyle::SP_DirOpenIcon, false },
    { "java-error", "text-x-script", QStyle::SP_FileIcon, true },
    { "archive", "package-x-generic", QStyle::SP_DriveFDIcon, false },
    { "applet", "preferences-system", QStyle::SP_DesktopIcon, false },
    { "web", "web-browser", QStyle::SP_DriveNetIcon, false },
    { "text-error", "text-x-generic", QStyle::SP_FileIcon, true },
    { "source", "folder-documents", QStyle::SP_DirLinkIcon, false },
    { "output", "folder-download", QStyle::SP_DirHomeIcon, false },
    { "webpages", "folder-remote", QStyle::SP_DirIcon, false },
    { "library", "accessories-dictionary", QStyle::SP_FileDialogDetailedView, false },
    { "classpath-folder", "folder-templates", QStyle::SP_DirIcon, false },
    { "classpath-jar", "application-x-addon", QStyle::SP_DriveCDIcon, false },
} };

// Asks the theme for the plain name and then for its symbolic variant, "view-dual" before
// "view-dual-symbolic". Only when it has neither does the widget style supply the fallback
// picture.
QIcon themeIcon(const ImageEntry& entry)
{
    const QString name = QString::fromLatin1(entry.themeIcon);
    for (const QString& candidate : { name, name + QStringLiteral("-symbolic") })
        if (QIcon::hasThemeIcon(candidate))
            return QIcon::fromTheme(candidate);
    return QApplication::style() ? QApplication::style()->standardIcon(entry.fallback) : QIcon();
}

QIcon withWarningMark(const QIcon& base)
{
    QPixmap pixmap = base.pixmap(16, 16);
    // A base without a picture becomes a transparent square, so the painter has something to draw
    // on and the mark still shows.
    if (pixmap.isNull()) {
        pixmap = QPixmap(16, 16);
        pixmap.fill(Qt::transparent);
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkRed, 1));
    painter.setBrush(QColor(255, 200, 0));
    // The triangle spans 5.5 to 15.5 across and 7 to 15.5 down, the lower right of a 16 by 16
    // picture, and leaves the upper left of the base visible.
    const QPointF triangle[3] = { QPointF(10.5, 7), QPointF(15.5, 15.5), QPointF(5.5, 15.5) };
    painter.drawPolygon(triangle, 3);
    painter.drawLine(QPointF(10.5, 10), QPointF(10.5, 12.5));
    return QIcon(pixmap);
}

} // namespace

QIcon icon(int index)
{
    if (index < 0 || index >= Count)
        return QIcon();
    static std::array<QIcon, Count> cache;
    QIcon& icon = cache[size_t(index)];
    // A null icon marks a slot not filled yet. A lookup that yields nothing leaves it null and is
    // tried again at the next call.
    if (icon.isNull()) {
        const ImageEntry& entry = kImages[size_t(index)];
        icon = entry.warning ? withWarningMark(themeIcon(entry)) : themeIcon(entry);
    }
    return icon;
}

QString name(int index)
{
    if (index < 0 || index >= Count)
        return QStringLiteral("none");
    return QString::fromLatin1(kImages[size_t(index)].name);
}

int forFileName(const QString& fileName)
{
    const QString ext = GetFileExtension(fileName).toLower();
    if (ext == QLatin1String(".java") || ext == QLatin1String(".jsp"))
        return JavaPage;
    if (ext == QLatin1String(".jar") || ext == QLatin1String(".war"))
        return Archive;
    return TextPage;
}

int forProjectType(int type)
{
    // An unknown type, such as -1, falls to the application image.
    switch (type) {
    case 1: return AppletProject;
    case 2: return WebProject;
    default: return AppProject;
    }
}

// Keeps the kind of page and switches only its error mark. Whatever is not one of the two Java
// images is treated as a text page, so Archive comes back as TextPage when there are no errors.
int withErrorState(int current, bool hasErrors)
{
    if (current == JavaPage || current == JavaPageError)
        return hasErrors ? JavaPageError : JavaPage;
    return hasErrors ? TextPageError : TextPage;
}

} // namespace ProjectTreeImages
