/*
 * Lays out a content column and a fixed-width strip beside it. The strip's slot widget lives as
 * long as the splitter, so the ruler inside can be swapped or removed without disturbing the
 * columns.
 */
#include "shell/CMyMainSplitterWnd.h"

#include <QVBoxLayout>

CMyMainSplitterWnd::CMyMainSplitterWnd(int rulerWidth, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), m_slot(new QWidget(this)), m_rulerWidth(rulerWidth)
{
    setObjectName(QStringLiteral("mainSplitter"));
    setHandleWidth(0);
    setChildrenCollapsible(true);
    auto* layout = new QVBoxLayout(m_slot);
    layout->setContentsMargins(0, 0, 0, 0);
    m_slot->setObjectName(QStringLiteral("rulerColumn"));
    m_slot->setMinimumWidth(0);
    addWidget(m_slot);
    setStretchFactor(0, 0);
}

void CMyMainSplitterWnd::setEditingArea(QWidget* area)
{
    // Inserting at 0 pushes the slot to column 1, so the stretch factors are set again: extra
    // width goes to the editing area.
    insertWidget(0, area);
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
}

void CMyMainSplitterWnd::setRuler(QWidget* ruler)
{
    if (m_ruler == ruler)
        return;
    delete m_ruler.data();
    m_ruler = ruler;
    if (ruler) {
        ruler->setParent(m_slot);
        m_slot->layout()->addWidget(ruler);
        ruler->show();
    }
}

// With a ruler width of 14, a client width of 600 leaves 586, and one of 10 leaves 0.
int CMyMainSplitterWnd::editingWidthFor(int clientWidth) const
{
    // Qt frames draw no sunken edges of their own: nothing more to leave for them.
    return m_rulerShown ? qMax(0, clientWidth - m_rulerWidth) : clientWidth;
}

void CMyMainSplitterWnd::SetRulerShown(bool shown, int clientWidth)
{
    m_rulerShown = shown;
    m_slot->setVisible(shown);
    m_slot->setFixedWidth(shown ? m_rulerWidth : 0);
    // Until the editing area is in place there is only the slot, and no two columns to size.
    if (count() < 2)
        return;
    setSizes({ editingWidthFor(clientWidth), shown ? m_rulerWidth : 0 });
}
