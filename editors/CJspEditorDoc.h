#pragma once

#include "editors/CJavaBaseDoc.h"

// The document of the JSP editor (".jsp" pages).
class CJspEditorDoc : public CJavaBaseDoc
{
    Q_OBJECT
public:
    CJspEditorDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent = nullptr);

protected:
    VemtoView* makeView() override;
};
