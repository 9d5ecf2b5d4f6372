#pragma once

#include "editcontrol/EditControlIds.h"

class CScintillaCtrl;

// Finds the bracket that encloses a position: "(", "[" and "{" open, their partners close, all
// kinds count alike. A bracket at (or just before) the position is the answer where the search
// direction and the strictness say so; brackets of a style the filter rejects are passed over.
class BraceEnclosing
{
public:
    // -1 when there is none.
    static int find(CScintillaCtrl& control, int position, bool forward, bool countAtPosition, BraceStyleFilter filter);
};
