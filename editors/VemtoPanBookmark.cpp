/*
 * Shows a bookmark list as a grid with a toolbar and keeps three things in step: the list, which
 * owns the records, the grid rows, which point to them, and the views, which carry their markers.
 * Toolbar and row menu both send command ids to OnCmdMsg(). New records enter through
 * AddBookmark(), and removals from the list go through discard(), which unhooks view and row
 * before the record is freed. Grid rows count from 1, while list indexes and the grid's cells
 * count from 0.
 */
#include "editors/VemtoPanBookmark.h"

#include "editors/BookmarkPaneHost.h"
#include "editors/CBookmarkGridCtrl.h"
#include "editors/VemtoView.h"
#include "project/ADMBOOKMARK.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

#include <algorithm>

using namespace BookmarkPaneIds;

namespace {

// Null means the record is not attached to an open view; GotoBookmark() then opens its file.
VemtoView* viewOf(const ADMBOOKMARK* bookmark)
{
    return bookmark ? static_cast<VemtoView*>(bookmark->editor) : nullptr;
}

// The record leaves its view: marker and the view's list.
void detachFromView(ADMBOOKMARK* bookmark)
{
    // Bookmark lines count from 1 and Scintilla's from 0, hence the subtraction.
    if (VemtoView* view = viewOf(bookmark)) {
        view->SendMessage(QsciScintillaBase::SCI_MARKERDELETE, bookmark->line - 1, VemtoView::BookmarkMarker);
        view->RemoveBookmark(bookmark);
    }
    bookmark->editor = nullptr;
    bookmark->editorIndex = -1;
}

struct ToolButton
{
    int id;
    const char* text;
    const char* icon;
};

// The buttons appear in the order of this table.
const ToolButton kToolButtons[] = {
    { ID_BOOKMARK_ADD, "Add New Bookmark", "bookmark-new" },
    { ID_BOOKMARK_PREVIOUS, "Goto Previous Bookmak", "go-previous" },
    { ID_BOOKMARK_NEXT, "Goto Next Bookmark", "go-next" },
    { ID_BOOKMARK_MOVE_UP, "Move Upward", "go-up" },
    { ID_BOOKMARK_MOVE_DOWN, "Move Downward", "go-down" },
    { ID_BOOKMARK_DELETE, "Delete Bookmark", "edit-delete" },
};

} // namespace

VemtoPanBookmark::VemtoPanBookmark(BookmarkPaneHost& host, QWidget* parent)
    : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("VemtoPanBookmark"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The toolbar first, in the pane's left column.
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QString::number(BookmarkToolbar));
    m_toolbar->setOrientation(Qt::Vertical);
    m_toolbar->setIconSize(QSize(16, 15));
    for (const ToolButton& b : kToolButtons) {
        QAction* action = m_toolbar->addAction(QIcon::fromTheme(QString::fromLatin1(b.icon)), QString::fromLatin1(b.text));
        action->setData(b.id);
        action->setToolTip(QString::fromLatin1(b.text));
        // The id is copied into the handler, which runs long after the loop variable is gone.
        connect(action, &QAction::triggered, this, [this, id = b.id] { OnCmdMsg(id); });
    }
    layout->addWidget(m_toolbar);
    m_grid = new CBookmarkGridCtrl(this);
    m_grid->setObjectName(QString::number(BookmarkGrid));
    layout->addWidget(m_grid, 1);
    connect(m_grid, &CBookmarkGridCtrl::rowDoubleClicked, this, [this](int row) { GotoBookmark(m_grid->recordOfRow(row)); });
    connect(m_grid, &CBookmarkGridCtrl::rowRightClicked, this, &VemtoPanBookmark::showRowMenu);
    connect(m_grid, &CBookmarkGridCtrl::deletePressed, this, &VemtoPanBookmark::DeleteSelected);
    // The delegate reports the end of editing here, whether or not RenameSelected() began it; the
    // flag picks out the renames.
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        // The end of a rename: the edited name goes to the record; the grid is read-only again.
        if (!m_renaming)
            return;
        m_renaming = false;
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The current row stands in for the edited one, and the row number is raised by 1 for the
        // calls that count from 1.
        const int row = m_grid->currentRow() + 1;
        if (ADMBOOKMARK* record = m_grid->recordOfRow(row)) {
            record->name = m_grid->item(row - 1, CBookmarkGridCtrl::NameColumn)->text();
            FillRow(record, row);
        }
    });
}

VemtoPanBookmark::~VemtoPanBookmark()
{
    ClearGrid();
}

// Switches to another list without taking ownership. The old list must still be alive, since its
// records are detached from their views here. The grid keeps its old rows until RefreshList()
// rebuilds it, so that call should follow before the rows are used.
void VemtoPanBookmark::SetList(BookmarkList* list)
{
    if (list == m_bookmarks)
        return;
    if (m_bookmarks) {
        for (const auto& record : *m_bookmarks)
            detachFromView(record.get());
    }
    m_bookmarks = list;
    m_current = nullptr;
}

void VemtoPanBookmark::ClearGrid()
{
    // Going from the last row up keeps the numbers of the remaining rows valid.
    for (int row = m_grid->GetRowCount(); row >= 1; --row)
        m_grid->deleteRow(row);
}

void VemtoPanBookmark::RefreshList()
{
    ClearGrid();
    if (m_bookmarks) {
        for (const auto& record : *m_bookmarks)
            AddRow(record.get());
    }
    RefreshRow(m_current);
}

int VemtoPanBookmark::AddRow(ADMBOOKMARK* bookmark)
{
    const int row = m_grid->appendRow(bookmark);
    FillRow(bookmark, row);
    return row;
}

void VemtoPanBookmark::FillRow(ADMBOOKMARK* bookmark, int row)
{
    m_grid->fillRow(row, *bookmark, bookmark == m_current);
}

void VemtoPanBookmark::RefreshRow(ADMBOOKMARK* bookmark)
{
    if (!bookmark)
        return;
    // Row 0 means the record has no row, and nothing is drawn.
    if (const int row = m_grid->rowOfRecord(bookmark))
        FillRow(bookmark, row);
}

int VemtoPanBookmark::indexOf(const ADMBOOKMARK* bookmark) const
{
    if (!m_bookmarks || !bookmark)
        return -1;
    // Records are compared by address, so two bookmarks on the same file and line stay distinct.
    const auto it = std::find_if(m_bookmarks->begin(), m_bookmarks->end(), [bookmark](const auto& r) { return r.get() == bookmark; });
    return it == m_bookmarks->end() ? -1 : int(it - m_bookmarks->begin());
}

// Returns the row number the record had, or 0 if it had none. The record itself stays in the list.
int VemtoPanBookmark::RemoveRow(ADMBOOKMARK* bookmark)
{
    const int row = m_grid->rowOfRecord(bookmark);
    if (!row)
        return 0;
    if (bookmark == m_current) {
        // Cleared before the row is filled, because FillRow() compares the record with m_current
        // to mark the current one.
        m_current = nullptr;
        FillRow(bookmark, row);
    }
    m_grid->deleteRow(row);
    return row;
}

void VemtoPanBookmark::SelectRow(int row)
{
    const int last = m_grid->GetRowCount();
    // A row past the end becomes the last one: row 5 of 4 selects row 4. An empty grid, or the -1
    // from DeleteSelected(), selects nothing.
    row = qMin(row, last);
    if (row < 1)
        return;
    m_grid->clearSelection();
    m_grid->setCurrentCell(row - 1, CBookmarkGridCtrl::NameColumn);
    m_grid->setRowSelected(row, true);
    m_grid->scrollToItem(m_grid->item(row - 1, CBookmarkGridCtrl::NameColumn));
}

void VemtoPanBookmark::SetCurrent(ADMBOOKMARK* bookmark)
{
    if (bookmark == m_current)
        return;
    ADMBOOKMARK* old = m_current;
    // Changed before both rows are redrawn, so the old one loses the mark and the new one gains
    // it.
    m_current = bookmark;
    RefreshRow(old);
    RefreshRow(bookmark);
}

// Detaching and row removal still read the record, so erasing it from the list comes last. For a
// listed record that frees it, and the caller's pointer must not be used afterwards.
void VemtoPanBookmark::discard(ADMBOOKMARK* bookmark)
{
    detachFromView(bookmark);
    RemoveRow(bookmark);
    // Covers a current record without a row, which RemoveRow() leaves without clearing the
    // pointer.
    if (m_current == bookmark)
        m_current = nullptr;
    const int at = indexOf(bookmark);
    if (at >= 0)
        m_bookmarks->erase(m_bookmarks->begin() + at);
}

void VemtoPanBookmark::NewBookmark(const QString& path, int line, VemtoView* view)
{
    auto record = std::make_unique<ADMBOOKMARK>();
    // The number rises with each new bookmark and is not reused after single deletions;
    // DeleteAll() starts it again.
    record->name = QStringLiteral("bookmark %1").arg(++m_counter);
    record->line = line;
    record->fileLocation = path;
    AddBookmark(std::move(record), view);
}

// Takes ownership. With no list, or with neither a given nor an active view, the record is
// destroyed on return and nothing is shown.
void VemtoPanBookmark::AddBookmark(std::unique_ptr<ADMBOOKMARK> bookmark, VemtoView* view)
{
    if (!m_bookmarks || !bookmark)
        return;
    if (!view)
        view = m_host.activeEditorView();
    if (!view)
        return;
    // The plain pointer is taken before the move empties the owner; it stays good because the list
    // holds the record itself, not a copy.
    ADMBOOKMARK* record = bookmark.get();
    m_bookmarks->push_back(std::move(bookmark));
    const int row = AddRow(record);
    SetCurrent(record);
    SelectRow(row);
    view->AttachBookmark(record->line, record);
}

void VemtoPanBookmark::RemoveBookmark(int line, const QString& path)
{
    if (!m_bookmarks)
        return;
    for (const auto& record : *m_bookmarks) {
        // The exact text of the path: the record was filed under it.
        if (record->line == line && record->fileLocation == path) {
            // Erasing invalidates the loop's iterator, so the method must return at once. If
            // several records match, the first goes.
            discard(record.get());
            return;
        }
    }
}

void VemtoPanBookmark::DropBookmark(ADMBOOKMARK* bookmark)
{
    // A record outside the current list is merely taken off its view; it is not freed here.
    if (indexOf(bookmark) >= 0)
        discard(bookmark);
    else if (VemtoView* view = viewOf(bookmark))
        view->RemoveBookmark(bookmark);
}

void VemtoPanBookmark::RemoveBookmarksOfView(VemtoView* view)
{
    if (!m_bookmarks || !view)
        return;
    // The matches are gathered first because discard() erases from the list that is being walked.
    std::vector<ADMBOOKMARK*> shown;
    for (const auto& record : *m_bookmarks)
        if (record->editor == view)
            shown.push_back(record.get());
    for (ADMBOOKMARK* record : shown)
        discard(record);
}

void VemtoPanBookmark::DeleteSelected()
{
    QList<int> rows = m_grid->selectedRows();
    int lastRow = -1;
    // Walking backwards keeps lower row numbers valid. With rows 2 and 5 selected in that order, 5
    // goes first, then 2, and the selection lands on the former row 3, now row 2.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (ADMBOOKMARK* record = m_grid->recordOfRow(*it)) {
            discard(record);
            lastRow = *it;
        }
    }
    SelectRow(lastRow);
}

void VemtoPanBookmark::DeleteAll()
{
    if (m_bookmarks) {
        // The front record is found at index 0, so each pass shortens the list and the loop ends.
        while (!m_bookmarks->empty())
            discard(m_bookmarks->front().get());
    }
    m_counter = 0;
}

// Brings the caret to a bookmark, opening its file if no view is attached. Null is accepted, which
// lets the Previous command pass on an empty result from GetPrevious().
void VemtoPanBookmark::GotoBookmark(ADMBOOKMARK* bookmark)
{
    if (!bookmark)
        return;
    VemtoView* view = viewOf(bookmark);
    if (!view) {
        if (!QFileInfo::exists(bookmark->fileLocation)) {
            PromptService::messageBox(QStringLiteral("Bookmarked file not exist."), PromptService::MB_OK);
            return;
        }
        view = m_host.openEditorView(bookmark->fileLocation);
        if (!view)
            return;
        // Stored before the layout check, so a second call finds this view even if the first one
        // stops there.
        bookmark->editor = view;
    }
    // A view without a layout just gets the line noted. The steps below are skipped, so the marker
    // is not attached here and the current bookmark does not change.
    if (!view->isLaidOut()) {
        view->setPendingCaretLine(bookmark->line - 1);
        return;
    }
    view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, view->SendMessage(QsciScintillaBase::SCI_POSITIONFROMLINE, bookmark->line - 1));
    // Opens any folded block that hides the line.
    view->SendMessage(QsciScintillaBase::SCI_ENSUREVISIBLE, bookmark->line - 1);
    view->setFocus();
    view->AttachBookmark(bookmark->line, bookmark);
    m_host.activateView(view);
    SetCurrent(bookmark);
}

void VemtoPanBookmark::GotoNext()
{
    if (!m_bookmarks || m_bookmarks->empty())
        return;
    const int at = indexOf(m_current);
    // Wraps round: with three bookmarks, index 2 leads to 0. A missing current bookmark also leads
    // to 0.
    const int next = at < 0 || at + 1 >= int(m_bookmarks->size()) ? 0 : at + 1;
    GotoBookmark((*m_bookmarks)[next].get());
}

ADMBOOKMARK* VemtoPanBookmark::GetPrevious() const
{
    // With a single bookmark there is no previous one, so that command does nothing, whereas
    // GotoNext() goes to it.
    if (!m_bookmarks || m_bookmarks->size() < 2)
        return nullptr;
    const int at = indexOf(m_current);
    if (at < 0)
        return m_bookmarks->front().get();
    if (at == 0)
        return m_bookmarks->back().get();
    return (*m_bookmarks)[at - 1].get();
}

// Moves one row, the last in the selection list, by exchanging records with its neighbour. The
// rows stay in place and are refilled.
void VemtoPanBookmark::MoveSelected(bool up)
{
    const QList<int> rows = m_grid->selectedRows();
    if (rows.isEmpty() || !m_bookmarks)
        return;
    const int n = rows.back();
    if ((up && n == 1) || (!up && n == m_grid->GetRowCount()))
        return;
    const int neighbour = up ? n - 1 : n + 1;
    ADMBOOKMARK* r = m_grid->recordOfRow(n);
    ADMBOOKMARK* s = m_grid->recordOfRow(neighbour);
    const int ri = indexOf(r);
    const int si = indexOf(s);
    // Both records must be in the list before anything is exchanged; otherwise list and grid would
    // end up in different orders.
    if (ri < 0 || si < 0)
        return;
    // The list keeps the order of the rows.
    std::swap((*m_bookmarks)[ri], (*m_bookmarks)[si]);
    auto setRecord = [this](int row, ADMBOOKMARK* record) {
        // The row's link to its record is kept as a number in the file cell's user data, so it
        // must change along with the visible text.
        m_grid->item(row - 1, CBookmarkGridCtrl::FileColumn)->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
        FillRow(record, row);
    };
    setRecord(neighbour, r);
    setRecord(n, s);
    m_grid->setRowSelected(n, false);
    // NoUpdate moves the current cell without altering the selection, which the calls around it
    // shift from the old row to the new one.
    m_grid->setCurrentCell(neighbour - 1, CBookmarkGridCtrl::NameColumn, QItemSelectionModel::NoUpdate);
    m_grid->setRowSelected(neighbour, true);
}

void VemtoPanBookmark::RenameSelected()
{
    // Works on the current row, which need not be the whole selection.
    const int row = m_grid->currentRow() + 1;
    if (!m_grid->recordOfRow(row))
        return;
    // Set before editing starts, so that the closeEditor handler stores the name and makes the
    // grid read-only again.
    m_renaming = true;
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->editItem(m_grid->item(row - 1, CBookmarkGridCtrl::NameColumn));
}

void VemtoPanBookmark::showRowMenu(int row, const QPoint& screen)
{
    if (row < 1)
        return;
    std::unique_ptr<QMenu> menu = rowMenu();
    // exec() waits for the choice and gives null when the menu is dismissed. The menu lives until
    // this method returns.
    if (QAction* chosen = menu->exec(screen))
        OnCmdMsg(chosen->data().toInt());
}

std::unique_ptr<QMenu> VemtoPanBookmark::rowMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const std::pair<int, const char*> entries[] = { { ID_BOOKMARK_MOVE_UP, "Move Up" },
                                                    { ID_BOOKMARK_MOVE_DOWN, "Move Down" },
                                                    { ID_BOOKMARK_RENAME, "Rename" },
                                                    { ID_BOOKMARK_DELETE, "Delete" } };
    // The entries have no handlers of their own; the stored id is what showRowMenu() passes on.
    for (const auto& [id, text] : entries)
        menu->addAction(QString::fromLatin1(text))->setData(id);
    return menu;
}

// True means the id belongs to this pane, even if the command had nothing to act on; false leaves
// it to other handlers.
bool VemtoPanBookmark::OnCmdMsg(int id)
{
    switch (id) {
    case ID_BOOKMARK_ADD:
        // Adding goes through the active view's toggle instead of making a record here. Without an
        // active view the command still counts as handled.
        if (VemtoView* view = m_host.activeEditorView())
            view->OnToggleBookmark();
        return true;
    case ID_BOOKMARK_DELETE: DeleteSelected(); return true;
    case ID_BOOKMARK_PREVIOUS: GotoBookmark(GetPrevious()); return true;
    case ID_BOOKMARK_NEXT: GotoNext(); return true;
    case ID_BOOKMARK_MOVE_UP: MoveSelected(true); return true;
    case ID_BOOKMARK_MOVE_DOWN: MoveSelected(false); return true;
    case ID_BOOKMARK_RENAME: RenameSelected(); return true;
    default: return false;
    }
}
