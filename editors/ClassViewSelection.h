#pragma once

#include <QString>

// The outline pane's class and tag views as the editors' caret synchronisation uses them; the
// main frame implements it. The default shows neither.
class ClassViewSelection
{
public:
    virtual ~ClassViewSelection() = default;
    // The outline pane shows its class view.
    virtual bool showsClassView() const { return false; }
    // Selects the class-view node of a symbol's tree-item handle; nothing when that node is
    // gone. The caller holds the code model's write side.
    virtual void selectClassViewItem(quint64 handle) { (void)handle; }
    // Selects the tag view's item of the innermost tag at a 1-based place of the page's last
    // parse, or the script view's item of the definition there, when the view shows that
    // file; nothing otherwise.
    virtual void selectTagAt(const QString& path, int line, int column) { (void)path, (void)line, (void)column; }
};
