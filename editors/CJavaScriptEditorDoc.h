#pragma once

#include "editors/CJavaBaseDoc.h"

// The document of the JavaScript editor (".js" files); its view is the JavaScript view.
class CJavaScriptEditorDoc : public CJavaBaseDoc
{
    Q_OBJECT
public:
    CJavaScriptEditorDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent = nullptr);
    ~CJavaScriptEditorDoc() override;

protected:
    VemtoView* makeView() override;
};
