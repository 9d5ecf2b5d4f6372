#pragma once

#include <Qt>

// The receiver of a VemtoListCtrl's clicks: dialogs that own such a list take this as a
// second base, so they react to the clicks without deriving from the control.
class VemtoEventContainer
{
public:
    virtual ~VemtoEventContainer() = default;
    virtual void OnListDoubleClick() {}
    virtual void OnListRightClick(Qt::KeyboardModifiers keys, int x, int y) { (void)keys, (void)x, (void)y; }
};
