#include "editors/CJspEditorDoc.h"

#include "editors/CJspEditorView.h"

CJspEditorDoc::CJspEditorDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent) : CJavaBaseDoc(docTemplate, host, parent) {}

VemtoView* CJspEditorDoc::makeView()
{
    return new CJspEditorView(this);
}
