// The editor view's line markers: bookmarks (marker 1), breakpoints (marker 5) and the
// execution line (marker 7). The records belong to the workspace; the view keeps the ones
// it shows and writes their marker handles.
#include "editors/VemtoView.h"
#include "foundation/RegularFile.h"

#include "editors/SavedLineMap.h"
#include "editors/VemtoDoc.h"
#include "project/ADMBOOKMARK.h"

#include <QApplication>
#include <QFile>

#include <algorithm>

QString VemtoView::markerPath() const
{
    // After clearDocument the view has no document, and the empty string is the answer.
    if (!m_document)
        return QString();
    return m_document->path().isEmpty() ? m_document->title() : m_document->path();
}

bool VemtoView::ToggleMarkerAt(int line, int marker, int* handle)
{
    // SCI_MARKERGET answers a bit mask of the line's markers: marker 1 is the value 2, marker 5
    // the value 32. On removal handle is not written, so a caller has to set it beforehand.
    if (SendMessage(SCI_MARKERGET, line) & (1 << marker)) {
        SendMessage(SCI_MARKERDELETE, line, marker);
        return false;
    }
    const int h = int(SendMessage(SCI_MARKERADD, line, marker));
    if (handle)
        *handle = h;
    return true;
}

bool VemtoView::ToggleBookmarkAt(int line, ADMBOOKMARK* record)
{
    int column = 0;
    if (line < 0) {
        const long caret = SendMessage(SCI_GETCURRENTPOS);
        line = int(SendMessage(SCI_LINEFROMPOSITION, caret));
        column = int(SendMessage(SCI_GETCOLUMN, caret));
    }
    if (record) {
        record->fileLocation = markerPath();
        record->line = line + 1;
        record->col = column;
    }
    int handle = -1;
    const bool added = ToggleMarkerAt(line, BookmarkMarker, &handle);
    // Only the handle and the saved line are set here; the record's editor and the view's list are
    // AttachBookmark's work.
    if (added && record) {
        record->editorIndex = handle;
        LearnSavedLine(*record);
    }
    return added;
}

// The line counts from 1. LearnSavedLine works from record->line and not from this argument, so
// the two must agree before the call.
void VemtoView::AttachBookmark(int line, ADMBOOKMARK* record)
{
    if (!record)
        return;
    // A marker of an earlier attachment would stay behind as a bookmark nobody lists.
    if (record->editor == this && record->editorIndex >= 0)
        SendMessage(SCI_MARKERDELETEHANDLE, record->editorIndex);
    record->editorIndex = int(SendMessage(SCI_MARKERADD, line - 1, BookmarkMarker));
    record->editor = this;
    AddBookmark(record);
    LearnSavedLine(*record);
}

void VemtoView::AddBookmark(ADMBOOKMARK* record)
{
    if (std::find(m_bookmarkRecords.begin(), m_bookmarkRecords.end(), record) == m_bookmarkRecords.end())
        m_bookmarkRecords.push_back(record);
}

// Only the list entry goes: the marker and the record's editor and handle stay as they are.
void VemtoView::RemoveBookmark(ADMBOOKMARK* record)
{
    std::erase(m_bookmarkRecords, record);
}

// The line counts from 1 here, but from 0 in HasBreakpoint.
bool VemtoView::HasBookmark(int line) const
{
    return (const_cast<VemtoView*>(this)->SendMessage(SCI_MARKERGET, line - 1) & (1 << BookmarkMarker)) != 0;
}

bool VemtoView::GotoNextBookmark(int line)
{
    if (line < 0)
        line = GetCurrentLine();
    const long found = SendMessage(SCI_MARKERNEXT, line + 1, 1 << BookmarkMarker);
    if (found < 0) {
        QApplication::beep();
        return false;
    }
    SendMessage(SCI_GOTOLINE, found);
    // The bookmark may lie in a closed fold, which this opens.
    SendMessage(SCI_ENSUREVISIBLEENFORCEPOLICY, found);
    return true;
}

bool VemtoView::GotoPreviousBookmark(int line)
{
    if (line < 0)
        line = GetCurrentLine();
    const long found = line > 0 ? SendMessage(SCI_MARKERPREVIOUS, line - 1, 1 << BookmarkMarker) : -1;
    if (found < 0) {
        QApplication::beep();
        return false;
    }
    SendMessage(SCI_GOTOLINE, found);
    SendMessage(SCI_ENSUREVISIBLEENFORCEPOLICY, found);
    return true;
}

bool VemtoView::HasBreakpoint(int line) const
{
    return (const_cast<VemtoView*>(this)->SendMessage(SCI_MARKERGET, line) & (1 << BreakpointMarker)) != 0;
}

// The line counts from 1. Without a record only the marker is shown.
void VemtoView::AddBreakpointMarker(ADMBREAKPOINT* record, int line)
{
    // Only files of a project take breakpoints.
    if (!m_document || !m_document->hasFileNode())
        return;
    // Scintilla would put a second marker of the same number on the line, so a marked line gets
    // none; the -1 then leaves the record's handle as it was.
    const int handle = HasBreakpoint(line - 1) ? -1 : int(SendMessage(SCI_MARKERADD, line - 1, BreakpointMarker));
    if (!record)
        return;
    if (handle >= 0)
        record->editorIndex = handle;
    record->editor = this;
    if (std::find(m_breakpointRecords.begin(), m_breakpointRecords.end(), record) == m_breakpointRecords.end()) {
        m_breakpointRecords.push_back(record);
        LearnSavedLine(*record);
    }
}

void VemtoView::RemoveBreakpointMarker(int line, ADMBREAKPOINT* record)
{
    // The record's own marker (gone already when its text went): another breakpoint's
    // marker may share its line.
    if (record && record->editor == this && record->editorIndex >= 0)
        SendMessage(SCI_MARKERDELETEHANDLE, record->editorIndex);
    else
        SendMessage(SCI_MARKERDELETE, line - 1, BreakpointMarker);
    // Only a record this view held is unlinked; one that belongs to another view keeps its editor
    // and handle.
    if (record && std::erase(m_breakpointRecords, record)) {
        record->editor = nullptr;
        record->editorIndex = -1;
    }
}

// The line counts from 0. The old marker is deleted first, so at most one line shows as the
// execution line.
void VemtoView::ShowExecutionLine(int line)
{
    SendMessage(SCI_MARKERDELETEALL, ExecutionMarker);
    SendMessage(SCI_MARKERADD, line, ExecutionMarker);
}

void VemtoView::DefineMarker(int marker, int symbol, int foreground, int background)
{
    SendMessage(SCI_MARKERDEFINE, marker, symbol);
    SendMessage(SCI_MARKERSETFORE, marker, foreground);
    SendMessage(SCI_MARKERSETBACK, marker, background);
}

void VemtoView::DetachMarkerRecords(std::vector<ADMBOOKMARK*>* goneBookmarks, std::vector<ADMBREAKPOINT*>* goneBreakpoints)
{
    const auto detach = [this](auto* record, auto* gone) {
        // A record that another view has taken over since is left alone.
        if (record->editor != this)
            return;
        record->editor = nullptr;
        record->editorIndex = -1;
        // A record whose line goes with the edits is not reverted; without a list to receive it,
        // it is only unlinked.
        if (markedLineGoesWithTheEdits(*record)) {
            if (gone)
                gone->push_back(record);
        } else {
            revertMarkedLine(*record);
        }
    };
    for (ADMBOOKMARK* record : m_bookmarkRecords)
        detach(record, goneBookmarks);
    for (ADMBREAKPOINT* record : m_breakpointRecords)
        detach(record, goneBreakpoints);
    m_bookmarkRecords.clear();
    m_breakpointRecords.clear();
}

void VemtoView::KeepMarkerLines()
{
    for (ADMBOOKMARK* record : m_bookmarkRecords)
        keepMarkedLine(*record);
    for (ADMBREAKPOINT* record : m_breakpointRecords)
        keepMarkedLine(*record);
}

int VemtoView::SavedLineOfEditedLine(int line) const
{
    // The -1 leaves a record's savedLine unset, so a later LearnSavedLine tries again.
    if (!m_document || !m_document->isModified() || m_document->path().isEmpty())
        return -1;
    // The file is read whole on each call, which is why LearnSavedLine asks only while savedLine
    // is -1.
    const std::optional<QByteArray> savedBytes = RegularFile::readWhole(m_document->path());
    if (!savedBytes)
        return -1;
    // SaveText gives the text in the file's own form, so the two can be compared as bytes. No
    // matching line becomes NotInSavedText, which keeps it apart from the -1 for nothing to
    // compare.
    const int saved = SavedLineMap(SaveText(), *savedBytes).savedLineOf(line);
    return saved > 0 ? saved : NotInSavedText;
}
