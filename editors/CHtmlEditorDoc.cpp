#include "editors/CHtmlEditorDoc.h"

#include "editors/CHtmlEditorView.h"

CHtmlEditorDoc::CHtmlEditorDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent) : CJavaBaseDoc(docTemplate, host, parent) {}

VemtoView* CHtmlEditorDoc::makeView()
{
    return new CHtmlEditorView(this);
}
