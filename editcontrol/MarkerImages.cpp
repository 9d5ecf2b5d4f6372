/*
 * Draws box-plus markers as images and registers them with Scintilla. define, setFore and setBack
 * each change the remembered record of a marker and then call render, which draws the picture
 * afresh and sends it. The redraw is needed because an image has its colours fixed in its pixels.
 */
#include "editcontrol/MarkerImages.h"

#include "editcontrol/EditControlIds.h"

#include <Qsci/qsciscintillabase.h>

#include <QPainter>

namespace {
// The lowest byte is red: 0x0000FF gives pure red.
QColor fromScintilla(long colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF));
}
} // namespace

bool MarkerImages::drawnHere(int symbol)
{
    return symbol == EditMsg::SC_MARK_BOXPLUSCONNECTEDBELOW || symbol == EditMsg::SC_MARK_BOXPLUSCONNECTEDABOVE;
}

void MarkerImages::define(int marker, int symbol)
{
    // The first define creates the record with black and white; a later one changes the symbol and
    // keeps the colours.
    m_markers[marker].symbol = symbol;
    render(marker);
}

bool MarkerImages::setFore(int marker, long colour)
{
    // find is used because operator[] would create a record for a marker that is not drawn here.
    auto it = m_markers.find(marker);
    if (it == m_markers.end())
        return false;
    it->second.fore = fromScintilla(colour);
    render(marker);
    return true;
}

bool MarkerImages::setBack(int marker, long colour)
{
    auto it = m_markers.find(marker);
    if (it == m_markers.end())
        return false;
    it->second.back = fromScintilla(colour);
    render(marker);
    return true;
}

QImage MarkerImages::draw(int symbol, QColor fore, QColor back, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int centreX = width / 2;
    const int centreY = height / 2;
    // The stock box: about two thirds of the smaller side, odd so that the plus is centred.
    int half = (std::min(width, height) * 2 / 3) / 2;
    // A side of 16 gives 10, then a half of 5. Below 2 the arms of the plus, which stop 2 pixels
    // short of the box, would turn inside out.
    if (half < 2)
        half = 2;
    painter.setPen(back);
    if (symbol == EditMsg::SC_MARK_BOXPLUSCONNECTEDBELOW)
        painter.drawLine(centreX, centreY + half, centreX, height - 1);
    else
        painter.drawLine(centreX, 0, centreX, centreY - half);
    const QRect box(centreX - half, centreY - half, 2 * half, 2 * half);
    // The fill comes first, so that it does not cover the outline and the plus.
    painter.fillRect(box, fore);
    painter.drawRect(box);
    painter.drawLine(centreX - half + 2, centreY, centreX + half - 2, centreY);
    painter.drawLine(centreX, centreY - half + 2, centreX, centreY + half - 2);
    return image;
}

void MarkerImages::render(int marker)
{
    const Marker& m = m_markers[marker];
    // The picture is a square as high as a text line, so the connecting line reaches the line's
    // edge.
    const int height = std::max(8, static_cast<int>(m_editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0ul)));
    const QImage image = draw(m.symbol, m.fore, m.back, height, height);
    m_editor.SendScintilla(QsciScintillaBase::SCI_MARKERDEFINERGBAIMAGE, static_cast<unsigned long>(marker), image);
}
