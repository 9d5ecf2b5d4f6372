#pragma once

#include "assist/ui/TagOutlineFrame.h"

class PageElementIndex;

// The tag outline of markup files: the page's tags in document order and nesting. A double
// click puts the caret on the tag; the editor's caret selects the tag it is in.
class PanTagView : public TagOutlineFrame
{
    Q_OBJECT
public:
    explicit PanTagView(const OutlineServices& services, QWidget* parent = nullptr);

    // Rebuilds the tree from the file's parse (brought up to date first).
    void refreshTags();
    // Builds the tree from a parsed page's tag tree ("(No valid document selected)" without one).
    void ShowPage(const PageElementIndex* page);
    // Selects the item unless it is the selection already, and scrolls it into view.
    void selectTagItem(QTreeWidgetItem* item);
    // The innermost item whose tag holds the 1-based place (null when none does).
    QTreeWidgetItem* tagItemAt(int line, int column) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void onItemActivated(QTreeWidgetItem* item) override;

};
