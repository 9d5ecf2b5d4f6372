#pragma once

#include "editors/BookmarkPaneHost.h"

class CMainFrame;

// The main frame's side of the bookmarks pane: its active editor view, opening a file's
// editor and bringing a view's frame to the front.
class FrameBookmarks : public BookmarkPaneHost
{
public:
    explicit FrameBookmarks(CMainFrame& frame) : m_frame(frame) {}

    VemtoView* activeEditorView() override;
    VemtoView* openEditorView(const QString& path) override;
    void activateView(VemtoView* view) override;

private:
    CMainFrame& m_frame;
};
