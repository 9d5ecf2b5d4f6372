/*
 * Shows the workspace's watch expressions as top-level grid rows, with values found in the Locals
 * pane's tree. The workspace holds the list and the rows are rebuilt from it, so adding or
 * deleting a watch changes both. Rows refer to nodes of the Locals pane and must let go of them
 * before it clears; dropNodes does this on aboutToClear. The workspace is asked for at each use
 * and may be null.
 */
#include "rundebug/ui/PanWatch.h"

#include "project/AdmWorkspace.h"
#include "rundebug/ui/CLocalGridCtrl.h"
#include "rundebug/ui/GridRowMenu.h"
#include "rundebug/ui/JdvComponent.h"
#include "rundebug/ui/PanLocal.h"

#include <QAction>
#include <QVBoxLayout>

namespace {
const QString ValueNotFound = QStringLiteral("(value not found)");
}

PanWatch::PanWatch(PanLocal* locals, std::function<AdmWorkspace*()> workspace, QWidget* parent)
    : QWidget(parent), locals_(locals), workspace_(std::move(workspace)), grid_(new CLocalGridCtrl(this))
{
    setObjectName(QStringLiteral("PanWatch"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    connect(locals_, &PanLocal::aboutToClear, this, &PanWatch::dropNodes);
    connect(grid_, &CTreeGridCtrl::contextMenuAt, this, [this](QTreeWidgetItem*, const QPoint& pos) {
        GridRowMenu menu(grid_, grid_->currentItem());
        QAction* del = menu.addAction(QStringLiteral("Delete Watch"));
        del->setEnabled(canDeleteWatch());
        // A resume or stop rebuilds the rows while the menu is open: the row it was opened
        // on is deleted only if it is still there.
        if (menu.exec(pos) == del && menu.row()) {
            // OnDeleteWatch works on the current row, which may have changed while the menu was
            // open.
            grid_->setCurrentItem(menu.row());
            OnDeleteWatch();
        }
    });
}

void PanWatch::refreshWatches()
{
    clearWatchRows();
    AdmWorkspace* ws = workspace_();
    if (!ws)
        return;
    for (const QString& expression : ws->watches())
        addWatchRow(expression, locals_->findVariable(expression));
}

QTreeWidgetItem* PanWatch::addWatchRow(const QString& expression, JdvComponent* node)
{
    QTreeWidgetItem* item = grid_->addNodeRow(node);
    // Column 0 shows the expression as entered; it is also the key by which OnDeleteWatch and
    // dropNodes know the watch.
    item->setText(0, expression);
    if (!node) {
        item->setText(1, ValueNotFound);
        return item;
    }
    grid_->insertChildRows(item);
    item->setExpanded(false);
    return item;
}

void PanWatch::clearWatchRows()
{
    grid_->clear();
}

// The expressions are copied out first because clearing the grid deletes its items. The rows then
// return without nodes and read "(value not found)" until refreshWatches looks them up again.
void PanWatch::dropNodes()
{
    // The rows keep their expressions but no longer reach the nodes.
    QStringList expressions;
    for (int i = 0; i < grid_->topLevelItemCount(); ++i)
        expressions.append(grid_->topLevelItem(i)->text(0));
    grid_->clear();
    for (const QString& expression : expressions)
        addWatchRow(expression, nullptr);
}

// A row number out of range finds no item and leaves the selection alone.
void PanWatch::selectWatchRow(int row)
{
    if (QTreeWidgetItem* item = grid_->topLevelItem(row)) {
        grid_->setCurrentItem(item);
        item->setSelected(true);
    }
}

bool PanWatch::canDeleteWatch() const
{
    QTreeWidgetItem* item = grid_->currentItem();
    // Level 1 is a watch itself; deeper rows are members of its value and cannot be deleted
    // singly.
    return item && CTreeGridCtrl::rowLevel(item) == 1;
}

void PanWatch::OnDeleteWatch()
{
    if (!canDeleteWatch())
        return;
    QTreeWidgetItem* item = grid_->currentItem();
    // Removes one occurrence only, so an expression listed twice keeps its other entry. The text
    // must be read before the item is deleted.
    if (AdmWorkspace* ws = workspace_())
        ws->watches().removeOne(item->text(0));
    // Deleting the item also takes it and its child rows out of the grid.
    delete item;
}

void PanWatch::addWatch(const QString& expression, JdvComponent* node)
{
    if (AdmWorkspace* ws = workspace_())
        ws->addWatch(expression);
    (void)node;
    // Rebuilds every row, so the new watch gets its value from the same lookup as the others.
    refreshWatches();
}
