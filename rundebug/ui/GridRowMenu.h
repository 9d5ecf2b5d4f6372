#pragma once

#include <QPersistentModelIndex>
#include <QPointer>

class CTreeGridCtrl;
class QAction;
class QMenu;
class QPoint;
class QString;
class QTreeWidgetItem;

// A context menu over one row of a debugger grid. While it is open the grid may lose its
// rows (a resume or a stop clears the values) or go with its owner (a value pop-up closes):
// the menu lives on the heap under the grid, the row is looked up again once the menu is
// closed, and nothing is chosen when either has gone.
class GridRowMenu
{
public:
    GridRowMenu(CTreeGridCtrl* grid, QTreeWidgetItem* row);
    ~GridRowMenu();
    GridRowMenu(const GridRowMenu&) = delete;
    GridRowMenu& operator=(const GridRowMenu&) = delete;

    QAction* addAction(const QString& text);
    // Runs the menu at a global position: the chosen entry, or null when none was chosen or
    // the grid went while the menu was open.
    QAction* exec(const QPoint& globalPos);
    // The row as it is now: null when it (or the grid) has gone, or when there was none.
    QTreeWidgetItem* row() const;

private:
    QPointer<CTreeGridCtrl> grid_;
    QPersistentModelIndex row_;
    QPointer<QMenu> menu_;
};
