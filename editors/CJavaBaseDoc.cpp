#include "editors/CJavaBaseDoc.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/SourceFileInfo.h"
#include "editors/CJavaBaseView.h"

#include "codemodel/SymbolsLockState.h"

#include <algorithm>

CJavaBaseDoc::CJavaBaseDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent)
    : CGenericEditorDoc(docTemplate, host, parent)
{
}

CJavaBaseDoc::~CJavaBaseDoc()
{
    // The views' tasks read this document: they end before it goes.
    endViewTasks();
    clearErrorList();
    if (m_ownTokens) {
        setEditorOwned(false);
        setTokenStream(nullptr);
    }
}

void CJavaBaseDoc::clearErrorList()
{
    if (m_errors.empty())
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    m_errors.clear();
}

void CJavaBaseDoc::ownTokenStream()
{
    m_ownTokens = std::make_unique<IncTokenStreamImpl>();
    setTokenStream(m_ownTokens.get());
}

void CJavaBaseDoc::setEditorOwned(bool owned)
{
    if (SourceFileInfo* info = GetSourceFileInfo())
        info->getParseState().setOwnedByEditor(owned);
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

bool CJavaBaseDoc::OnOpenDocument(const QString& path)
{
    if (!CGenericEditorDoc::OnOpenDocument(path))
        return false;
    // From now on a parse of the file from disk leaves the editor's model alone, and the
    // model is re-made from the editor's own tokens (a parse from disk may be newer than
    // the document, which would keep the re-parse from running).
    if (m_ownTokens && tokenStream() && GetSourceFileInfo()) {
        setEditorOwned(true);
        setLastEditTick(nextEditTick());
    }
    return true;
}

void CJavaBaseDoc::OnCloseDocument()
{
    if (m_ownTokens)
        setEditorOwned(false);
    endViewTasks();
    // The marks hold tokens of the model, whose counts are not atomic: they go before the
    // project's workers take the file back. So do the token stream's blocks, which share the
    // model's tree. A worker that parses open documents reads that tree now: it stops first.
    pauseWorkersReadingThisDocument();
    clearErrorList();
    if (m_ownTokens) {
        setTokenStream(nullptr);
        m_ownTokens.reset();
    }
    CGenericEditorDoc::OnCloseDocument();
}
