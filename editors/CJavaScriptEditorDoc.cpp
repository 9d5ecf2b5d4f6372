/*
 * Keeps the tokens of an open script for incremental lexing, gives it a view tied to the outline
 * pane, and requests a whole-text check after a re-lex.
 */
#include "editors/CJavaScriptEditorDoc.h"

#include "editors/CJavaScriptEditorView.h"

CJavaScriptEditorDoc::CJavaScriptEditorDoc(DocTemplate* docTemplate, EditorHost& host, OutlineRefresher* outline, QObject* parent)
    : CWebEditorDoc(docTemplate, host, outline, parent)
{
    ownTokenStream();
}

CJavaScriptEditorDoc::~CJavaScriptEditorDoc()
{
    endViewTasks();
}

VemtoView* CJavaScriptEditorDoc::makeView()
{
    return makeOutlinedView<CJavaScriptEditorView>(this);
}

void CJavaScriptEditorDoc::onTokensRelexed()
{
    AddWholeTextCheck();
}
