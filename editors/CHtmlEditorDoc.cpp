/*
 * Ties the web document base to the HTML view, which is created through the outline-aware helper
 * makeOutlinedView.
 */
#include "editors/CHtmlEditorDoc.h"

#include "editors/CHtmlEditorView.h"

CHtmlEditorDoc::CHtmlEditorDoc(DocTemplate* docTemplate, EditorHost& host, OutlineRefresher* outline, QObject* parent)
    : CWebEditorDoc(docTemplate, host, outline, parent)
{
}

VemtoView* CHtmlEditorDoc::makeView()
{
    return makeOutlinedView<CHtmlEditorView>(this);
}
