#include "shell/FrameBookmarks.h"

#include "editors/VemtoDoc.h"
#include "editors/VemtoView.h"
#include "shell/CMainFrame.h"
#include "shell/FrameNavigation.h"
#include "shell/kit/ShellDocument.h"

VemtoView* FrameBookmarks::activeEditorView()
{
    ShellDocument* document = m_frame.activeDocument();
    return document ? qobject_cast<VemtoView*>(document->view()) : nullptr;
}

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
