/*
 * Paints the 16 by 16 icons of three views in code, so no image resources are needed. Each public
 * function turns an index into a cache key and a drawing function; cached() paints on the first
 * request and afterwards returns the stored icon. All views share that one cache, and the key's
 * letter keeps their equal indexes apart. An index outside a view's range gives a null icon. The
 * cache has no lock and pixmaps belong to the GUI thread, so calls must come from there.
 */
#include "assist/ui/OutlineImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>

namespace {

// A small sign laid over the lower right part of a base picture, so that one shape serves several
// icons.
enum class Mark { None, Lock, Key, Warning };

QPixmap blank()
{
    QPixmap pixmap(16, 16);
    // A new pixmap's content is undefined until it is filled; transparency lets the row's
    // background show through.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Leaves its own pen and brush set on the painter, so callers draw it last, which also puts it on
// top.
void drawMark(QPainter& p, Mark mark)
{
    switch (mark) {
    case Mark::Lock:
        p.setPen(QColor(90, 60, 0));
        p.setBrush(QColor(240, 200, 40));
        p.drawRect(9, 11, 6, 4);
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree. This is the upper half of an ellipse
        // centred at y = 8 + 3 = 11, so the shackle ends on the body's top edge.
        p.drawArc(10, 8, 4, 6, 0, 180 * 16);
        break;
    case Mark::Key:
        p.setPen(QPen(QColor(150, 110, 0), 1.5));
        p.setBrush(QColor(240, 200, 40));
        p.drawEllipse(QRectF(9, 9, 4, 4));
        // The ring has its centre at (11, 11) and radius 2, so its edge on the diagonal lies near
        // 12.4, where the shaft begins.
        p.drawLine(QPointF(12.5, 12.5), QPointF(15, 15));
        p.drawLine(QPointF(14, 14), QPointF(15, 13));
        break;
    // The braces are required: without them the jump to the next case would bypass the path's
    // initialisation, which C++ rejects.
    case Mark::Warning: {
        QPainterPath triangle;
        triangle.moveTo(11.5, 8);
        triangle.lineTo(16, 16);
        triangle.lineTo(7, 16);
        triangle.closeSubpath();
        p.setPen(QColor(120, 80, 0));
        p.setBrush(QColor(255, 210, 0));
        p.drawPath(triangle);
        p.setPen(Qt::black);
        p.drawLine(QPointF(11.5, 10.5), QPointF(11.5, 13));
        p.drawPoint(QPointF(11.5, 14.5));
        break;
    }
    case Mark::None:
        break;
    }
}

QPixmap member(bool method, Mark mark)
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Both shapes stay in the upper left, the diamond within 1 to 11 and the square within 2 to
    // 10, which leaves room for the mark.
    if (method) {
        p.setPen(QColor(90, 30, 120));
        p.setBrush(QColor(170, 90, 210));
        QPainterPath diamond;
        diamond.moveTo(6, 1);
        diamond.lineTo(11, 6);
        diamond.lineTo(6, 11);
        diamond.lineTo(1, 6);
        diamond.closeSubpath();
        p.drawPath(diamond);
    } else {
        p.setPen(QColor(20, 70, 140));
        p.setBrush(QColor(80, 150, 230));
        p.drawRect(2, 2, 8, 8);
    }
    drawMark(p, mark);
    return pixmap;
}

QPixmap classImage()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(20, 100, 30));
    p.setBrush(QColor(70, 180, 80));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Qt::white, 1.6));
    // Starts at 45 degrees and turns 270 counterclockwise to 315, leaving the gap on the right
    // that makes a letter C.
    p.drawArc(QRectF(5, 4.5, 6, 7), 45 * 16, 270 * 16);
    return pixmap;
}

QPixmap folderImage()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setPen(QColor(140, 100, 20));
    p.setBrush(QColor(240, 200, 90));
    // An outline drawn with a one-pixel pen reaches one pixel past the given size: the tab covers
    // rows 3 to 5 and shares row 5 with the body, so no gap shows.
    p.drawRect(1, 3, 6, 2);
    p.drawRect(1, 5, 14, 9);
    return pixmap;
}

QPixmap checkBox(bool ticked)
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(2, 2, 11, 11);
    if (ticked) {
        p.setPen(QPen(QColor(0, 120, 0), 2));
        p.drawLine(4, 8, 7, 11);
        p.drawLine(7, 11, 12, 4);
    }
    return pixmap;
}

QPixmap packageImage(Mark mark)
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setPen(QColor(110, 70, 20));
    p.setBrush(QColor(210, 160, 90));
    p.drawRect(1, 4, 11, 9);
    p.drawLine(1, 8, 12, 8);
    drawMark(p, mark);
    return pixmap;
}

QPixmap projectImage()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setPen(QColor(30, 60, 130));
    p.setBrush(QColor(120, 160, 230));
    p.drawRect(1, 2, 14, 12);
    p.setBrush(QColor(30, 60, 130));
    // Painted over the top of the first rectangle as a darker title bar.
    p.drawRect(1, 2, 14, 3);
    return pixmap;
}

QPixmap archiveImage()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setPen(QColor(90, 60, 20));
    p.setBrush(QColor(190, 140, 70));
    p.drawRect(2, 1, 11, 14);
    p.setPen(QColor(60, 40, 10));
    // Runs for y = 3, 6, 9 and 12, giving four short teeth down the middle.
    for (int y = 3; y < 13; y += 3)
        p.drawLine(7, y, 8, y);
    return pixmap;
}

QPixmap buildFileImage()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 10, 13);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    // Eight teeth, 45 degrees apart, run from radius 3.2 to 4.6 around (11, 11). The hub is drawn
    // after them, so its outline covers their inner ends, and the white hole comes last.
    for (int i = 0; i < 8; ++i) {
        const qreal angle = i * 3.14159265 / 4;
        p.drawLine(QPointF(11 + 3.2 * std::cos(angle), 11 + 3.2 * std::sin(angle)),
                   QPointF(11 + 4.6 * std::cos(angle), 11 + 4.6 * std::sin(angle)));
    }
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(160, 160, 160));
    p.drawEllipse(QPointF(11, 11), 3, 3);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(11, 11), 1.2, 1.2);
    return pixmap;
}

// A key must stand for one picture only, because draw is not called again once the key is stored.
QIcon cached(const QString& key, const std::function<QPixmap()>& draw)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QIcon(draw()));
    return *it;
}

} // namespace

QIcon OutlineImages::classView(int index)
{
    // Indexes 1 to 3 are the method shape with lock, key and no mark; 4 to 6 repeat that order for
    // the other shape, so the two differ by 3.
    switch (index) {
    case 0: return cached(QStringLiteral("c0"), classImage);
    case 1: return cached(QStringLiteral("c1"), [] { return member(true, Mark::Lock); });
    case 2: return cached(QStringLiteral("c2"), [] { return member(true, Mark::Key); });
    case 3: return cached(QStringLiteral("c3"), [] { return member(true, Mark::None); });
    case 4: return cached(QStringLiteral("c4"), [] { return member(false, Mark::Lock); });
    case 5: return cached(QStringLiteral("c5"), [] { return member(false, Mark::Key); });
    case 6: return cached(QStringLiteral("c6"), [] { return member(false, Mark::None); });
    case 7: return cached(QStringLiteral("c7"), folderImage);
    case 8: return cached(QStringLiteral("c8"), [] { return checkBox(false); });
    case 9: return cached(QStringLiteral("c9"), [] { return checkBox(true); });
    default: return QIcon();
    }
}

QIcon OutlineImages::antView(int index)
{
    return index == 0 ? cached(QStringLiteral("a0"), buildFileImage) : QIcon();
}

QIcon OutlineImages::packageView(int index)
{
    // Index 3 is the box of index 1 with a warning sign. Index 4 repeats the class view's picture
    // under its own key, so it is painted and stored separately.
    switch (index) {
    case 0: return cached(QStringLiteral("p0"), projectImage);
    case 1: return cached(QStringLiteral("p1"), [] { return packageImage(Mark::None); });
    case 2: return cached(QStringLiteral("p2"), archiveImage);
    case 3: return cached(QStringLiteral("p3"), [] { return packageImage(Mark::Warning); });
    case 4: return cached(QStringLiteral("p4"), classImage);
    default: return QIcon();
    }
}
