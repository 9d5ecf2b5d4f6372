#pragma once

#include "editors/CGenericEditorDoc.h"

class DocumentModelRefresher;
class OutlineRefresher;

// An XML file's document: the generic document with the XML view, which keeps the file's
// model and outline up to date through the two roles handed in.
class CXmlEditorDoc : public CGenericEditorDoc
{
    Q_OBJECT
public:
    CXmlEditorDoc(DocTemplate* docTemplate, EditorHost& host, DocumentModelRefresher& refresher, OutlineRefresher& outline,
                  QObject* parent = nullptr);

protected:
    VemtoView* makeView() override;

private:
    DocumentModelRefresher& m_refresher;
    OutlineRefresher& m_outline;
};
