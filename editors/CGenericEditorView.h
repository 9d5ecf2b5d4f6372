#pragma once

#include "editors/VemtoView.h"

#include <memory>

class AdmSnippetsList;
class CGenericEditorDoc;
class EditorHost;
class QMenu;

// The plain-text editor's view and the base of every language view: the set-up of the
// edit component for a language, recording every change for the document, and the idle
// step's backup after a burst of changes.
class CGenericEditorView : public VemtoView
{
    Q_OBJECT
public:
    explicit CGenericEditorView(CGenericEditorDoc* document, QWidget* parent = nullptr);
    ~CGenericEditorView() override;

    CGenericEditorDoc* document() const;
    void OnInitialUpdate() override;
    // The caret's colour, width and blink period and the selection's fill to the line end, from
    // the settings; the options dialog applies them to every open view.
    void ApplyCaretSettings();
    // The language's text styles from the settings again (the options dialog's syntax page).
    void ApplyTextStyles();
    // The language's keyword lists from the settings again, and the text coloured anew.
    void ReloadKeywords();
    void OnIdle() override;
    // The text was read from the file again: what follows the text (marks, outline, the
    // file's error state) follows the new one at once. The language views add to it.
    virtual void OnTextReloaded() {}
    // Lights the tag at the caret from the page's parse; false (and pending) while that
    // parse is older than the text.
    bool MatchTagAtCaret(long caret);
    // Asks the idle step to select the caret's code unit in the class view.
    void RequestOutlineSync();
    uint32_t outlineSyncTick() const { return m_outlineSyncTick; }
    // The idle step's part that selects the caret's code unit in the class view when asked.
    void SyncOutlineWithCaret();
    // Set on every key the view passes on; cleared by the idle step once typing pauses.
    bool keyPressed() const { return m_keyPressed; }
    // By the current lexer: Java and JavaScript 1 and 3, JSP 42 and 44.
    CommentStyles GetCommentStyles() const override;
    // The comment commands of the language views; plain text has none.
    virtual void Comment() {}
    virtual void Uncomment() {}
    // Typing one of these re-indents the line like the one above (with auto-indent on).
    virtual const char* GetReindentTriggers() const { return "\n"; }
    virtual void OnCharAdded(int ch);

    // --- markers and margin clicks ---
    // The margin click: symbol margin (Ctrl: bookmark, plain: breakpoint), fold margin.
    void OnMarginClick(int position, int modifiers, int margin);
    void OnToggleBookmark() override;
    // Refused for documents without a project file node and for loose external files.
    bool ToggleBookmarkAt(int line, ADMBOOKMARK* record) override;
    bool CanToggleBookmark() const;
    // Breakpoints need a project file and a Java-family view.
    bool TakesBreakpoints() const;
    void OnToggleBreakpoint();
    // The workspace's bookmarks of the file that no view shows get their markers here.
    void ReattachBookmarks();
    int lastChangePosition() const { return m_lastChangePosition; }
    EditorHost& host() const { return m_host; }

    // --- commands, menus and snippets ---
    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;
    void OnEditCut();
    void OnEditCopy();
    void OnGotoLine();
    // The context menu at a point of the viewport (a negative x: at the caret).
    std::unique_ptr<QMenu> BuildContextMenu(QPoint point);
    // The current language's snippets: "(Not Available)" without any, else at most 30.
    void FillSnippetMenu(QMenu* menu);
    void InsertSnippet(int index);
    void OnSnippetSuggestion();
    void OnSnippetCompletion();
    // Comment helpers of the language views.
    bool AllLinesIndented(int firstLine, int lastLine);
    void InsertLineComment(int line, bool atIndentation);
    bool RemoveLineComment(int line);

    // The bookmarks and breakpoints whose markers stand on a line (0-based).
    struct LineMarks
    {
        std::vector<ADMBOOKMARK*> bookmarks;
        std::vector<ADMBREAKPOINT*> breakpoints;
        bool empty() const { return bookmarks.empty() && breakpoints.empty(); }
    };
    LineMarks MarksOnLine(int line);
    // Their markers go to another line, as when a change moved their text there; the records
    // still shown follow their markers as after typing.
    void MoveMarks(const LineMarks& marks, int line);

protected:
    // Marker pictures, the margin click, and the stored bookmarks of the file.
    void SetUpMarkers();
    // Bookmarks take the lines of their markers again after lines came or went.
    void FollowBookmarks();
    void OnModified(int position, int type, int length, int linesAdded, int line) override;
    void OnWholeTextEdited() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The language view's entries of the text and margin menus.
    virtual void AddContextMenuItems(QMenu* menu, QMenu* snippetMenu) { (void)menu, (void)snippetMenu; }
    virtual void AddMarginMenuItems(QMenu* menu) { (void)menu; }
    void OnSnippetChosen(int startPosition);
    void keyPressEvent(QKeyEvent* event) override;
    // A key of the main window's key table reaches the view only when its command did not
    // run from the window (disabled then): it is taken here, never typed into the text.
    bool PreTranslateKey(QKeyEvent* event) override;
    // Keys of the component that would hide the main window's shortcuts are cleared or made
    // to do nothing.
    void SetUpKeys();
    // False when the first 4096 characters hold a single-byte character that is no text
    // (neither tab, line end nor printable ASCII).
    bool StartsWithText();
    // The language's colours and fonts from the settings' text styles (all styles were
    // cleared just before), then its keyword lists.
    virtual void SetupStyles();
    virtual void SetupKeywords();

    int m_lexerId = 1;
    int m_styleKind = 0;

private:
    // A caret move found the page's parse older than the text: the idle step lights the tag
    // once the parse has caught up.
    bool m_tagMatchPending = false;
    int m_lastChangePosition = -1;
    // The first line an undo or redo of several steps changed, and whether a later step of it
    // changed another line.
    int m_undoStepsLine = -1;
    bool m_undoStepsLines = false;
    uint32_t m_outlineSyncTick = 0;
    int m_lastOutlineCaret = -1;
    bool m_keyPressed = false;
    qint64 m_lastKeyTick = 0;
    bool m_parserLockHeld = false;
    bool m_marginClickConnected = false;
    EditorHost& m_host;
};
