// The generic editor view's markers: their pictures, the margin click (bookmarks with
// Ctrl, breakpoints in Java-family views, folds), the bookmark and breakpoint commands,
// bookmarks following their lines and the stored bookmarks of a file that opens.
#include "editors/CGenericEditorView.h"

#include <algorithm>

#include "editors/BookmarkKeeper.h"
#include "editors/CGenericEditorDoc.h"
#include "editors/EditorHost.h"
#include "foundation/PathUtils.h"
#include "project/ADMBOOKMARK.h"
#include "project/AdmWorkspace.h"
#include "shell/kit/DocTemplate.h"

namespace {

constexpr int SymbolMargin = 1;
constexpr int FoldMargin = 2;
// Tested as a bit, so that Ctrl together with another modifier key still counts.
constexpr int CtrlModifier = 2;
constexpr int FoldHeaderFlag = 0x2000;

// Templates of the Java-family views (Java, HTML, JavaScript, JSP).
bool isJavaFamilyTemplate(int id)
{
    return id == 322 || id == 304 || id == 306 || id == 305;
}

} // namespace

void CGenericEditorView::SetUpMarkers()
{
    DefineMarker(BookmarkMarker, SC_MARK_BOOKMARK, 0x800000, 0xFFC080);
    DefineMarker(ExecutionMarker, SC_MARK_SHORTARROW, 0x000000, 0x00FFFF);
    if (TakesBreakpoints())
        DefineMarker(BreakpointMarker, SC_MARK_CIRCLE, 0x000080, 0x0000FF);
    // The connections are made once however often the markers are set up; a second connection
    // would handle each click twice and toggle a fold back.
    if (!m_marginClickConnected) {
        m_marginClickConnected = true;
        connect(this, &QsciScintillaBase::SCN_MARGINCLICK, this,
                [this](int position, int modifiers, int margin) { OnMarginClick(position, modifiers, margin); });
        connect(this, qOverload<const char*, int, int, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this,
                [this](const char*, int position, int, int) { OnSnippetChosen(position); });
    }
    ReattachBookmarks();
}

void CGenericEditorView::ReattachBookmarks()
{
    // The workspace's bookmarks of this file get their markers again.
    CGenericEditorDoc* d = document();
    AdmWorkspace* workspace = m_host.workspace();
    // Only the view that the document names as its own takes the bookmarks.
    if (!d || !workspace || d->view() != this)
        return;
    const QString path = markerPath();
    for (const auto& record : workspace->bookmarks()) {
        // A record that already has an editor is skipped, so it does not get a second marker here.
        // The workspace keeps the record; the view is given a plain pointer.
        if (!record->editor && pathsEqual(record->fileLocation, path))
            AttachBookmark(record->line, record.get());
    }
}

bool CGenericEditorView::TakesBreakpoints() const
{
    CGenericEditorDoc* d = document();
    if (!d || !d->docTemplate() || !isJavaFamilyTemplate(d->docTemplate()->resourceId()))
        return false;
    AdmFile* file = d->GetAdmFile();
    // Breakpoints need a file that the project knows, besides a Java-family template.
    return file && file->getKind() != AdmFile::Outside;
}

void CGenericEditorView::OnMarginClick(int position, int modifiers, int margin)
{
    const int line = int(SendMessage(SCI_LINEFROMPOSITION, position));
    // The caret follows the click in every margin, even when nothing is toggled afterwards.
    SendMessage(SCI_GOTOPOS, position);
    if (margin == SymbolMargin) {
        if (!document() || !m_host.workspace())
            return;
        const QString path = markerPath();
        if (modifiers & CtrlModifier) {
            BookmarkKeeper* keeper = m_host.bookmarkKeeper();
            if (!keeper)
                return;
            if (!HasBookmark(line + 1))
                keeper->NewBookmark(path, line + 1, this);
            else
                keeper->RemoveBookmark(line + 1, path);
        } else if (TakesBreakpoints()) {
            m_host.toggleBreakpoint(path, line + 1);
        }
    } else if (margin == FoldMargin) {
        // ViewFolding::ToggleFoldAt would turn to the parent block of an ordinary line; a margin
        // click acts on header lines only.
        if (!(SendMessage(SCI_GETFOLDLEVEL, line) & FoldHeaderFlag))
            return;
        if (modifiers & CtrlModifier)
            ToggleFoldsBelow(line);
        else
            ToggleFoldAt(line, false, false);
    }
}

bool CGenericEditorView::ToggleBookmarkAt(int line, ADMBOOKMARK* record)
{
    CGenericEditorDoc* d = document();
    AdmFile* file = d ? d->GetAdmFile() : nullptr;
    // Documents without a project file, or with one from outside, are refused before the base
    // class places a marker.
    if (!file || file->getKind() == AdmFile::Outside)
        return false;
    return VemtoView::ToggleBookmarkAt(line, record);
}

bool CGenericEditorView::CanToggleBookmark() const
{
    return m_host.workspace() != nullptr;
}

void CGenericEditorView::OnToggleBookmark()
{
    BookmarkKeeper* keeper = m_host.bookmarkKeeper();
    if (!keeper || !CanToggleBookmark())
        return;
    const int line = GetCurrentLine();
    // SCI_MARKERGET returns one bit for each marker number, so the marker on the line decides
    // between removing and adding.
    if (SendMessage(SCI_MARKERGET, line) & (1 << BookmarkMarker))
        keeper->RemoveBookmark(line + 1, markerPath());
    else
        keeper->NewBookmark(markerPath(), line + 1, this);
}

void CGenericEditorView::OnToggleBreakpoint()
{
    if (TakesBreakpoints() && m_host.workspace())
        m_host.toggleBreakpoint(markerPath(), GetCurrentLine() + 1);
}

CGenericEditorView::LineMarks CGenericEditorView::MarksOnLine(int line)
{
    LineMarks marks;
    // A handle stays with its marker while edits shift the lines, so it is asked for the current
    // line instead of trusting the record's number. A negative handle means no marker.
    const auto on = [&](int handle) { return handle >= 0 && SendMessage(SCI_MARKERLINEFROMHANDLE, handle) == line; };
    for (ADMBOOKMARK* record : bookmarks())
        if (on(record->editorIndex))
            marks.bookmarks.push_back(record);
    for (ADMBREAKPOINT* record : breakpoints())
        if (on(record->editorIndex))
            marks.breakpoints.push_back(record);
    return marks;
}

void CGenericEditorView::MoveMarks(const LineMarks& marks, int line)
{
    // Only records the view still shows: one may have gone with its text meanwhile.
    const auto move = [&](const auto& shown, auto* record, int marker) {
        // The pointer is looked up in the view's list before it is followed, because a record that
        // is no longer listed may have been deleted. Swapping the two conditions would read freed
        // memory in that case.
        if (std::find(shown.begin(), shown.end(), record) == shown.end() || record->editorIndex < 0)
            return;
        // The new marker first: the old one's removal tells the watchers of the markers,
        // who find the record on its new line.
        const int old = record->editorIndex;
        record->editorIndex = int(SendMessage(SCI_MARKERADD, line, marker));
        SendMessage(SCI_MARKERDELETEHANDLE, old);
    };
    for (ADMBOOKMARK* record : marks.bookmarks)
        move(bookmarks(), record, BookmarkMarker);
    for (ADMBREAKPOINT* record : marks.breakpoints)
        move(breakpoints(), record, BreakpointMarker);
    // The markers are on the new line now, but the bookmark records still hold their old numbers.
    FollowBookmarks();
}

void CGenericEditorView::FollowBookmarks()
{
    BookmarkKeeper* keeper = m_host.bookmarkKeeper();
    // A copy of the list, because dropping or removing a bookmark below may change the view's own
    // list during the loop.
    const std::vector<ADMBOOKMARK*> shown = bookmarks();
    for (ADMBOOKMARK* record : shown) {
        const long line = SendMessage(SCI_MARKERLINEFROMHANDLE, record->editorIndex);
        if (line >= 0) {
            if (record->line != line + 1) {
                moveMarkedLine(*record, int(line + 1));
                if (keeper)
                    keeper->RefreshRow(record);
            }
        } else if (keeper) {
            // A negative line means that the marker is gone, so the bookmark goes too: through the
            // keeper if there is one, otherwise from this view alone.
            keeper->DropBookmark(record);
        } else {
            RemoveBookmark(record);
        }
    }
}
