#include "editors/CJavaBaseDoc.h"

#include "editors/CJavaBaseView.h"

#include "codemodel/SymbolsLockState.h"

CJavaBaseDoc::CJavaBaseDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent)
    : CGenericEditorDoc(docTemplate, host, parent)
{
}

CJavaBaseDoc::~CJavaBaseDoc()
{
    // The views' tasks read this document: they end before it goes.
    endViewTasks();
    clearErrorList();
}

void CJavaBaseDoc::clearErrorList()
{
    if (m_errors.empty())
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    m_errors.clear();
}

void CJavaBaseDoc::endViewTasks()
{
    for (VemtoView* view : views())
        if (auto* v = qobject_cast<CJavaBaseView*>(view))
            v->OnDestroy();
}

CJavaBaseView* CJavaBaseDoc::javaView() const
{
    return qobject_cast<CJavaBaseView*>(view());
}

void CJavaBaseDoc::OnCloseDocument()
{
    endViewTasks();
    // The marks hold tokens of the model, whose counts are not atomic: they go before the
    // project's workers take the file back.
    clearErrorList();
    CGenericEditorDoc::OnCloseDocument();
}
