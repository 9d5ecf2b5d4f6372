/*
 * Plugs the style-sheet view into the generic document through its view factory.
 */
#include "editors/CCSSEditorDoc.h"

#include "editors/CCSSEditorView.h"

VemtoView* CCSSEditorDoc::makeView()
{
    return new CCSSEditorView(this);
}
