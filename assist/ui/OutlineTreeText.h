#pragma once

#include <QIcon>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// The image index of a view's tree item, kept beside its icon so that tools and tests can
// read it: -1 for none.
class OutlineTreeText
{
public:
    static constexpr int ImageRole = 0x0100 + 1; // Qt::UserRole + 1
    static void setImage(QTreeWidgetItem* item, int index, const QIcon& icon);
    static int imageOf(const QTreeWidgetItem* item);
    // One node a line in display order: two blanks per depth, the text, " [IMAGE]".
    static QString dump(const QTreeWidget* tree);
};
