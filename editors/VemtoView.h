#pragma once

#include "editcontrol/CScintillaCtrl.h"
#include "editors/AutoCloseStack.h"
#include "editors/DocumentModification.h"
#include "editors/Reindenter.h"
#include "foundation/TextEncoding.h"
#include "shell/kit/CIdleView.h"
#include "shell/kit/CommandTarget.h"
#include "shell/kit/EditorStatusTarget.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class OccurrenceMarks;
class VemtoPrinter;
class VemtoDoc;
class ViewMatching;
struct SearchOptions;
struct ADMBOOKMARK;
struct ADMBREAKPOINT;

// The base of every editor view, on the project's edit control: reading and writing the
// text in its encoding, the line ends, the set-up from the settings, the record of text
// changes, the status panes and the idle step.
class VemtoView : public CScintillaCtrl, public CommandTarget, public CIdleView, public EditorStatusTarget
{
    Q_OBJECT
public:
    explicit VemtoView(VemtoDoc* document, QWidget* parent = nullptr);
    ~VemtoView() override;

    VemtoDoc* GetDocument() const { return m_document; }
    // The document is going before its view (a frame deletes both).
    void clearDocument() { m_document = nullptr; }

    // Loading: the file's bytes, in blocks, decoded into the text; false when the load hook
    // stopped it (the text is then untouched).
    bool LoadText(const QByteArray& bytes, const QString& path);
    // Storing: the file's bytes for the text in the view's encoding. replaced (when given)
    // tells whether bytes of the text could not be written as they are held.
    QByteArray SaveText(bool* replaced = nullptr) const;
    // Stops a load before the text is touched when it answers false.
    virtual bool OnBeforeLoad(const char* block, qsizetype length, int encoding);
    // True when the last load replaced bytes (a lone surrogate, an odd last byte).
    bool loadReplacedBytes() const { return m_loadReplaced; }

    int textEncoding() const override { return m_encoding; }
    // The encoding commands: the text is re-encoded in memory between the ANSI code page
    // and UTF-8 after asking; between the Unicode forms only the next save changes.
    void SetTextEncoding(int code);
    // At the end of the initial update: the line-end mode from the first 100 lines.
    void DetectLineEndings();
    void ConvertLineEndsTo(int mode);
    // Every line end of the text as loaded made the mode's, as one change.
    void ConvertLoadedLineEnds(int mode);

    virtual void OnInitialUpdate();
    bool isInitialised() const { return m_initialised; }
    void UpdateLineNumberMargin();
    void GotoLineEnsureVisible(int line, bool direct = true);
    virtual void ReindentLinesLikePrevious(int firstLine, int lastLine, bool direct);
    QByteArray GetText() const;
    int GetCurrentLine() const;

    // Re-indentation from the fold levels (editors/Reindenter); a last line of -1 is the text's last.
    virtual void ReindentRange(int firstLine, int lastLine, bool skipBlankReference, bool keepBlank);
    // Re-indents what was inserted between the two positions: the lines after the start's line.
    void ReindentPositions(int start, int end);
    // The block and documentation comment styles of the view's lexer.
    virtual CommentStyles GetCommentStyles() const { return {}; }
    // Bracket searches pass over the styles this filter answers true for; null: none.
    virtual BraceStyleFilter GetSkipStyleFilter() const { return nullptr; }
    // Printing with the header and footer of the settings (editors/VemtoPrinter).
    void PrintTo(VemtoPrinter& printer);
    // The print command: the print dialog, then the pages.
    void OnFilePrint();
    // The print preview: the pages as PrintTo draws them, printed from there on request.
    void OnFilePrintPreview();

    const std::vector<DocumentModification>& modifications() const { return m_modifications; }

    // The idle step (called from the application's idle time).
    virtual void OnIdle();
    void OnIdleStep() override { OnIdle(); }

    // Text of an editor status pane; empty for other panes.
    QString statusPaneText(int paneId) const;

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;

    // What the status bar and the dynamic menus ask of the active editor.
    int eolMode() const override;
    void OnStatusCommand(int id) override;
    int currentLexer() const override;
    void insertSnippet(const QString& code) override;

    // Finding, marking and replacing in this view (ViewSearch does the work).
    long FindInRange(const QString& text, long from, long to, int flags);
    int MarkOccurrences(long start, const QString& text, int flags, long end);
    int MarkAllMatches(const SearchOptions& options);
    void ClearOccurrenceMarks();
    void MarkRange(long start, long length);
    bool ReplaceNext(SearchOptions& options);
    int ReplaceAllInView(const SearchOptions& options, const QString& caption = QString());

    // Folding, matching, anchor mode and occurrence marks (ViewFolding, ViewMatching and
    // OccurrenceMarks do the work; the editing commands are ViewEditCommands').
    virtual void ToggleFoldAt(int line, bool expandOnly, bool collapseOnly);
    void ExpandOrCollapseAll(int firstLine, int lastLine, bool expand, bool collapse);
    void ToggleFoldsBelow(int line);
    long FindFoldEdge(bool up);
    void SelectWordAt(long position);
    void RefreshOccurrenceMarks();
    ViewMatching& matching() const { return *m_matching; }
    OccurrenceMarks& occurrenceMarks() const { return *m_occurrences; }
    // --- bookmarks (marker 1), breakpoints (marker 5), execution line (marker 7) ---
    static constexpr int BookmarkMarker = 1;
    static constexpr int BreakpointMarker = 5;
    static constexpr int ExecutionMarker = 7;
    // Toggles marker 1 on a line from 0 (-1: the caret line, whose column the record then
    // gets); true when a marker was added. The record receives path, line from 1 and handle.
    virtual bool ToggleBookmarkAt(int line, ADMBOOKMARK* record);
    // The caret line's bookmark on or off (through the bookmarks pane).
    virtual void OnToggleBookmark() {}
    bool ToggleMarkerAt(int line, int marker, int* handle);
    void AttachBookmark(int line, ADMBOOKMARK* record);
    void AddBookmark(ADMBOOKMARK* record);
    void RemoveBookmark(ADMBOOKMARK* record);
    bool HasBookmark(int line) const;
    const std::vector<ADMBOOKMARK*>& bookmarks() const { return m_bookmarkRecords; }
    // No wrap-around: past the last (first) bookmark the view beeps and stays.
    bool GotoNextBookmark(int line);
    bool GotoPreviousBookmark(int line);
    bool HasBreakpoint(int line) const;
    void AddBreakpointMarker(ADMBREAKPOINT* record, int line);
    void RemoveBreakpointMarker(int line, ADMBREAKPOINT* record);
    const std::vector<ADMBREAKPOINT*>& breakpoints() const { return m_breakpointRecords; }
    void ShowExecutionLine(int line);
    void DefineMarker(int marker, int symbol, int foreground, int background);
    // The records outlive the view: they forget it when it goes, and the lines that unsaved
    // edits gave them go back to those of the file on disk (a save keeps them first).
    // The records placed on lines the discarded edits typed in are handed back to the
    // caller (not reverted), who drops them.
    void DetachMarkerRecords(std::vector<ADMBOOKMARK*>* goneBookmarks = nullptr,
                             std::vector<ADMBREAKPOINT*>* goneBreakpoints = nullptr);
    // The text was saved: the records' present lines are the file's.
    void KeepMarkerLines();
    // A record placed while the text has unsaved edits learns its line in the file on disk.
    template <typename Record>
    void LearnSavedLine(Record& record)
    {
        if (record.savedLine == -1)
            record.savedLine = SavedLineOfEditedLine(record.line);
    }
    // The line (from 1) of the file on disk that an edited line stands for: -1 without
    // unsaved edits (or without a file to compare), NotInSavedText for a typed-in line.
    int SavedLineOfEditedLine(int line) const;
    // The path bookmarks and breakpoints are filed under: the path, else the title.
    QString markerPath() const;

    // --- positions reported against an older text (ticks of the document's edits) ---
    int TranslatePosition(int position, qint64 tick);
    int TranslateLine(int line, qint64 tick) const;
    void GotoLineColumn(qint64 tick, int line, int column, bool selectWord);
    // Line from 0, column counting tab stops of 8 (-1: none).
    void GotoCompilerPosition(int line, int column, qint64 tick);
    void MoveCaretOrDefer(int position, bool selectWord);
    // A view not laid out yet keeps the caret request until its first sizing.
    bool isLaidOut() const;
    void setPendingCaretLine(int line) { pendingCaretLine = line; }
    void setPendingSelection(int start, int end, bool selectWord);
    void ApplyDeferredCaret();
    int pendingCaretPosition = -1;
    int pendingCaretLine = -1;
    int pendingSelectionEnd = -1;
    bool pendingSelectWord = false;

    // Closing text the view just inserted after the caret (the end of what a completion
    // inserted): typing its characters there moves over them. Line ends, caret moves, a
    // click, undo and leaving the view forget it.
    void PushAutoClose(const QByteArray& closing) { m_autoClose.push(closing); }
    void ClearAutoCloseStack() { m_autoClose.clear(); }
    const AutoCloseStack& autoCloseStack() const { return m_autoClose; }

    // The line under the last context-menu click (the margin menu's commands use it).
    int contextLine() const { return m_contextLine; }
    void setContextLine(int line) { m_contextLine = line; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool PreTranslateKey(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A typed closing character the caret moved over, at its position (the caret still
    // before it): what typing it would have asked for (a list after a blank).
    virtual void OnTypedOver(int position, int ch)
    {
        (void)position, (void)ch;
    }
    // A text change (only once initialised).
    virtual void OnModified(int position, int type, int length, int linesAdded, int line);
    virtual void OnSavePointReached();
    // Many places of the text changed in one step (Replace All): the checks take the whole
    // text again, as after opening it.
    virtual void OnWholeTextEdited() {}
    void recordModification(const DocumentModification& modification) { m_modifications.push_back(modification); }

    int m_encoding = 3;
    bool m_initialised = false;
    int m_lastCaretPosition = -1;

public:
    // The settings' tab record and view switches on the edit control (the options dialog
    // calls it on every open view).
    void ApplyEditorSettings() { applyEditorSettings(); }

private:
    void setUpEditing();
    void applyEditorSettings();

    VemtoDoc* m_document;
    std::vector<DocumentModification> m_modifications;
    bool m_loading = false;
    bool m_loadReplaced = false;
    std::unique_ptr<ViewMatching> m_matching;
    std::unique_ptr<OccurrenceMarks> m_occurrences;
    std::vector<ADMBOOKMARK*> m_bookmarkRecords;
    std::vector<ADMBREAKPOINT*> m_breakpointRecords;
    int m_contextLine = -1;
    AutoCloseStack m_autoClose;
};
