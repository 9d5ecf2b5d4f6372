/*
 * Stateless helpers that lead from the main frame to its editors and act on them. Lookups go
 * through a child frame, the document list or the focus widget, and a dynamic cast sorts out views
 * of another kind, so null means there is no such editor. On top of them documents are activated
 * or opened, execution markers cleared, Java texts marked as edited, and the workspace's bookmarks
 * and breakpoints put back on a view.
 */
#include "shell/EditorDocumentFunctions.h"

#include "editors/BookmarkKeeper.h"
#include "editors/CGenericEditorDoc.h"
#include "editors/CGenericEditorView.h"
#include "editors/CJavaBaseView.h"
#include "editors/VemtoPanBookmark.h"
#include "editors/VemtoDoc.h"
#include "editors/VemtoView.h"
#include "foundation/PathUtils.h"
#include "project/AdmFile.h"
#include "project/AdmWorkspace.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameNavigation.h"
#include "shell/kit/ShellDocument.h"

#include <QApplication>

#include <algorithm>
#include <vector>

VemtoView* GetActiveEditorView(const CMainFrame& frame)
{
    CChildFrame* child = frame.activeChildFrame();
    return child ? dynamic_cast<VemtoView*>(child->GetActiveSplitterPane()) : nullptr;
}

std::vector<VemtoView*> CollectAllViews(const CMainFrame& frame)
{
    std::vector<VemtoView*> views;
    for (ShellDocument* document : frame.documentList())
        if (auto* view = dynamic_cast<VemtoView*>(FrameNavigation::editorOf(document)))
            views.push_back(view);
    return views;
}

VemtoView* GetFocusedEditorView(const CMainFrame& frame)
{
    // The focus may sit on the edit control's viewport.
    VemtoView* focused = nullptr;
    // Climbs from the focus widget through its parents until one is an editor; a focus outside the
    // editors ends in null.
    for (QWidget* w = QApplication::focusWidget(); w && !focused; w = w->parentWidget())
        focused = dynamic_cast<VemtoView*>(w);
    if (!focused)
        return nullptr;
    VemtoView* active = GetActiveEditorView(frame);
    return active == focused ? active : focused;
}

CGenericEditorView* FindOpenDocumentView(const CMainFrame& frame, const QString& path)
{
    ShellDocument* document = frame.FindOpenDocument(path);
    return document ? dynamic_cast<CGenericEditorView*>(FrameNavigation::editorOf(document)) : nullptr;
}

ShellDocument* ActivateOrOpenDocument(CMainFrame& frame, const QString& path, bool recordPosition, bool dontOpen)
{
    // An open document is only brought to the front, with no navigation point recorded. One whose
    // editor is not a CGenericEditorView is not found here and goes on to the opening below.
    if (CGenericEditorView* view = FindOpenDocumentView(frame, path)) {
        ShellDocument* document = view->GetDocument();
        frame.activateDocument(document);
        view->setFocus();
        return document;
    }
    if (dontOpen)
        return nullptr;
    // Must come before the opening, which may change the position to be recorded.
    if (recordPosition)
        frame.AddNavigationPoint(-1);
    CTarnGuiApp* app = CTarnGuiApp::instance();
    return app ? app->OpenDocumentFile(path) : nullptr;
}

void ClearExecutionMarkers(const CMainFrame& frame)
{
    // The message deletes one marker number from all lines of a view, so markers with other
    // numbers stay.
    for (VemtoView* view : CollectAllViews(frame))
        if (dynamic_cast<CGenericEditorView*>(view))
            view->SendMessage(QsciScintillaBase::SCI_MARKERDELETEALL, VemtoView::ExecutionMarker);
}

void TouchJavaViews(const CTarnGuiApp& app)
{
    // The text is not touched: a newer edit tick alone makes a document count as changed since its
    // last parse. Views that are not Java editors are passed over.
    for (CIdleView* idle : app.editorViews()) {
        auto* view = dynamic_cast<CJavaBaseView*>(idle);
        CGenericEditorDoc* document = view ? view->document() : nullptr;
        // Later than the last parse even within its millisecond.
        if (document)
            document->setLastEditTick(document->nextEditTick());
    }
}

void ReattachMarkers(const CMainFrame& frame, CGenericEditorView* view)
{
    AdmWorkspace* workspace = frame.workspace();
    CGenericEditorDoc* document = view ? view->document() : nullptr;
    if (!workspace || !document)
        return;
    const QString path = view->markerPath();
    AdmFile* file = document->GetAdmFile();
    const bool inProject = file && file->getProject();
    // Holds copies of line and path, not records, because a removal may take the record away.
    std::vector<std::pair<int, QString>> dropped;
    for (const auto& record : workspace->bookmarks()) {
        if (!pathsEqual(record->fileLocation, path))
            continue;
        if (inProject)
            view->AttachBookmark(record->line, record.get());
        else
            dropped.emplace_back(record->line, record->fileLocation);
    }
    // Dropping changes the workspace's list, so it waits until the walk is over.
    if (BookmarkKeeper* keeper = frame.bookmarkPane())
        for (const auto& [line, location] : dropped)
            keeper->RemoveBookmark(line, location);
    // Breakpoints do not depend on the project: a file outside any project loses its bookmarks
    // above but still gets its breakpoint markers, if the view takes them.
    if (view->TakesBreakpoints())
        for (const auto& record : workspace->breakpoints())
            if (pathsEqual(record->fileLocation, path))
                view->AddBreakpointMarker(record.get(), record->line);
}
