/*
 * Shows a tree widget as a flat list and forwards left double clicks and right presses to an
 * optional receiver.
 */
#include "shell/kit/VemtoListCtrl.h"

#include "shell/kit/VemtoEventContainer.h"

#include <QMouseEvent>

VemtoListCtrl::VemtoListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
}

void VemtoListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A left double click is consumed even without a receiver; other buttons keep the tree's own
    // handling.
    if (event->button() == Qt::LeftButton) {
        if (m_receiver)
            m_receiver->OnListDoubleClick();
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void VemtoListCtrl::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton && m_receiver) {
        const QPoint at = event->position().toPoint();
        m_receiver->OnListRightClick(event->modifiers(), at.x(), at.y());
    }
}
