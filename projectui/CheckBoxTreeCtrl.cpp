/*
 * Gathers the ticked nodes of a tree widget by stepping through it in pre-order, testing each
 * node's box on the way.
 */
#include "projectui/CheckBoxTreeCtrl.h"

CheckBoxTreeCtrl::CheckBoxTreeCtrl(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
}

void CheckBoxTreeCtrl::SetCheckable(QTreeWidgetItem* item)
{
    // The flag alone draws no box: Qt shows one once a check state is set. Calling this again
    // clears a tick.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
}

bool CheckBoxTreeCtrl::IsChecked(const QTreeWidgetItem* item)
{
    return (item->flags() & Qt::ItemIsUserCheckable) && item->checkState(0) == Qt::Checked;
}

QTreeWidgetItem* CheckBoxTreeCtrl::GetNextItemPreorder(QTreeWidgetItem* item) const
{
    if (item->childCount() > 0)
        return item->child(0);
    // With roots A (children A1, A2) and B, the step from A2 climbs to A and gives B.
    for (QTreeWidgetItem* node = item; node; node = node->parent()) {
        QTreeWidgetItem* parent = node->parent();
        const int index = parent ? parent->indexOfChild(node) : indexOfTopLevelItem(node);
        const int count = parent ? parent->childCount() : topLevelItemCount();
        if (index + 1 < count)
            return parent ? parent->child(index + 1) : topLevelItem(index + 1);
    }
    return nullptr;
}

const QList<QTreeWidgetItem*>& CheckBoxTreeCtrl::GetCheckedItems()
{
    // The caller gets a reference to this list, so the next call changes what it sees.
    m_checked.clear();
    for (QTreeWidgetItem* item = topLevelItem(0); item; item = GetNextItemPreorder(item))
        if (IsChecked(item))
            m_checked.append(item);
    return m_checked;
}
