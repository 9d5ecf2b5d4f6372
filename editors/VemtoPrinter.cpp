/*
 * Lays out and paints the header and footer bands around an editor's printed text. Margins,
 * sections and document names must be set before printing starts; formatPage then runs for a page,
 * cuts the margins off the page rectangle and has printBand draw the two bands. Each band may
 * shrink the text rectangle further, and what remains goes back to the base class as the room for
 * the text. Lengths are held in millimetres and points and become pixels only here, from the
 * resolution of the device painted on.
 */
#include "editors/VemtoPrinter.h"

#include "editors/PrintTemplate.h"
#include "project/CGlobalSetting.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// Settings margins are hundredths of a millimetre.
constexpr double MarginUnitsPerMillimetre = 100.0;

// Adding 0.5 before the truncating cast rounds to the nearest pixel: 20 mm at 600 dpi is 472.44,
// which gives 472.
int millimetresToPixels(double millimetres, int dpi)
{
    return int(millimetres * dpi / 25.4 + 0.5);
}

} // namespace

VemtoPrinter::VemtoPrinter(QPrinter::PrinterMode mode) : QsciPrinter(mode)
{
    // The margins are applied here, around the header and footer bands.
    setFullPage(true);
    setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void VemtoPrinter::LoadMarginSettings()
{
    // Without a settings instance the margins keep their present values, zero unless setMargins
    // was called.
    if (!CGlobalSetting::hasInstance())
        return;
    const int* m = CGlobalSetting::getInstance()->printMargins;
    // The array is in the order left, top, right, bottom; a stored 2000 becomes 20 mm.
    m_margins = QMarginsF(m[0] / MarginUnitsPerMillimetre, m[1] / MarginUnitsPerMillimetre, m[2] / MarginUnitsPerMillimetre,
                          m[3] / MarginUnitsPerMillimetre);
}

void VemtoPrinter::LoadSectionSettings()
{
    if (!CGlobalSetting::hasInstance())
        return;
    const CGlobalSetting* s = CGlobalSetting::getInstance();
    for (int i = 0; i < 3; ++i) {
        const auto& h = s->printHeader[i];
        const auto& f = s->printFooter[i];
        m_header[size_t(i)] = { h.shown != 0, h.text, h.fontSize, h.face };
        m_footer[size_t(i)] = { f.shown != 0, f.text, f.fontSize, f.face };
    }
}

void VemtoPrinter::setDocumentNames(const QString& path, const QString& title)
{
    m_path = path;
    m_title = title;
}

// The base class also calls this with drawing false, just to learn the layout, so the rectangle
// must come out the same whether or not anything is painted.
void VemtoPrinter::formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber)
{
    const QRect page = area;
    const int dpiX = painter.device()->logicalDpiX();
    const int dpiY = painter.device()->logicalDpiY();
    QRect text = page.adjusted(millimetresToPixels(m_margins.left(), dpiX), millimetresToPixels(m_margins.top(), dpiY),
                               -millimetresToPixels(m_margins.right(), dpiX), -millimetresToPixels(m_margins.bottom(), dpiY));
    printBand(painter, drawing, m_header, Edge::Top, page, text, pageNumber);
    printBand(painter, drawing, m_footer, Edge::Bottom, page, text, pageNumber);
    area = text;
}

void VemtoPrinter::printBand(QPainter& painter, bool drawing, const Band& band, Edge edge, const QRect& page, QRect& text,
                             int pageNumber) const
{
    const int dpiY = painter.device()->logicalDpiY();
    struct Laid {
        QString text;
        QFont font;
        int width = 0;
    };
    std::array<Laid, 3> laid;
    int tallest = 0;
    for (size_t i = 0; i < 3; ++i) {
        const Section& s = band[i];
        if (!s.shown)
            continue;
        laid[i].text = ExpandPrintTemplate(s.text, pageNumber, m_path, m_title);
        laid[i].font = QFont(s.face);
        // Points are 1/72 inch, so 10 points at 600 dpi are 83 pixels. The lower bound of 1 keeps
        // the size valid for Qt, which rejects zero.
        laid[i].font.setPixelSize(std::max(1, s.pointSize * dpiY / 72));
        laid[i].font.setWeight(QFont::Normal);
        const QFontMetrics metrics(laid[i].font, painter.device());
        laid[i].width = metrics.horizontalAdvance(laid[i].text);
        // An empty section adds no height, so a band whose shown sections are all empty reserves
        // no room.
        if (!laid[i].text.isEmpty())
            tallest = std::max(tallest, metrics.height());
    }
    // With a tallest text of 90 pixels the band is 180 high: header text starts 60 below the page
    // top and its line lies at 175.
    const int h = 2 * tallest;
    const int top = edge == Edge::Top ? page.top() + h / 3 : page.bottom() - h;
    const int bottom = edge == Edge::Top ? page.top() + h : page.bottom();
    const int w3 = text.width() / 3;

    painter.save();
    painter.setPen(Qt::black);
    // Drawn right, centre, left; the line under the band follows the last one drawn.
    const Laid* last = nullptr;
    const auto draw = [&](size_t i, int left, int right, int alignment) {
        if (!band[i].shown)
            return;
        if (drawing) {
            painter.setFont(laid[i].font);
            painter.drawText(QRect(QPoint(left, top), QPoint(right, bottom)), alignment | Qt::AlignTop | Qt::TextSingleLine,
                             laid[i].text);
        }
        last = &laid[i];
    };
    const int centre = text.left() + text.width() / 2;
    draw(2, std::max(text.left() + 2 * w3, text.right() - laid[2].width), text.right(), Qt::AlignRight);
    draw(1, centre - laid[1].width / 2, centre + laid[1].width / 2 + 1, Qt::AlignHCenter);
    draw(0, text.left(), text.left() + std::max(w3, laid[0].width), Qt::AlignLeft);
    if (drawing && last && !last->text.isEmpty()) {
        const int y = edge == Edge::Top ? page.top() + h - 5 : page.bottom() - h + 5;
        painter.drawLine(page.left(), y, page.right(), y);
    }
    painter.restore();
    if (h == 0)
        return;
    // The band is measured from the page edge, not from the margin. A margin of 472 pixels already
    // clears a band of 180, so the text moves only when the band reaches past the margin.
    if (edge == Edge::Top)
        text.setTop(std::max(text.top(), page.top() + h));
    else
        text.setBottom(std::min(text.bottom(), page.bottom() - h));
}
