/*
 * Builds XML views and passes each the two references it was given, so the refresher and the
 * outline must outlive the document and its views.
 */
#include "editors/CXmlEditorDoc.h"

#include "editors/CXmlEditorView.h"

CXmlEditorDoc::CXmlEditorDoc(DocTemplate* docTemplate, EditorHost& host, DocumentModelRefresher& refresher,
                             OutlineRefresher& outline, QObject* parent)
    : CGenericEditorDoc(docTemplate, host, parent), m_refresher(refresher), m_outline(outline)
{
}

VemtoView* CXmlEditorDoc::makeView()
{
    return new CXmlEditorView(this, m_refresher, m_outline);
}
