/*
 * Tracks the longest text passed to AddString and, each time the list opens, uses it to size the
 * drop-down.
 */
#include "shell/kit/VemtoComboBox.h"

#include <QAbstractItemView>

VemtoComboBox::VemtoComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setMaxVisibleItems(10);
    // A list drop-down in every style, so that the visible-line limit holds.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

int VemtoComboBox::AddString(const QString& text)
{
    if (text.size() > m_longest.size())
        m_longest = text;
    addItem(text);
    return count() - 1;
}

int VemtoComboBox::droppedWidth() const
{
    return qMax(width(), fontMetrics().horizontalAdvance(m_longest) + 10);
}

void VemtoComboBox::showPopup()
{
    // An empty box still gets one line: 0 entries give 1, 7 give 7 and 25 give 10.
    setMaxVisibleItems(qMin(qMax(count(), 1), 10));
    view()->setMinimumWidth(droppedWidth());
    QComboBox::showPopup();
}

CComboBoxBold::CComboBoxBold(QWidget* parent)
    : VemtoComboBox(parent)
{
    QFont f = font();
    f.setBold(true);
    setFont(f);
}
