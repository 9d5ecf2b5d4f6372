#include "editors/CJavaScriptEditorDoc.h"

#include "editors/CJavaScriptEditorView.h"

CJavaScriptEditorDoc::CJavaScriptEditorDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent)
    : CJavaBaseDoc(docTemplate, host, parent)
{
}

CJavaScriptEditorDoc::~CJavaScriptEditorDoc() = default;

VemtoView* CJavaScriptEditorDoc::makeView()
{
    return new CJavaScriptEditorView(this);
}
