#pragma once

#include <QtGlobal>

// The outline pane's class view as the editors' caret synchronisation uses it; the main
// frame implements it. The default shows no class view.
class ClassViewSelection
{
public:
    virtual ~ClassViewSelection() = default;
    // The outline pane shows its class view.
    virtual bool showsClassView() const { return false; }
    // Selects the class-view node of a symbol's tree-item handle; nothing when that node is
    // gone. The caller holds the code model's write side.
    virtual void selectClassViewItem(quint64 handle) { (void)handle; }
};
