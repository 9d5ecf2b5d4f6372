#pragma once

#include "editors/CJavaBaseDoc.h"

class OutlineRefresher;

// What the documents of the HTML, JSP and JavaScript editors share: the outline pane that
// their views show and refresh.
class CWebEditorDoc : public CJavaBaseDoc
{
    Q_OBJECT
public:
    // outline: the outline pane its view shows and refreshes (null: none).
    CWebEditorDoc(DocTemplate* docTemplate, EditorHost& host, OutlineRefresher* outline, QObject* parent);
    ~CWebEditorDoc() override;

protected:
    // A new view of the document, handed the outline pane.
    template <class View, class Document> VemtoView* makeOutlinedView(Document* document)
    {
        auto* view = new View(document);
        view->setOutlineRefresher(m_outline);
        return view;
    }

private:
    OutlineRefresher* m_outline;
};
