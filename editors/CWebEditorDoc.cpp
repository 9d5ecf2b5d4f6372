/*
 * Stores the outline pane, without owning it, for views made later.
 */
#include "editors/CWebEditorDoc.h"

CWebEditorDoc::CWebEditorDoc(DocTemplate* docTemplate, EditorHost& host, OutlineRefresher* outline, QObject* parent)
    : CJavaBaseDoc(docTemplate, host, parent), m_outline(outline)
{
}

CWebEditorDoc::~CWebEditorDoc() = default;
