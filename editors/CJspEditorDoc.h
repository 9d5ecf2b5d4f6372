#pragma once

#include "editors/CJavaBaseDoc.h"

class OutlineRefresher;

// The document of the JSP editor (".jsp" pages).
class CJspEditorDoc : public CJavaBaseDoc
{
    Q_OBJECT
public:
    // outline: the outline pane its view shows and refreshes (null: none).
    CJspEditorDoc(DocTemplate* docTemplate, EditorHost& host, OutlineRefresher* outline = nullptr, QObject* parent = nullptr);

protected:
    VemtoView* makeView() override;

private:
    OutlineRefresher* m_outline;
};
