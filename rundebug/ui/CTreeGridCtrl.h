#pragma once

#include <QTreeWidget>

// The debugger panes' grid with a tree column: fixed header cells painted 0xEEEEEE on a
// white grid, one row per item, column 0 carrying the tree level and the expand buttons.
// A row's children are asked for when it is first expanded (expandRowRequested), so the
// owner builds them on demand.
class CTreeGridCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CTreeGridCtrl(const QStringList& headers, QWidget* parent = nullptr);

    // 1 for top-level rows.
    static int rowLevel(const QTreeWidgetItem* item);
    // The rows in display order, every level, shown or not.
    QList<QTreeWidgetItem*> allRows() const;
    // Rows never expand in place: pressing a button only asks the owner (value pop-ups).
    void setInlineExpansion(bool on) { inline_ = on; }
    bool inlineExpansion() const { return inline_; }
    // A row as a model index and back (a persistent index follows the row while it lives).
    QModelIndex indexOfRow(const QTreeWidgetItem* item) const { return indexFromItem(item); }
    QTreeWidgetItem* rowOfIndex(const QModelIndex& index) const { return itemFromIndex(index); }

signals:
    // A row without child rows was expanded for the first time (or, without inline
    // expansion, its button was pressed).
    void expandRowRequested(QTreeWidgetItem* item);
    void contextMenuAt(QTreeWidgetItem* item, const QPoint& globalPos);

private:
    void onExpanded(QTreeWidgetItem* item);
    bool inline_ = true;
};
