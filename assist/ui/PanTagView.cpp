#include "assist/ui/PanTagView.h"

#include "analysis/SourceFileInfo.h"
#include "project/AdmJavaSource.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "webmodel/PageElementIndex.h"

#include <vector>

namespace {

bool before(int line, int column, int otherLine, int otherColumn)
{
    return line < otherLine || (line == otherLine && column < otherColumn);
}

// Whether a tag starting before the place still holds it: up to the end of its end tag; an
// empty tag on its own line; a tag without a known end until the next tag of its level starts.
bool holds(const TagObject& tag, int line, int column)
{
    if (tag.endLine <= 0)
        return true;
    if (tag.endLine == tag.line && tag.endColumn == tag.column)
        return line == tag.line;
    return !before(tag.endLine, tag.endColumn, line, column);
}

} // namespace

PanTagView::PanTagView(const OutlineServices& services, QWidget* parent) : TagOutlineFrame(services, parent)
{
    setObjectName(QString::number(OutlineIds::TagView));
}

void PanTagView::refreshTags()
{
    AdmJavaSource* source = parsedSource(true);
    const PageElementsRef page = source ? source->info().getPageElements() : PageElementsRef();
    ShowPage(page.get());
}

void PanTagView::ShowPage(const PageElementIndex* page)
{
    clearTree();
    if (!page || !page->hasTagTree()) {
        showNoDocument();
        return;
    }
    tree()->setUpdatesEnabled(false);
    // Depth first with a stack of its own (a page may nest tags as deep as it likes), each
    // element with the item its item goes under and the level of that item.
    struct Pending
    {
        int element;
        QTreeWidgetItem* parent;
        int level;
    };
    std::vector<Pending> pending;
    const auto pushChildren = [&pending](const std::vector<int>& children, QTreeWidgetItem* parent, int level) {
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back({*it, parent, level});
    };
    pushChildren(page->rootChildren(), nullptr, 0);
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const PageElement* e = page->element(next.element);
        if (!e)
            continue;
        const std::string label = PageElementIndex::getTagLabel(e);
        // A node without a label leaves its children at the top.
        QTreeWidgetItem* item = nullptr;
        int childLevel = 0;
        if (!label.empty()) {
            // A tag closed by an end tag ends where that end tag ends.
            const int endColumn = e->isClosedByEndTag() ? e->endColumn + e->endTagLength : e->endColumn;
            item = addItem(next.parent, { QString::fromStdString(label), e->line, e->column, e->endLine, endColumn });
            childLevel = next.level + 1;
            if (childLevel >= MaxItemDepth) {
                // Listed after the item, at its level.
                item = next.parent;
                childLevel = next.level;
            }
        }
        pushChildren(e->children, item, childLevel);
    }
    expandAll();
    tree()->setUpdatesEnabled(true);
}

QTreeWidgetItem* PanTagView::tagItemAt(int line, int column) const
{
    QTreeWidgetItem* found = nullptr;
    QTreeWidgetItem* parent = nullptr;
    for (;;) {
        // The last item of the level that starts at or before the place (document order).
        QTreeWidgetItem* candidate = nullptr;
        const int count = parent ? parent->childCount() : tree()->topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* item = parent ? parent->child(i) : tree()->topLevelItem(i);
            const TagObject* tag = tagObjectOf(item);
            if (!tag || before(line, column, tag->line, tag->column))
                break;
            candidate = item;
        }
        const TagObject* tag = candidate ? tagObjectOf(candidate) : nullptr;
        if (!tag || !holds(*tag, line, column))
            return found;
        found = candidate;
        parent = candidate;
    }
}

void PanTagView::selectTagItem(QTreeWidgetItem* item)
{
    selectItem(item);
}

void PanTagView::focusInEvent(QFocusEvent* event)
{
    TagOutlineFrame::focusInEvent(event);
    refreshTags();
}

void PanTagView::onItemActivated(QTreeWidgetItem* item)
{
    if (const TagObject* tag = tagObjectOf(item))
        showPlace(tag->line, tag->column);
    tree()->setCurrentItem(item);
}
