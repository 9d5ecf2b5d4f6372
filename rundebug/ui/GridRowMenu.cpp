/*
 * Runs a context menu over one grid row through guarded references, so callers should fetch the
 * row with row() after exec instead of keeping a pointer.
 */
#include "rundebug/ui/GridRowMenu.h"

#include "rundebug/ui/CTreeGridCtrl.h"

#include <QMenu>

GridRowMenu::GridRowMenu(CTreeGridCtrl* grid, QTreeWidgetItem* row)
    : grid_(grid), row_(row && grid ? grid->indexOfRow(row) : QModelIndex()), menu_(new QMenu(grid))
{
}

GridRowMenu::~GridRowMenu()
{
    delete menu_.data();
}

QAction* GridRowMenu::addAction(const QString& text)
{
    return menu_ ? menu_->addAction(text) : nullptr;
}

QAction* GridRowMenu::exec(const QPoint& globalPos)
{
    if (!menu_)
        return nullptr;
    QAction* chosen = menu_->exec(globalPos);
    // If the grid was deleted during exec, the menu went with it as its child, and chosen would
    // point to a deleted action.
    return menu_ && grid_ ? chosen : nullptr;
}

QTreeWidgetItem* GridRowMenu::row() const
{
    return grid_ && row_.isValid() ? grid_->rowOfIndex(row_) : nullptr;
}
