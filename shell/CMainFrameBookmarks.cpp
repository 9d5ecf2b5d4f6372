// The main frame's bookmarks: the Bookmarks pane in its dock, the Search menu's bookmark
// commands, and the pane following the workspace's bookmark list.
#include "shell/CMainFrame.h"

#include "editors/CGenericEditorView.h"
#include "editors/VemtoPanBookmark.h"
#include "project/AdmWorkspace.h"
#include "shell/FrameBookmarks.h"
#include "shell/kit/ShellDocument.h"

void CMainFrame::createBookmarkPane()
{
    m_bookmarkHost = std::make_unique<FrameBookmarks>(*this);
    m_bookmarkPane = new VemtoPanBookmark(*m_bookmarkHost);
    setPaneWidget(ShellIds::PaneBookmarks, m_bookmarkPane);
    connect(this, &CMainFrame::workspaceChanged, m_bookmarkPane, [this] {
        // A loaded workspace state brings its bookmarks: the pane shows them and the open
        // editors mark their lines.
        m_bookmarkPane->SetList(m_workspace ? &m_workspace->bookmarks() : nullptr);
        m_bookmarkPane->RefreshList();
        for (ShellDocument* document : m_documents)
            if (auto* view = qobject_cast<CGenericEditorView*>(document->view()))
                view->ReattachBookmarks();
    });
}

void CMainFrame::forgetBookmarks()
{
    if (m_bookmarkPane) {
        m_bookmarkPane->SetList(nullptr);
        m_bookmarkPane->RefreshList();
    }
}

void CMainFrame::buildBookmarkCommands()
{
    using namespace EditorIds;
    auto hasBookmarks = [this](CmdUI& ui) { ui.Enable(m_workspace && !m_workspace->bookmarks().empty()); };
    on(ID_NEXT_BOOKMARK, [this] { m_bookmarkPane->GotoNext(); });
    onUpdate(ID_NEXT_BOOKMARK, hasBookmarks);
    on(ID_PREVIOUS_BOOKMARK, [this] { m_bookmarkPane->GotoBookmark(m_bookmarkPane->GetPrevious()); });
    onUpdate(ID_PREVIOUS_BOOKMARK, hasBookmarks);
    on(ID_REMOVE_ALL_BOOKMARKS, [this] { m_bookmarkPane->DeleteAll(); });
    onUpdate(ID_REMOVE_ALL_BOOKMARKS, hasBookmarks);
}
