#include "editors/CJavaScriptEditorDoc.h"

#include "editors/CJavaScriptEditorView.h"

CJavaScriptEditorDoc::CJavaScriptEditorDoc(DocTemplate* docTemplate, EditorHost& host, OutlineRefresher* outline, QObject* parent)
    : CJavaBaseDoc(docTemplate, host, parent), m_outline(outline)
{
}

CJavaScriptEditorDoc::~CJavaScriptEditorDoc() = default;

VemtoView* CJavaScriptEditorDoc::makeView()
{
    auto* view = new CJavaScriptEditorView(this);
    view->setOutlineRefresher(m_outline);
    return view;
}
