#pragma once

#include "editors/BookmarkKeeper.h"

#include <QWidget>

#include <memory>
#include <vector>

class BookmarkPaneHost;
class CBookmarkGridCtrl;
class QMenu;
class QToolBar;

// The Bookmarks pane: the workspace's bookmarks in a grid, kept in step with the list and
// with the markers of the open editor views; add, go to, next/previous, move, rename, delete.
class VemtoPanBookmark : public QWidget, public BookmarkKeeper
{
    Q_OBJECT
public:
    using BookmarkList = std::vector<std::unique_ptr<ADMBOOKMARK>>;

    explicit VemtoPanBookmark(BookmarkPaneHost& host, QWidget* parent = nullptr);
    ~VemtoPanBookmark() override;

    // The workspace's list (not owned; null without a workspace). The records of the list
    // shown so far leave their views first.
    void SetList(BookmarkList* list);
    BookmarkList* list() const { return m_bookmarks; }
    void RefreshList();
    void ClearGrid();

    // BookmarkKeeper
    void NewBookmark(const QString& path, int line, VemtoView* view) override;
    void RemoveBookmark(int line, const QString& path) override;
    void RefreshRow(ADMBOOKMARK* bookmark) override;
    void DropBookmark(ADMBOOKMARK* bookmark) override;
    void RemoveBookmarksOfView(VemtoView* view) override;

    // A stored record (a reopened document's); a null view means the active editor view.
    void AddBookmark(std::unique_ptr<ADMBOOKMARK> bookmark, VemtoView* view);
    void DeleteSelected();
    void DeleteAll();
    void GotoBookmark(ADMBOOKMARK* bookmark);
    void GotoNext();
    ADMBOOKMARK* GetPrevious() const;
    void SetCurrent(ADMBOOKMARK* bookmark);
    ADMBOOKMARK* current() const { return m_current; }
    // The removed row (from 1), or 0.
    int RemoveRow(ADMBOOKMARK* bookmark);
    void SelectRow(int row);
    void MoveSelected(bool up);
    void RenameSelected();
    int counter() const { return m_counter; }

    // The pane's commands (toolbar and row menu).
    bool OnCmdMsg(int id);

    // The menu of a row's right click: Move Up, Move Down, Rename, Delete.
    std::unique_ptr<QMenu> rowMenu();

    CBookmarkGridCtrl* grid() const { return m_grid; }
    QToolBar* toolbar() const { return m_toolbar; }

private:
    int AddRow(ADMBOOKMARK* bookmark);
    void FillRow(ADMBOOKMARK* bookmark, int row);
    // Marker, view list, current row, grid row and list entry of one record; the record is deleted.
    void discard(ADMBOOKMARK* bookmark);
    int indexOf(const ADMBOOKMARK* bookmark) const;
    void showRowMenu(int row, const QPoint& screen);

    BookmarkPaneHost& m_host;
    CBookmarkGridCtrl* m_grid;
    QToolBar* m_toolbar;
    BookmarkList* m_bookmarks = nullptr;
    ADMBOOKMARK* m_current = nullptr;
    int m_counter = 0;
    bool m_renaming = false;
};
