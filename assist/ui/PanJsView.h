#pragma once

#include "assist/ui/TagOutlineFrame.h"

class JsClass;
class JsFileUnit;

// The outline of a script: the variables and functions of its global scope, each with the
// members defined in it, from the file's JavaScript model. A double click selects the name in
// the editor; the project's outline worker's message rebuilds the tree after its parse.
class PanJsView : public TagOutlineFrame
{
    Q_OBJECT
public:
    explicit PanJsView(const OutlineServices& services, QWidget* parent = nullptr);

    void ShowFile(AdmFile* file);
    // Rebuilds the tree; afterParse: the model is known to be current.
    void Refresh(bool afterParse = false);
    int refreshCount() const { return m_refreshes; }
    // Builds the tree from a script's model ("(No valid document selected)" without one).
    void ShowUnit(JsFileUnit* unit);
    // The item whose definition starts last at or before a 1-based place (a script's items
    // carry no ends): the caret's definition; null before the first.
    QTreeWidgetItem* itemAt(int line, int column) const;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void onItemActivated(QTreeWidgetItem* item) override;

private:
    // Builds the members of the global scope's type and, under each, the members of its type,
    // depth first; a type being built above ends its branch (a type that refers back to itself).
    void build(JsClass* globalType);

    int m_refreshes = 0;
};
