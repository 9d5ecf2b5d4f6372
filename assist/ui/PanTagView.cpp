#include "assist/ui/PanTagView.h"

#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"

PanTagView::PanTagView(const OutlineServices& services, QWidget* parent) : TagOutlineFrame(services, parent)
{
    setObjectName(QString::number(OutlineIds::TagView));
}

void PanTagView::refreshTags()
{
    clearTree();
    // No page model reads tags yet.
    showNoDocument();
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
