#pragma once

#include <cstdint>

// One text change of an editor view, kept to translate old positions into current ones.
struct DocumentModification
{
    int type = 0; // the edit component's modification bits (0x1 insert, 0x2 delete, 0x20 undo step, ...)
    int position = 0;
    int length = 0;
    int line = 0;
    int linesAdded = 0;
    uint32_t tick = 0; // the document's last-edit tick after the change
};
