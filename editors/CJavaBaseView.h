#pragma once

#include "analysis/SourceErrorLists.h"
#include "assist/CompletionHost.h"
#include "assist/EditorAutoCodeCompletion.h"
#include "editors/CGenericEditorView.h"
#include "editors/EditorSyntaxError.h"
#include "editors/RefreshRequests.h"
#include "foundation/ThreadsMonitor.h"
#include "platform/RecursiveTimedMutex.h"

#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CJavaBaseDoc;
class ColumnCursor;
class QEvent;

// The base of the views on parsed source code: the completion engine and its request block,
// list, tip, refresh and error-mark tasks on short worker threads counted by the view's
// monitor, the idle step that shows their results, the document's error marks and tips.
class CJavaBaseView : public CGenericEditorView, public CompletionHost
{
    Q_OBJECT
public:
    // The request block the view and the engine's workers share.
    struct Requests : EditorAutoCodeCompletion::RequestBlock
    {
        int tipShowPosition = -1;
        int tipAnchor = -1;
        int listAnchor = -1;
        int wordStart = -1;
    };

    explicit CJavaBaseView(CJavaBaseDoc* document, QWidget* parent = nullptr);
    ~CJavaBaseView() override;

    CJavaBaseDoc* javaDocument() const;
    EditorAutoCodeCompletion& engine() { return *m_engine; }
    Requests& requests() { return m_requests; }
    ThreadsMonitor& threadsMonitor() { return m_monThreads; }
    const EditorErrorList* errorList() const;

    void OnInitialUpdate() override;
    void OnIdle() override;
    // A reloaded text is checked at once (no typing pause to wait for).
    void OnTextReloaded() override;
    // Stops the tasks and waits (serving their sends) until each has left; idempotent.
    void OnDestroy();

    // --- virtual operations of the language views ---
    virtual int FindCompletionAnchor(int position) { (void)position; return 0; }
    virtual void FoldAllOfKinds(bool collapse, int kinds, bool nested) { (void)collapse, (void)kinds, (void)nested; }
    virtual bool IsCodeStyle(int style) const { (void)style; return false; }
    virtual bool IsStopStyle(int style) const { (void)style; return false; }
    virtual void ShowMemberListNow() {}
    virtual void ShowParameterTipNow();
    virtual void GotoDefinition(int position) { (void)position; }
    virtual bool IsCommentAt(int position);

    // --- indentation and comments ---
    void ReindentLinesLikePrevious(int firstLine, int lastLine, bool direct) override;
    const char* GetReindentTriggers() const override { return "\n}"; }
    void Comment() override;
    void Uncomment() override;

    // Go to the declaration at a position (-1: the caret); a position just after an
    // identifier of the given style still counts.
    void GoToDefinitionAt(int position, int style);
    // The dotted name around a position (a[i].b gives a.b's text as written).
    QString GetQualifiedWordAt(int position);
    // Go to the declaration of the JavaScript name at a position (-1: the caret): in this
    // document, or in the file of the unit that declares it, with the name selected.
    void GoToJavaScriptDefinition(int position);

    // The commands every view on parsed code answers: go to definition, the member list and
    // the parameter tip.
    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;

    // --- error marks ---
    // Asks for a refresh of the parse and the checks, whose result rebuilds the error list and
    // renews the marks; the idle step starts the task that serves it.
    void RequestRefresh();
    void RebuildErrorList();
    void MarkDeferredErrors();
    void ToggleFoldAt(int line, bool expandOnly, bool collapseOnly) override;
    void FillErrorIndicator(int position, int length);
    void ClearErrorIndicators();
    // The error message under a position; empty when none.
    QString errorMessageAt(int position) const;
    int deferredLine() const { return m_deferredLine; }
    // The message of the error tip a rest of the mouse at a position shows; empty when none.
    QString errorTipAt(int position) const;
    // Dwell: the error tip (the language views add theirs first, but not over an error mark,
    // where the mark's message is what the user asks for).
    virtual void OnDwellStart(int position);
    virtual void OnDwellEnd();
    // A click on hotspot text (modifiers as the component reports them: 2 is Ctrl).
    virtual void OnHotSpotClick(int position, int modifiers) { (void)position, (void)modifiers; }

    // --- CompletionHost ---
    SourceFileInfo* sourceFile() override;
    int64_t parseStamp() const override;
    int64_t lastEditTick() const override;
    void reparse(bool directCall) override;
    int codePage(bool directCall) override;
    int positionOf(int line, int column, bool directCall) override;
    int lineOf(int position, bool directCall) override;
    int columnOf(int position, bool directCall) override;
    int charAt(int position, bool directCall) override;
    int braceMatch(int position, bool directCall) override;
    int styleOf(int position, bool directCall) override;
    ViewKind viewKind() const override { return ViewKind::Java; }
    int importHeaderEnd() const override { return 0; }
    // The view closes, or the document's node is leaving while a task holds it.
    bool isStopping() const override;

    // Task bodies (run on the workers; public for the tests that drive one directly).
    void ListTask();
    void HoverTipTask();
    void RefreshTask();
    void ErrorMarkTask();
    // The handler of the error-mark task's slice request: 1 asks to be called again.
    qintptr OnMarkErrorsSlice(void* batch);
    // Where a refresh task calls the test hook: after its check, and after it decided whether
    // the check is complete, before that counts. Tests order a task against the user-interface
    // thread there; set while no task runs.
    enum class RefreshStage { Checked, Decided };
    void setRefreshStageHook(std::function<void(RefreshStage)> hook) { m_refreshStageHook = std::move(hook); }

    // --- list and tip triggers ---
    void TriggerMemberList(bool atCaret, bool isJavaScript);
    // A list the engine made at once (markup lists): the next idle step shows it.
    void ListMadeNow();
    void TriggerParameterTip(bool forced, char character, bool isJavaScript);
    void ShowParameterTip(int argumentOffset, bool pickByArgumentCount);
    // The overload tip numbered currentOverload; empty without overloads.
    std::string CurrentOverloadTip();
    void PreviousOverload();
    void NextOverload();
    int StepBackToCodeCharacter(int position, int stringStyle);
    // The highlighted part of the shown parameter tip (start, end); -1 when none.
    std::pair<int, int> tipHighlight() const { return m_tipHighlight; }
    QByteArray shownTipText() const { return m_shownTip; }
    // An item of the shown list was chosen with the character ch (0 double click, 9 Tab,
    // 10 Enter); handled keeps a typed fill-up character out.
    void OnAutoCSelection(int start, int ch, int* handled);
    // Whether the tags of the page around `position` are written in upper case.
    bool tagsNearCaretAreUpperCase(int position);
    // The caret or the selection changed (the edit component's notification).
    void OnUpdateUI();

    bool callTipShown() const { return m_callTipShown; }
signals:
    // The error list was rebuilt (the overview ruler repaints).
    void errorListChanged();

public:
    void ShowCallTip(int position, const QByteArray& text);
    void CancelCallTip();

protected:
    void OnModified(int position, int type, int length, int linesAdded, int line) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool overloadTipShown() const;
    // Starts a task when the monitor admits a thread; false otherwise.
    bool startTask(void (CJavaBaseView::*task)());
    bool boundToProjectFile() const;
    // After a change of the document: whether the typed triggers look at it (completion on,
    // text inserted or deleted by the user in a file of a project). Any insertion or deletion
    // drops the list request; one the triggers do not look at also closes a shown list.
    bool ChangeArmsTriggers(int type);
    // The document's file node is a loose file outside every project.
    bool isLooseFile() const;
    int styleAt(int position) { return int(SendMessage(SCI_GETSTYLEAT, position)); }
    // The lexer's style at a position without the indicator bits.
    int lexStyleAt(int position) { return styleAt(position) & m_styleMask; }
    // The lexer's style bits: 5 for the C-like lexers, 8 for the hypertext lexer.
    int m_styleMask = 0x1F;
    // Where an error is drawn: its position, length and (for an error at the end of the text)
    // the offsets of the drawn place from the token's.
    struct Placement
    {
        int position = 0;
        int length = 1;
        int lineOffset = 0;
        int columnOffset = 0;
    };
    // The cursor, when given, finds the errors of one pass along their lines (the text must
    // not change during that pass).
    Placement placeError(const antlr::RefToken& token, int textLength, bool endOfFileCorrection, ColumnCursor* cursor = nullptr);
    bool isDroppedToken(const antlr::RefToken& token) const;

    Requests m_requests;
    bool m_completionOn = true;
    bool m_errorCheckOn = true;
    bool m_initialStylingPending = true;
    bool m_dwellEnded = true;

private:
    struct ErrorMarkBatch;
    bool parseIsStale() const;
    // Starts a refresh task (when the document's file belongs to a project).
    void startRefreshTask();
    // Takes a task mutex; false when the view stops first.
    bool lockUnlessStopping(RecursiveTimedMutex& mutex) const;
    // Takes change record 3 with the rebuilt errors into the batch the next marking takes;
    // under the parser lock and the model lock.
    void handOverErrorMarks(CGenericEditorDoc& document, const SourceErrorList& errors, int caretLine);
    void markErrorNow(const SourceError& error);
    // The engine keeps a pending list request and drops newer ones; the view remembers the
    // newest, so a list computed for an older place is never shown for it.
    struct ListRequest
    {
        int line = -1;
        int column = -1;
        bool javaScript = false;
        bool identifierOnly = false;
        bool afterDot = false;
        int indexDepth = -1;
    };
    void requestListAt(const ListRequest& request);
    bool listIsForNewestRequest() const;
    ListRequest m_newestListRequest;

    qint64 m_lastIdleCheck = 0;
    // The model's count of declared-class changes at the last look (none before the first).
    std::optional<uint32_t> m_seenClassesGeneration;
    int m_deferredLine = -1;
    SourceErrorList m_deferredErrors;
    // The line the user is typing on (0-based): the last edit's line, until the caret leaves
    // it or the text is saved; -1 when none. Only its error marks are held back.
    int m_typingLine = -1;
    bool isTypingOn(int line) const;
    // A pause in the typing ends it too: the held-back marks of the line are drawn then,
    // with the caret still on it.
    static constexpr int TypingPauseMs = 1500;
    QTimer m_typingPause;
    qint64 m_lastTypingTick = 0;
    void OnTypingPause();
    std::unique_ptr<EditorAutoCodeCompletion> m_engine;
    // The refresh requests and their hand-over; mirrored in m_requests.refreshState.
    RefreshRequests m_refresh{ m_requests.refreshState };
    std::function<void(RefreshStage)> m_refreshStageHook;
    // The errors and region the last rebuild handed to the marking, until a task takes them
    // (under the model lock, like the records it holds); the marking tasks run one at a time.
    std::unique_ptr<ErrorMarkBatch> m_handedOver;
    RecursiveTimedMutex m_markMutex;
    ThreadsMonitor m_monThreads;
    std::atomic<bool> m_stopFlag{false};
    bool m_destroyed = false;
    bool m_callTipShown = false;
    int m_lastUiCaret = -1;
    std::pair<int, int> m_tipHighlight{ -1, -1 };
    QByteArray m_shownTip;
};
