#pragma once

#include "assist/ui/TagOutlineFrame.h"

// The tag outline of markup files: the page's tags in document order and nesting. A double
// click puts the caret on the tag.
class PanTagView : public TagOutlineFrame
{
    Q_OBJECT
public:
    explicit PanTagView(const OutlineServices& services, QWidget* parent = nullptr);

    // Rebuilds the tree from the file's parse.
    void refreshTags();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void onItemActivated(QTreeWidgetItem* item) override;
};
