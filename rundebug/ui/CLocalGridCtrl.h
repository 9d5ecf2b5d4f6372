#pragma once

#include "rundebug/ui/CTreeGridCtrl.h"

class JdvComponent;

// The name, value and type grid of the Locals and Watch panes and the value pop-up. Each
// row shows one value node (the node is the value cell's data); expanding a row inserts
// its node's children one level deeper.
class CLocalGridCtrl : public CTreeGridCtrl
{
    Q_OBJECT
public:
    enum { NodeRole = Qt::UserRole + 1, ImageRole };
    explicit CLocalGridCtrl(QWidget* parent = nullptr);

    static JdvComponent* nodeOf(const QTreeWidgetItem* item);
    // A row for the node (null: a row without node), top-level or below a parent.
    QTreeWidgetItem* addNodeRow(JdvComponent* node, QTreeWidgetItem* parent = nullptr);
    static void fillRow(QTreeWidgetItem* item, JdvComponent* node);
    // Inserts the node's children below the row (the last child first in list order, so
    // the rows read in reverse); removes the button when there are none.
    void insertChildRows(QTreeWidgetItem* item);
    // The top-level row's name joined with the names of the rows between: "v.f.g".
    static QString rowPath(const QTreeWidgetItem* item);
};
