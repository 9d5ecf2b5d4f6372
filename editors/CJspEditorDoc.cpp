/*
 * Creates the JSP document and gives it a CJspEditorView built by makeOutlinedView; other
 * behaviour is inherited.
 */
#include "editors/CJspEditorDoc.h"

#include "editors/CJspEditorView.h"

CJspEditorDoc::CJspEditorDoc(DocTemplate* docTemplate, EditorHost& host, OutlineRefresher* outline, QObject* parent)
    : CWebEditorDoc(docTemplate, host, outline, parent)
{
}

VemtoView* CJspEditorDoc::makeView()
{
    return makeOutlinedView<CJspEditorView>(this);
}
