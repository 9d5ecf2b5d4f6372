/*
 * Adds to QTreeWidget a walk in display order, selection helpers and whole-branch expansion from
 * the keypad. The walk works from parent and sibling links alone and ignores whether branches are
 * expanded. A keypad press is swallowed and the matching release acts, through the installed
 * handler or on the first root's branch.
 */
#include "shell/kit/PackageManagerTreeCtrl.h"

#include <QKeyEvent>

PackageManagerTreeCtrl::PackageManagerTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
}

void PackageManagerTreeCtrl::ExpandBranch(QTreeWidgetItem* item, bool expand)
{
    if (!item)
        return;
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->childCount() > 0)
            ExpandBranch(item->child(i), expand);
    if (item->childCount() > 0)
        item->setExpanded(expand);
}

QTreeWidgetItem* PackageManagerTreeCtrl::nextInDisplayOrder(QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    if (item->childCount() > 0)
        return item->child(0);
    // Climbs until a level has a next sibling. If A holds B and C, and B holds D, then D has none,
    // so the climb reaches B and returns C.
    for (QTreeWidgetItem* at = item; at; at = at->parent()) {
        QTreeWidgetItem* parent = at->parent();
        QTreeWidget* tree = at->treeWidget();
        // A top-level item has no parent and takes its index from the tree; an item outside a tree
        // gets -1 and ends the walk.
        const int index = parent ? parent->indexOfChild(at) : (tree ? tree->indexOfTopLevelItem(at) : -1);
        const int count = parent ? parent->childCount() : (tree ? tree->topLevelItemCount() : 0);
        if (index >= 0 && index + 1 < count)
            return parent ? parent->child(index + 1) : tree->topLevelItem(index + 1);
    }
    return nullptr;
}

QTreeWidgetItem* PackageManagerTreeCtrl::firstSelectedItem() const
{
    for (QTreeWidgetItem* item = firstItem(); item; item = nextInDisplayOrder(item))
        if (item->isSelected())
            return item;
    return nullptr;
}

void PackageManagerTreeCtrl::selectAndFocus(QTreeWidgetItem* item)
{
    if (!item)
        return;
    clearSelection();
    // Sets the tree's current item; the widget's keyboard focus is not moved.
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

// Returns 1 to expand, -1 to collapse and 0 for other keys, including the main keyboard's '*' and
// '-'.
int PackageManagerTreeCtrl::keypadBranchKey(const QKeyEvent* event)
{
    if (!(event->modifiers() & Qt::KeypadModifier))
        return 0;
    if (event->key() == Qt::Key_Asterisk)
        return 1;
    if (event->key() == Qt::Key_Minus)
        return -1;
    return 0;
}

void PackageManagerTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    // The release acts; the press must not reach the view's own '*' and '-' handling.
    if (keypadBranchKey(event)) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void PackageManagerTreeCtrl::keyReleaseEvent(QKeyEvent* event)
{
    const int key = keypadBranchKey(event);
    if (!key) {
        QTreeWidget::keyReleaseEvent(event);
        return;
    }
    if (m_keypad)
        m_keypad(key > 0);
    else
        ExpandBranch(firstItem(), key > 0);
    event->accept();
}

void SetTreeItemHasChildren(QTreeWidgetItem* item, QTreeWidget* tree)
{
    if (item && tree)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void ClearTreeItemHasChildren(QTreeWidgetItem* item, QTreeWidget* tree)
{
    if (item && tree && item != tree->invisibleRootItem())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}
