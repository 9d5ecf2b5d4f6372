/*
 * Paints an etched line from a dark and a light one-pixel strip, with an optional caption over a
 * horizontal one. The setters store their value and ask for a repaint, and paintEvent works
 * everything out anew from the current size, palette and caption.
 */
#include "shell/kit/CSeparator.h"

#include <QPainter>

CSeparator::CSeparator(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

CSeparator::CSeparator(const QString& caption, QWidget* parent)
    : CSeparator(parent)
{
    m_caption = caption;
}

void CSeparator::setText(const QString& caption)
{
    m_caption = caption;
    update();
}

void CSeparator::setPlacement(Placement placement)
{
    m_placement = placement;
    update();
}

void CSeparator::setNoPrefix(bool on)
{
    m_noPrefix = on;
    update();
}

QSize CSeparator::sizeHint() const
{
    // Without a caption two pixels are enough, one for each strip.
    return QSize(20, m_caption.isEmpty() ? 2 : fontMetrics().height());
}

void CSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    const QColor shadow = pal.color(QPalette::Dark);
    const QColor light = pal.color(QPalette::Light);
    const QRect r = rect();
    // The shape alone decides the direction, and a vertical line returns before any caption is
    // drawn.
    if (r.height() > r.width()) {
        const int x = r.width() / 2 - 1;
        painter.fillRect(QRect(x, 0, 1, r.height()), shadow);
        painter.fillRect(QRect(x + 1, 0, 1, r.height()), light);
        return;
    }
    // The strips straddle the middle: a height of 20 puts them at 9 and 10, a height of 2 at 0 and
    // 1.
    const int y = r.height() / 2 - 1;
    painter.fillRect(QRect(0, y, r.width(), 1), shadow);
    painter.fillRect(QRect(0, y + 1, r.width(), 1), light);
    if (m_caption.isEmpty())
        return;
    QString text;
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    switch (m_placement) {
    // The blanks count in the measured rectangle, so they leave a gap between caption and line.
    case Centre: text = QStringLiteral("  ") + m_caption + QStringLiteral("  "); flags |= Qt::AlignHCenter; break;
    case Right: text = QStringLiteral("  ") + m_caption; flags |= Qt::AlignRight; break;
    case Left: text = m_caption + QStringLiteral("  "); flags |= Qt::AlignLeft; break;
    }
    // TextShowMnemonic turns "&&" into one visible ampersand, so "R&D" has to be drawn from
    // "R&&D".
    if (m_noPrefix)
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    flags |= Qt::TextShowMnemonic;
    // The caption sits on the button face over the line.
    const QRect textRect = painter.boundingRect(r, flags, text);
    // Filled before the text is drawn, to wipe out the line behind the caption.
    painter.fillRect(textRect, pal.color(QPalette::Button));
    painter.setPen(pal.color(QPalette::ButtonText));
    painter.drawText(r, flags, text);
}
