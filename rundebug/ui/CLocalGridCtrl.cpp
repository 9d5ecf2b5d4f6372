/*
 * Shows debugger value nodes as rows of name, value and type, and builds child rows on demand. A
 * row keeps a raw pointer to its node in the value cell; insertChildRows reads it back through
 * nodeOf, asks the node for its children and adds a row for each with addNodeRow. The rows do not
 * own the nodes, so a node must outlive the rows that point to it.
 */
#include "rundebug/ui/CLocalGridCtrl.h"

#include "rundebug/ui/JdvComponent.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

// 0 object, 1 primitive, 2 array, 3 no node.
QIcon rowImage(int index)
{
    static const QColor colours[] = {QColor(0x33, 0x66, 0xcc), QColor(0x33, 0x99, 0x33), QColor(0xcc, 0x88, 0x22),
                                     QColor(0x99, 0x99, 0x99)};
    // Each icon is drawn on first use and then shared by later rows. The index must stay within 0
    // to 3, the size of both arrays.
    static QIcon icons[4];
    if (icons[index].isNull()) {
        QPixmap pix(16, 16);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setBrush(colours[index]);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(4, 4, 8, 8));
        icons[index] = QIcon(pix);
    }
    return icons[index];
}

} // namespace

CLocalGridCtrl::CLocalGridCtrl(QWidget* parent)
    : CTreeGridCtrl({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Type")}, parent)
{
    setColumnWidth(0, 150);
    setColumnWidth(1, 300);
    setColumnWidth(2, 300);
    connect(this, &CTreeGridCtrl::expandRowRequested, this, [this](QTreeWidgetItem* item) {
        if (inlineExpansion())
            insertChildRows(item);
    });
}

JdvComponent* CLocalGridCtrl::nodeOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<JdvComponent*>(item->data(1, NodeRole).value<quintptr>()) : nullptr;
}

void CLocalGridCtrl::fillRow(QTreeWidgetItem* item, JdvComponent* node)
{
    // A fresh row without a node gets no NodeRole data, so nodeOf returns null for it and
    // insertChildRows leaves it alone.
    if (!node) {
        item->setData(0, ImageRole, 3);
        item->setIcon(0, rowImage(3));
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        return;
    }
    item->setText(0, node->name());
    item->setText(1, node->valueText());
    item->setText(2, node->typeText());
    item->setData(1, NodeRole, QVariant::fromValue(quintptr(node)));
    item->setData(0, ImageRole, node->valueKind());
    item->setIcon(0, rowImage(node->valueKind()));
    if (!node->hasValue())
        item->setForeground(1, QBrush(QColor(0x64, 0x64, 0x64)));
    item->setChildIndicatorPolicy(node->hasChildren() ? QTreeWidgetItem::ShowIndicator
                                                      : QTreeWidgetItem::DontShowIndicator);
}

QTreeWidgetItem* CLocalGridCtrl::addNodeRow(JdvComponent* node, QTreeWidgetItem* parent)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    fillRow(item, node);
    return item;
}

void CLocalGridCtrl::insertChildRows(QTreeWidgetItem* item)
{
    JdvComponent* node = nodeOf(item);
    // Rows inserted earlier are kept, so a second call adds no duplicates.
    if (!node || item->childCount() > 0)
        return;
    const auto& children = node->getChildren();
    // Each child goes directly below the row: the list reads in reverse.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        addNodeRow(it->get(), item);
    if (children.empty()) {
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        item->setExpanded(false);
    }
}

// Walks up from the row and puts each parent's name in front: for g below f below v the path grows
// from "g" to "f.g" to "v.f.g". A null item gives an empty string.
QString CLocalGridCtrl::rowPath(const QTreeWidgetItem* item)
{
    QString path = item ? item->text(0) : QString();
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent())
        path = p->text(0) + u'.' + path;
    return path;
}
