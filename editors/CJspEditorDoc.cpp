#include "editors/CJspEditorDoc.h"

#include "editors/CJspEditorView.h"

CJspEditorDoc::CJspEditorDoc(DocTemplate* docTemplate, EditorHost& host, OutlineRefresher* outline, QObject* parent)
    : CJavaBaseDoc(docTemplate, host, parent), m_outline(outline)
{
}

VemtoView* CJspEditorDoc::makeView()
{
    auto* view = new CJspEditorView(this);
    view->setOutlineRefresher(m_outline);
    return view;
}
