/*
 * Lets the refactoring engine act on editors that are open, without knowing the views. Each
 * request looks its view up by path through the finder, then works on the view or its document; a
 * path with no open editor gives null, false or no action. News about files on disk goes to
 * callbacks that the owner may set.
 */
#include "refactor/ui/EditorOpenDocuments.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/CGenericEditorView.h"

EditorOpenDocuments::EditorOpenDocuments(Finder finder, Action reloader, Action closer, int tabs)
    : find(std::move(finder)), reload(std::move(reloader)), close(std::move(closer)), tabWidth(tabs)
{
}

// The result belongs to this object and lives until the next call that finds an open editor, which
// replaces it. Callers must not keep it across calls or delete it.
ChangeDocument* EditorOpenDocuments::openText(const QString& path)
{
    CGenericEditorView* view = find(path);
    if (!view)
        return nullptr;
    text = std::make_unique<ScintillaChangeDocument>(*view, tabWidth);
    return text.get();
}

bool EditorOpenDocuments::hasUnsavedChanges(const QString& path)
{
    CGenericEditorView* view = find(path);
    return view && view->GetDocument() && view->GetDocument()->isModified();
}

bool EditorOpenDocuments::saveApplied(const QString& path, QString& reason)
{
    CGenericEditorView* view = find(path);
    // A closed editor and a document of another class both end up null here and give the same
    // reason.
    auto* document = view ? dynamic_cast<CGenericEditorDoc*>(view->GetDocument()) : nullptr;
    if (!document) {
        reason = QStringLiteral("the editor is gone");
        return false;
    }
    // The editor's own saving: its encoding, mark and line ends, the recorded write time,
    // the save point.
    if (!document->SaveFile(false)) {
        reason = document->lastSaveError().isEmpty() ? QStringLiteral("cannot be written") : document->lastSaveError();
        return false;
    }
    // Emptied only after a successful save: the editor's own Undo can then no longer step back
    // over the applied changes.
    view->SendMessage(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    return true;
}

void EditorOpenDocuments::reloadKeepingMarks(const QString& path)
{
    if (CGenericEditorView* view = find(path)) {
        const long caret = view->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS);
        reload(view);
        // The view is looked up again because the reload action may have replaced or closed it;
        // the old pointer is not used after the reload.
        if (CGenericEditorView* again = find(path))
            again->SendMessage(QsciScintillaBase::SCI_GOTOPOS, caret);
    }
}

void EditorOpenDocuments::closeDocument(const QString& path)
{
    if (CGenericEditorView* view = find(path)) {
        // Done before the close action, after which the document may no longer exist.
        if (view->GetDocument())
            view->GetDocument()->SetSaveState(0);
        close(view);
    }
}

void EditorOpenDocuments::pathChanged(const QString& oldPath, const QString& newPath)
{
    // The editor is still registered under the old path at this point, so the lookup must use that
    // one.
    CGenericEditorView* view = find(oldPath);
    auto* document = view ? dynamic_cast<CGenericEditorDoc*>(view->GetDocument()) : nullptr;
    if (document)
        document->takePath(newPath);
}

void EditorOpenDocuments::fileRenamed(const QString& oldPath, const QString& newPath)
{
    // Calling an empty std::function throws, so each callback is tested first.
    if (fileEvents.renamed)
        fileEvents.renamed(oldPath, newPath);
}

void EditorOpenDocuments::fileCreated(const QString& path)
{
    if (fileEvents.created)
        fileEvents.created(path);
}

void EditorOpenDocuments::fileDeleted(const QString& path)
{
    if (fileEvents.deleted)
        fileEvents.deleted(path);
}
