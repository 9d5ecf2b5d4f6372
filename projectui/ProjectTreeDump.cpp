/*
 * Two depth-first walks over the project tree: one writes a line of text for each item, the other
 * expands each item. Folders filled on expansion show their contents in the dump only when the
 * expanding walk has run first.
 */
#include "projectui/ProjectTreeDump.h"

#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"

namespace {

void dumpItem(QTreeWidgetItem* raw, int level, QString& out)
{
    ProjectTreeItem* item = ProjectManagerTreeCtrl::asItem(raw);
    out += QString(level * 2, QLatin1Char(' '));
    if (item->bold())
        out += QLatin1Char('*');
    out += QString::number(item->image()) + QLatin1Char(' ') + item->text(0) + QLatin1Char('\n');
    for (int i = 0; i < item->childCount(); ++i)
        dumpItem(item->child(i), level + 1, out);
}

void expandItem(QTreeWidgetItem* item)
{
    // Expanding comes before the children are counted, so the loop also reaches those that the
    // expansion has just added.
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        expandItem(item->child(i));
}

} // namespace

QString DumpProjectTree(const ProjectManagerTreeCtrl& tree)
{
    QString out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        dumpItem(tree.topLevelItem(i), 0, out);
    return out;
}

void ExpandWholeProjectTree(ProjectManagerTreeCtrl& tree)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        expandItem(tree.topLevelItem(i));
}
