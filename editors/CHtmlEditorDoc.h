#pragma once

#include "editors/CWebEditorDoc.h"

// The document of the HTML editor (".htm" and ".html" files).
class CHtmlEditorDoc : public CWebEditorDoc
{
    Q_OBJECT
public:
    // outline: the outline pane its view shows and refreshes (null: none).
    CHtmlEditorDoc(DocTemplate* docTemplate, EditorHost& host, OutlineRefresher* outline = nullptr, QObject* parent = nullptr);

protected:
    VemtoView* makeView() override;
};
