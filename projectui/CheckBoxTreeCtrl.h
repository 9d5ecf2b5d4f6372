#pragma once

#include <QList>
#include <QTreeWidget>

// A tree whose nodes may carry a check box; a node is ticked when its box is checked.
class CheckBoxTreeCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CheckBoxTreeCtrl(QWidget* parent = nullptr);

    // Every ticked node, in pre-order from the first root node.
    const QList<QTreeWidgetItem*>& GetCheckedItems();
    // The first child, else the next sibling, else the next sibling of the nearest ancestor
    // that has one; none after the last node.
    QTreeWidgetItem* GetNextItemPreorder(QTreeWidgetItem* item) const;

    static void SetCheckable(QTreeWidgetItem* item);
    static bool IsChecked(const QTreeWidgetItem* item);

private:
    QList<QTreeWidgetItem*> m_checked;
};
