#pragma once

#include "editors/CWebEditorDoc.h"

// The document of the JSP editor (".jsp" pages).
class CJspEditorDoc : public CWebEditorDoc
{
    Q_OBJECT
public:
    // outline: the outline pane its view shows and refreshes (null: none).
    CJspEditorDoc(DocTemplate* docTemplate, EditorHost& host, OutlineRefresher* outline = nullptr, QObject* parent = nullptr);

protected:
    VemtoView* makeView() override;
};
