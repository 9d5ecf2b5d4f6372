/*
 * Stores an image index next to the icon of a tree item and prints a whole tree, with these
 * indexes, as indented text.
 */
#include "assist/ui/OutlineTreeText.h"

#include <QTreeWidget>

static_assert(OutlineTreeText::ImageRole == Qt::UserRole + 1);

void OutlineTreeText::setImage(QTreeWidgetItem* item, int index, const QIcon& icon)
{
    item->setData(0, ImageRole, index);
    item->setIcon(0, icon);
}

int OutlineTreeText::imageOf(const QTreeWidgetItem* item)
{
    const QVariant v = item->data(0, ImageRole);
    // An item that never went through setImage has no value, and -1 keeps it apart from image 0.
    return v.isValid() ? v.toInt() : -1;
}

namespace {
void dumpItem(const QTreeWidgetItem* item, int depth, QString& out)
{
    // At depth 1, "size()" with image 3 becomes "  size() [3]".
    out += QString(depth * 2, QLatin1Char(' ')) + item->text(0) + QStringLiteral(" [") +
           QString::number(OutlineTreeText::imageOf(item)) + QStringLiteral("]\n");
    for (int i = 0; i < item->childCount(); ++i)
        dumpItem(item->child(i), depth + 1, out);
}
} // namespace

QString OutlineTreeText::dump(const QTreeWidget* tree)
{
    QString out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        dumpItem(tree->topLevelItem(i), 0, out);
    return out;
}
