/*
 * Answers the bookmarks pane's requests through the main frame and the navigation helpers, turning
 * paths into editor views and views back into documents.
 */
#include "shell/FrameBookmarks.h"

#include "editors/VemtoDoc.h"
#include "editors/VemtoView.h"
#include "shell/CMainFrame.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/FrameNavigation.h"
#include "shell/kit/ShellDocument.h"

VemtoView* FrameBookmarks::activeEditorView()
{
    return GetActiveEditorView(m_frame);
}

// Null both when no document comes back and when its view is no VemtoView.
VemtoView* FrameBookmarks::openEditorView(const QString& path)
{
    ShellDocument* document = FrameNavigation::openOrActivate(m_frame, path);
    return document ? qobject_cast<VemtoView*>(document->view()) : nullptr;
}

void FrameBookmarks::activateView(VemtoView* view)
{
    if (view && view->GetDocument())
        m_frame.activateDocument(view->GetDocument());
}
