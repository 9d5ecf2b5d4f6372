#pragma once

#include "editors/CGenericEditorDoc.h"
#include "editors/EditorSyntaxError.h"

#include <memory>

class CJavaBaseView;

// The document of the editors that work on parsed source code: it owns the error list its
// view shows, and makes sure no task of its view outlives it.
class CJavaBaseDoc : public CGenericEditorDoc
{
    Q_OBJECT
public:
    CJavaBaseDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent = nullptr);
    ~CJavaBaseDoc() override;

    EditorErrorList& errorList() { return m_errors; }
    const EditorErrorList& errorList() const { return m_errors; }
    // Empties the error list under the code model's write lock: its marks keep tokens of the
    // model, which the parse and the checks copy and drop on their workers under that lock.
    void clearErrorList();
    bool OnOpenDocument(const QString& path) override;
    void OnCloseDocument() override;

    CJavaBaseView* javaView() const;
    // Ends the tasks of every view of the document (split ones too): they read the document.
    void endViewTasks();

protected:
    // For the languages whose parse reads an incremental token stream (Java, JavaScript): the
    // document owns the stream from its construction; once its file is open, the code model of
    // the file is fed only by the document's own incremental parses, until it closes.
    void ownTokenStream();

private:
    void setEditorOwned(bool owned);

    EditorErrorList m_errors;
    std::unique_ptr<IncTokenStreamImpl> m_ownTokens;
};
