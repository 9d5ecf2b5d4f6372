/*
 * Builds the message label of the outline views, whose white background shows only because
 * auto-fill makes Qt paint the palette's window colour.
 */
#include "assist/ui/OutlineLabel.h"

OutlineLabel::OutlineLabel(const QString& text, int id, QWidget* parent) : QLabel(text, parent)
{
    setObjectName(QString::number(id));
    setAlignment(Qt::AlignCenter);
    QFont bold = font();
    bold.setPixelSize(14);
    bold.setBold(true);
    setFont(bold);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}
