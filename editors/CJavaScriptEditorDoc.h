#pragma once

#include "editors/CWebEditorDoc.h"

// The document of the JavaScript editor (".js" files); its view is the JavaScript view.
class CJavaScriptEditorDoc : public CWebEditorDoc
{
    Q_OBJECT
public:
    // outline: the outline pane its view shows and refreshes (null: none).
    CJavaScriptEditorDoc(DocTemplate* docTemplate, EditorHost& host, OutlineRefresher* outline = nullptr, QObject* parent = nullptr);
    ~CJavaScriptEditorDoc() override;

protected:
    VemtoView* makeView() override;
};
