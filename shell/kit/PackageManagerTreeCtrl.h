#pragma once

#include <QTreeWidget>

#include <functional>

// The tree of the package, class and outline views: a display-order walk, the first selected
// item, select-and-focus, and whole-branch expansion from the numeric keypad.
class PackageManagerTreeCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit PackageManagerTreeCtrl(QWidget* parent = nullptr);

    // Expands (or collapses) the item and, children first, every descendant that has children.
    static void ExpandBranch(QTreeWidgetItem* item, bool expand);
    // Display order: first child, else next sibling, else the next sibling of the nearest
    // ancestor that has one; none after the last item.
    static QTreeWidgetItem* nextInDisplayOrder(QTreeWidgetItem* item);
    // The walk from the tree's first root item; none when the tree is empty.
    QTreeWidgetItem* firstItem() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }
    QTreeWidgetItem* firstSelectedItem() const;
    // Clears the selection, selects and focuses the item and scrolls it into view.
    void selectAndFocus(QTreeWidgetItem* item);

    // The keypad's '*' and '-' (Qt tells them by the keypad modifier, as it cannot read Num
    // Lock): the handler gets true for '*'; without one the first root's branch is expanded
    // or collapsed. The keys are consumed either way.
    void setKeypadHandler(std::function<void(bool expand)> handler) { m_keypad = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    static int keypadBranchKey(const QKeyEvent* event);
    std::function<void(bool)> m_keypad;
};

// Shows an expand button on an item before its children are inserted.
void SetTreeItemHasChildren(QTreeWidgetItem* item, QTreeWidget* tree);
// Shows the button again only when the item has children (not for the invisible root).
void ClearTreeItemHasChildren(QTreeWidgetItem* item, QTreeWidget* tree);
