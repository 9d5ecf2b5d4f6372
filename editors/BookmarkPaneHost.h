#pragma once

#include <QString>

class VemtoView;

// What the bookmarks pane needs of the main frame: the active editor view, opening a file's
// editor, and bringing a view's frame to the front.
class BookmarkPaneHost
{
public:
    virtual ~BookmarkPaneHost() = default;
    // The active view of the active child frame when it is an editor view; else null.
    virtual VemtoView* activeEditorView() = 0;
    // Opens the file (or activates its open document); its editor view, or null.
    virtual VemtoView* openEditorView(const QString& path) = 0;
    virtual void activateView(VemtoView* view) = 0;
};
