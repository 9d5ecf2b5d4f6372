/*
 * Base for tree-shaped grids whose rows are filled on demand. In inline mode, expanding a row that
 * has no children yet emits expandRowRequested, and the receiver adds them. A context menu request
 * makes the row under the pointer current and is passed on with a global position.
 */
#include "rundebug/ui/CTreeGridCtrl.h"

#include <QHeaderView>
#include <QPalette>
#include <QTreeWidgetItemIterator>

CTreeGridCtrl::CTreeGridCtrl(const QStringList& headers, QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(int(headers.size()));
    setHeaderLabels(headers);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    header()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #EEEEEE; }"));
    connect(this, &QTreeWidget::itemExpanded, this, &CTreeGridCtrl::onExpanded);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QTreeWidgetItem* item = itemAt(pos);
        if (item)
            setCurrentItem(item);
        // The item is null when the click hits the empty area, so receivers must allow for that.
        emit contextMenuAt(item, viewport()->mapToGlobal(pos));
    });
}

// Counts the row itself and its ancestors: null gives 0, a top-level row 1, its child 2.
int CTreeGridCtrl::rowLevel(const QTreeWidgetItem* item)
{
    int level = 0;
    for (; item; item = item->parent())
        ++level;
    return level;
}

QList<QTreeWidgetItem*> CTreeGridCtrl::allRows() const
{
    QList<QTreeWidgetItem*> rows;
    // The iterator takes a non-const tree, hence the cast; the tree is only read. Rows come parent
    // first, including those inside collapsed parents.
    QTreeWidgetItemIterator it(const_cast<CTreeGridCtrl*>(this));
    for (; *it; ++it)
        rows.append(*it);
    return rows;
}

void CTreeGridCtrl::onExpanded(QTreeWidgetItem* item)
{
    if (!inline_) {
        // The owner opens the children elsewhere; the row keeps its button.
        QSignalBlocker block(this);
        item->setExpanded(false);
        emit expandRowRequested(item);
        return;
    }
    // Rows that already have children are not requested again when collapsed and reopened.
    if (item->childCount() == 0)
        emit expandRowRequested(item);
}
