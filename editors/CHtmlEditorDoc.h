#pragma once

#include "editors/CJavaBaseDoc.h"

// The document of the HTML editor (".htm" and ".html" files).
class CHtmlEditorDoc : public CJavaBaseDoc
{
    Q_OBJECT
public:
    CHtmlEditorDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent = nullptr);

protected:
    VemtoView* makeView() override;
};
