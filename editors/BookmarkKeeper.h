#pragma once

#include <QString>

struct ADMBOOKMARK;
class VemtoView;

// Who keeps the workspace's bookmarks for the editor views (the bookmarks pane): the views
// ask it to make and remove bookmarks and report bookmarks that moved or went with their text.
class BookmarkKeeper
{
public:
    virtual ~BookmarkKeeper() = default;
    // Line from 1.
    virtual void NewBookmark(const QString& path, int line, VemtoView* view) = 0;
    virtual void RemoveBookmark(int line, const QString& path) = 0;
    // The record's line changed.
    virtual void RefreshRow(ADMBOOKMARK* bookmark) = 0;
    // The record's marker went with deleted text: the record goes too.
    virtual void DropBookmark(ADMBOOKMARK* bookmark) = 0;
    // The view's document closed on a file that is gone: its bookmarks go too.
    virtual void RemoveBookmarksOfView(VemtoView* view) = 0;
};
