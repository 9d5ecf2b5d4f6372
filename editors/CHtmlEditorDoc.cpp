#include "editors/CHtmlEditorDoc.h"

#include "editors/CHtmlEditorView.h"

CHtmlEditorDoc::CHtmlEditorDoc(DocTemplate* docTemplate, EditorHost& host, OutlineRefresher* outline, QObject* parent)
    : CJavaBaseDoc(docTemplate, host, parent), m_outline(outline)
{
}

VemtoView* CHtmlEditorDoc::makeView()
{
    auto* view = new CHtmlEditorView(this);
    view->setOutlineRefresher(m_outline);
    return view;
}
