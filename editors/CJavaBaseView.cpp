/*
 * Keeps a source editor's error list, underlines, completion list and call tips in step with its
 * text, sharing the work between the UI thread and detached tasks. The idle step shows lists and
 * tips whose request state has become ready, and at intervals decides whether the text needs a
 * refresh. The refresh task updates and checks the model, an idle step then rebuilds the error
 * list, and a mark task sends the new errors back to the UI thread in short slices. Each task is
 * counted in m_monThreads from before its thread starts, so OnDestroy can end them all before the
 * view goes.
 */
#include "editors/CJavaBaseView.h"

#include "analysis/IncToken.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/PackageOwner.h"
#include "codemodel/SymbolsLockState.h"
#include "editors/CJavaBaseDoc.h"
#include "editors/CLikeIndenter.h"
#include "editors/CallTipText.h"
#include "editors/ColumnCursor.h"
#include "editors/EditorHost.h"
#include "editors/EditorLocks.h"
#include "editors/JavaListImages.h"
#include "foundation/ThreadStart.h"
#include "platform/MessageEvent.h"
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "platform/ThreadPriority.h"
#include "platform/TickClock.h"
#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"
#include "assist/MarkupCompletionLists.h"
#include "assist/NavigationHost.h"
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace {
// The re-check looks for a stale parse at most this often, and only after typing paused.
constexpr qint64 RecheckIntervalMs = 3000;
// Serves twice: the idle re-check waits this long after the last edit, and OnTypingPause uses it
// to decide that a line is no longer being typed on.
constexpr qint64 TypingPauseMs = 1000;
// The UI thread marks errors in slices of about this length.
constexpr qint64 MarkSliceMs = 100;
// Scintilla fills and clears whichever indicator is current, so every fill or clear here selects
// this one first.
constexpr int ErrorIndicator = 9;
// The notification code of a chosen completion item (user lists have their own).
constexpr int AutoCSelectionCode = 2022;

// Serialises the refresh tasks of every view.
RecursiveTimedMutex& refreshMutex()
{
    // One mutex for the process, built on first use. A view whose refresh has to wait does so in
    // lockUnlessStopping, never in a plain lock.
    static RecursiveTimedMutex mutex;
    return mutex;
}

bool isWordByte(int c)
{
    // Bytes from 0x80 up count as word bytes, so a name with multi-byte UTF-8 letters is not cut
    // in two. The test needs values of 0 to 255, which charAt delivers; its 0 for a place outside
    // the text is no word byte.
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}
} // namespace

// The error records keep tokens of the editor's own token list, whose reference counts are
// not atomic: the parse, the checks and the UI thread copy and drop them under the code
// model's write lock, and so does every other holder of a copy, on whichever thread it ends.
static void releaseUnderModelLock(SourceErrorList& errors)
{
    // An empty list holds no tokens, so the common case costs no wait for the lock.
    if (errors.empty())
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    errors.clear();
}

// What the rebuild hands to the error-mark task and the task to each slice of marking on the
// UI thread: the errors of one completed check and the region changed up to that check, taken
// together. The records go under the model lock wherever the batch ends.
struct CJavaBaseView::ErrorMarkBatch
{
    ErrorMarkBatch() = default;
    // Copying is ruled out because a copy would touch the tokens' reference counts wherever it
    // happened to be made.
    ErrorMarkBatch(const ErrorMarkBatch&) = delete;
    ErrorMarkBatch& operator=(const ErrorMarkBatch&) = delete;
    ~ErrorMarkBatch() { releaseUnderModelLock(errors); }

    int firstLine = 1; // 1-based region to re-mark
    // Whole stands for the entire text: ErrorMarkTask then clears every mark instead of a range of
    // lines.
    int lastLine = ChangeRange::Whole;
    // Set to -1 when nobody is typing; no line equals that, so no error is passed over for it.
    int caretLine = 0; // 0-based
    int textLength = 0;
    SourceErrorList errors;
    // Index of the next error to look at. It outlives a slice, so the following slice goes on
    // where the last one stopped.
    size_t next = 0;
};

// The engine gets a pointer to m_requests, so the view and the engine work on the same request
// states and anchors.
CJavaBaseView::CJavaBaseView(CJavaBaseDoc* document, QWidget* parent)
    : CGenericEditorView(document, parent), m_engine(std::make_unique<EditorAutoCodeCompletion>(&m_requests, this))
{
    m_lexerId = 3;
    m_styleKind = 0;
    m_engine->setNavigationHost(host().navigationHost());
    m_typingPause.setSingleShot(true);
    connect(&m_typingPause, &QTimer::timeout, this, [this] { OnTypingPause(); });
    connect(this, &QsciScintillaBase::SCN_DWELLSTART, this, [this](int position, int, int) { OnDwellStart(position); });
    connect(this, &QsciScintillaBase::SCN_DWELLEND, this, [this](int, int, int) { OnDwellEnd(); });
    connect(this, &QsciScintillaBase::SCN_HOTSPOTCLICK, this, [this](int position, int modifiers) { OnHotSpotClick(position, modifiers); });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { OnUpdateUI(); });
    // Scintilla reports 1 for a click on the tip's up arrow, 2 for the down arrow and 0 for
    // anywhere else, which is ignored.
    connect(this, &QsciScintillaBase::SCN_CALLTIPCLICK, this, [this](int direction) {
        if (direction == 1)
            PreviousOverload();
        else if (direction == 2)
            NextOverload();
    });
    connect(this, &CScintillaCtrl::listSelection, this, [this](int code, const char*, int position, int ch, int, int* handled) {
        if (code == AutoCSelectionCode)
            OnAutoCSelection(position, ch, handled);
    });
}

CJavaBaseView::~CJavaBaseView()
{
    // Covers a view that is deleted without an earlier OnDestroy; after one, the m_destroyed flag
    // makes this call do nothing.
    OnDestroy();
}

void CJavaBaseView::OnDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    // Set before the wait below, because a running semantic check watches this flag and not
    // m_monThreads. In the other order, closing would last until the check had gone through the
    // whole file.
    m_stopFlag = true;
    m_monThreads.stopThreading(true);
    m_deferredLine = -1;
    // Error records are dropped only after the tasks have been stopped, so no task can still be
    // handing any over or taking them.
    releaseUnderModelLock(m_deferredErrors);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The batch's destructor takes the same write lock again while it is held here, so the lock
    // has to be re-entrant on one thread.
    m_handedOver.reset();
}

CJavaBaseDoc* CJavaBaseView::javaDocument() const
{
    // Null both without a document and with one of another class; callers have to test it.
    return qobject_cast<CJavaBaseDoc*>(document());
}

const EditorErrorList* CJavaBaseView::errorList() const
{
    CJavaBaseDoc* d = javaDocument();
    return d ? &d->errorList() : nullptr;
}

bool CJavaBaseView::boundToProjectFile() const
{
    CGenericEditorDoc* d = document();
    AdmFile* node = d ? d->GetAdmFile() : nullptr;
    return node && node->getProject();
}

// True when the view closes or when the node is being taken away. Loops that hold the node must
// ask this and not only m_monThreads, or the node's removal would wait for them to run to their
// end.
bool CJavaBaseView::isStopping() const
{
    if (m_monThreads.isStopping())
        return true;
    CGenericEditorDoc* d = document();
    return d && d->nodeLeavingFlag()->load();
}

// A document without a node counts as loose too, so the idle step does no completion or checking
// for it.
bool CJavaBaseView::isLooseFile() const
{
    CGenericEditorDoc* d = document();
    AdmFile* node = d ? d->GetAdmFile() : nullptr;
    return !node || node->getKind() == AdmFile::Outside;
}

// Equal ticks mean the parse has seen the newest edit. Without a document nothing is stale.
bool CJavaBaseView::parseIsStale() const
{
    CGenericEditorDoc* d = document();
    return d && d->GetParsedTextTick() < d->lastEditTick();
}

void CJavaBaseView::OnInitialUpdate()
{
    CGenericEditorView::OnInitialUpdate();
    SendMessage(SCI_CLEARREGISTEREDIMAGES);
    // Image numbers start at 1 and are the ones the list items refer to.
    for (int image = 1; image <= JavaListImages::Count; ++image)
        SendMessage(SCI_REGISTERIMAGE, image, JavaListImages::xpm(image));
    // Scintilla colours are written blue, green, red from the high byte down, so this highlight is
    // a red.
    SendMessage(SCI_CALLTIPSETFOREHLT, 0x0000F0);
    // Turns off Scintilla's built-in context menu.
    SendMessage(SCI_USEPOPUP, 0);
    m_requests.listState = EditorAutoCodeCompletion::RequestNone;
    m_requests.tipState = EditorAutoCodeCompletion::RequestNone;
    m_refresh.reset();
    // Zero lets the idle step make its first re-check without waiting out the interval from some
    // former look.
    m_lastIdleCheck = 0;
}

bool CJavaBaseView::startTask(void (CJavaBaseView::*task)())
{
    // Entering comes before the thread exists: a stop that arrives in between already knows of the
    // task and can wait for it. False means the view is stopping, and nothing is started.
    if (!m_monThreads.enter())
        return false;
    // A task parses and walks the file's script and model: the parse threads' stack.
    if (!startDetachedThread([this, task] {
            (this->*task)();
            m_monThreads.leave(); // the last touch of the view
        })) {
        // The thread never ran, so its share of the count is given back here. Each successful
        // enter needs exactly one leave, or the stop would wait for ever.
        m_monThreads.leave();
        return false;
    }
    return true;
}

bool CJavaBaseView::lockUnlessStopping(RecursiveTimedMutex& mutex) const
{
    // Tried in slices, so that a closing view never waits for another view's task.
    while (!mutex.tryLockFor(100))
        if (m_monThreads.isStopping())
            return false;
    // True means the caller now holds the mutex and must unlock it; after false it must not. The
    // first try comes before the stop test, so a free mutex is taken even while stopping.
    return true;
}

// ---------------------------------------------------------------- idle step

void CJavaBaseView::OnIdle()
{
    CGenericEditorView::OnIdle();
    const qint64 now = TickClock::now();
    CGenericEditorDoc* d = document();
    if (!d || isLooseFile())
        return;

    if (m_requests.listState == EditorAutoCodeCompletion::RequestReady && !listIsForNewestRequest()) {
        // Typed on while the list was computed: ask again for where the caret went.
        m_requests.listState = EditorAutoCodeCompletion::RequestNone;
        // The older list is never shown: its state was cleared above, and the new request becomes
        // visible in a later idle step.
        requestListAt(m_newestListRequest);
        startTask(&CJavaBaseView::ListTask);
    }
    if (m_requests.listState == EditorAutoCodeCompletion::RequestReady) {
        const std::string list = m_engine->getListText();
        // Items are separated by a line feed, so they may contain spaces. OnAutoCSelection tells
        // other lists from these by their separator.
        SendMessage(SCI_AUTOCSETSEPARATOR, 10);
        int oldSeparator = -1;
        if (!list.empty()) {
            // The character between an item and its image number is changed only for this list and
            // put back after it is shown, so that other lists keep theirs.
            oldSeparator = int(SendMessage(SCI_AUTOCGETTYPESEPARATOR));
            // The cast keeps a separator above 127 from becoming a negative number.
            SendMessage(SCI_AUTOCSETTYPESEPARATOR, (unsigned char)m_engine->getTypeSeparator());
        }
        SendMessage(SCI_AUTOCSETAUTOHIDE, 1);
        const int caret = int(SendMessage(SCI_GETCURRENTPOS));
        // Scintilla wants the number of characters already typed: with the word starting at 40 and
        // the caret at 43 that is 3. A caret in front of the word start gives 0, not a negative
        // length.
        SendMessage(SCI_AUTOCSHOW, std::max(0, caret - m_requests.wordStart), list.c_str());
        if (oldSeparator >= 0)
            SendMessage(SCI_AUTOCSETTYPESEPARATOR, oldSeparator);
        m_requests.listState = EditorAutoCodeCompletion::RequestNone;
    }
    if (m_requests.tipState == EditorAutoCodeCompletion::RequestReady) {
        // Cleared before the text is looked at, so a tip that cannot be shown now is dropped
        // rather than tried again in each idle step.
        m_requests.tipState = EditorAutoCodeCompletion::RequestNone;
        const std::string tip = m_engine->getTipText();
        // A hover tip gives way to an open completion list and to a parameter tip with a current
        // overload.
        if (!tip.empty() && !SendMessage(SCI_AUTOCACTIVE) && (m_engine->getOverloadCount() < 1 || m_engine->getCurrentOverload() < 1))
            ShowCallTip(m_requests.tipShowPosition, QByteArray::fromStdString(tip));
    }
    if (!m_errorCheckOn)
        return;

    // Re-check: a newer edit or parse result since the last look starts a refresh.
    if (d->view() == this && now - m_lastIdleCheck > RecheckIntervalMs && now - qint64(d->lastEditTick()) > TypingPauseMs) {
        // Reached only by the view the document names as its own, so two split views do not both
        // start refreshes for the same text.
        AdmFile* node = d->GetAdmFile();
        if (AdmJavaSource* source = node ? node->getJavaSource() : nullptr) {
            SourceFileInfo* info = &source->info();
            // The project's check left this file to its editor, or a class of the model came
            // or went since the last look (another file typed over, pasted, undone or
            // reloaded): any line may name it.
            bool wholeText = source->takeEditorCheckRequest();
            if (const PackageOwner* manager = info->packageManager) {
                const uint32_t generation = manager->sourceClassesGeneration();
                // The first look has no earlier generation to compare with: it only records the
                // number and does not count as a change.
                wholeText = wholeText || (m_seenClassesGeneration && *m_seenClassesGeneration != generation);
                m_seenClassesGeneration = generation;
            }
            // Queued before the refresh is requested, so that the task started below finds the
            // whole text to check and not just the edited lines.
            if (wholeText)
                d->AddWholeTextCheck();
            if (info->claimParseTick(d->lastEditTick()) || info->hasNewParseResult() || wholeText) {
                // The request has to exist before the task starts: RefreshTask does nothing when
                // it finds no request to begin.
                RequestRefresh();
                startRefreshTask();
            } else if (m_refresh.isUnserved()) {
                // A check ended early, or a rebuild fell short, with no task left to serve
                // what it left: nothing newer may come to start one.
                startRefreshTask();
            }
        }
        // Recorded whether or not a refresh was started, which limits the look itself to one per
        // interval.
        m_lastIdleCheck = now;
    }
    // The task only checks; the list is rebuilt here because it belongs to the UI thread and its
    // listeners.
    if (m_refresh.takeReady())
        RebuildErrorList();
    MarkDeferredErrors();
}

// A reload replaces the whole text at once, so the refresh starts without the idle step's interval
// and typing pause. Any line may have changed, hence the check of the whole text.
void CJavaBaseView::OnTextReloaded()
{
    CGenericEditorDoc* d = document();
    if (!d || d->view() != this || isLooseFile() || !m_errorCheckOn)
        return;
    d->AddWholeTextCheck();
    RequestRefresh();
    startRefreshTask();
}

void CJavaBaseView::RequestRefresh()
{
    m_refresh.request();
}

void CJavaBaseView::startRefreshTask()
{
    // Outside a project no task is started, and a request made before stays open.
    if (boundToProjectFile())
        startTask(&CJavaBaseView::RefreshTask);
}

// ---------------------------------------------------------------- tasks

void CJavaBaseView::requestListAt(const ListRequest& request)
{
    // Kept beside the engine's own copy, so the idle step can tell a list made for an older caret
    // place and ask again.
    m_newestListRequest = request;
    m_engine->requestList(request.line, request.column, request.javaScript, request.identifierOnly, request.afterDot,
                          request.indexDepth);
}

bool CJavaBaseView::listIsForNewestRequest() const
{
    // A negative line means that no request is waited for, as after ListMadeNow; whatever list is
    // ready then counts as the newest.
    return m_newestListRequest.line < 0 || m_engine->listTextIsFor(m_newestListRequest.line, m_newestListRequest.column);
}

void CJavaBaseView::ListTask()
{
    CGenericEditorDoc* d = document();
    if (!d)
        return;
    // The engine reads the node's model: the node stays until the list is made.
    const CGenericEditorDoc::NodeUse use(*d);
    // The request may have been withdrawn between the start of the thread and this point, for
    // example by a caret move; then the list is not computed at all.
    if (!use.node() || !use.node()->getProject() || m_requests.listState != EditorAutoCodeCompletion::RequestPending)
        return;
    m_engine->computeMemberList();
    if (!m_engine->getListText().empty()) {
        int pending = EditorAutoCodeCompletion::RequestPending;
        // Only a request that is still pending becomes ready. A plain store would undo a
        // cancellation made on the UI thread during the computation and open a list at a place the
        // caret has left.
        m_requests.listState.compare_exchange_strong(pending, EditorAutoCodeCompletion::RequestReady);
    }
}

void CJavaBaseView::HoverTipTask()
{
    CGenericEditorDoc* d = document();
    if (!d)
        return;
    const CGenericEditorDoc::NodeUse use(*d);
    if (!use.node() || !use.node()->getProject() || m_requests.tipState != EditorAutoCodeCompletion::RequestPending)
        return;
    m_engine->computeSymbolTip(false);
    m_requests.tipState = EditorAutoCodeCompletion::RequestReady;
}

void CJavaBaseView::RefreshTask()
{
    // The parse and the check compete with typing, so they run below the UI thread's priority.
    ThreadPriority::setCurrent(ThreadPriority::BelowNormal);
    RefreshRequests::Task task(m_refresh);
    RecursiveTimedMutex& mutex = refreshMutex();
    if (!lockUnlessStopping(mutex))
        return;
    CGenericEditorDoc* d = document();
    // The node stays while it is held here: its removal stops the check and waits.
    std::optional<CGenericEditorDoc::NodeUse> use;
    // Held in an optional because the hold can only be made for an existing document, yet must
    // last to the end of the task.
    if (d)
        use.emplace(*d);
    AdmFile* node = use ? use->node() : nullptr;
    // The newest request, taken before the parse is brought up to date: whatever made it is
    // in the text this run parses and checks.
    if (node && node->getProject() && task.begin() != 0) {
        m_engine->refreshModel();
        bool checked = false;
        if (node->getKind() != AdmFile::InGroup) {
            if (AdmJavaSource* source = node->getJavaSource()) {
                SourceFileInfo& info = source->info();
                // The result is ignored here; the check below works on whatever the parse has just
                // produced.
                info.hasNewParseResult();
                source->setFilePath(node->getPath());
                // The check ends early when either flag is set: the first by a closing view, the
                // second by the removal of the node.
                SourceFileInfo::StopFlags flags{ &m_stopFlag, d->nodeLeavingFlag() };
                checked = info.checkSemantics(flags, true);
            }
        }
        if (m_refreshStageHook)
            m_refreshStageHook(RefreshStage::Checked);
        // Lines given back by a stopped check, or changed since it began, keep the request
        // open: the next re-check starts a task for it.
        const bool complete = checked && d->HasNoPendingBlockRanges() && !m_monThreads.isStopping();
        if (m_refreshStageHook)
            m_refreshStageHook(RefreshStage::Decided);
        if (complete)
            task.complete();
    }
    // The mutex is unlocked by hand, so a return added between the successful lock and this line
    // would block the refreshes of all views.
    mutex.unlock();
}

// ---------------------------------------------------------------- error marks

bool CJavaBaseView::isDroppedToken(const antlr::RefToken& token) const
{
    // A negative index marks a token that has left the token list, whose line and column mean
    // nothing any more. A token of another class is never taken for dropped.
    const IncToken* t = asIncToken(token);
    return t && t->index() < 0;
}

CJavaBaseView::Placement CJavaBaseView::placeError(const antlr::RefToken& token, int textLength, bool endOfFileCorrection,
                                                   ColumnCursor* cursor)
{
    // Tokens count lines and columns from 1, Scintilla from 0. The cursor serves loops over many
    // errors; without one Scintilla looks up the column. The two offsets stay 0 unless the place
    // is moved at the end of the file.
    Placement p;
    const int line = token->getLine() - 1;
    const int column = token->getColumn() - 1;
    p.position = cursor ? int(cursor->position(std::max(0, line), std::max(0, column)))
                        : int(SendMessage(SCI_FINDCOLUMN, std::max(0, line), std::max(0, column)));
    // A token with empty text still gets one character, or there would be nothing to underline.
    p.length = std::max<int>(1, int(token->getText().size()));
    if (endOfFileCorrection && p.position >= textLength && textLength > 0) {
        // Reported at the end of the file: drawn from the last character that shows.
        int at = p.position;
        // With a text of 120 bytes, a one-byte token at 120 and styles 0 or 8 from 120 down to
        // 118, the walk stops at 117 with length 4. FillErrorIndicator later cuts that to the 3
        // bytes that exist.
        while (at > 0) {
            const int style = lexStyleAt(at);
            if (style != 0 && style != 8)
                break;
            --at;
            ++p.length;
        }
        p.position = at;
        p.lineOffset = int(SendMessage(SCI_LINEFROMPOSITION, at)) - line;
        p.columnOffset = int(SendMessage(SCI_GETCOLUMN, at)) - column;
    }
    return p;
}

void CJavaBaseView::FillErrorIndicator(int position, int length)
{
    // A range past the end of the text would not be drawn at all.
    length = std::min<int>(length, int(SendMessage(SCI_GETLENGTH)) - position);
    // Also catches a position at or behind the end of the text, where the shortened length is zero
    // or negative.
    if (length <= 0)
        return;
    SendMessage(SCI_SETINDICATORCURRENT, ErrorIndicator);
    SendMessage(SCI_INDICATORFILLRANGE, position, length);
}

void CJavaBaseView::ClearErrorIndicators()
{
    SendMessage(SCI_SETINDICATORCURRENT, ErrorIndicator);
    SendMessage(SCI_INDICATORCLEARRANGE, 0, SendMessage(SCI_GETLENGTH));
}

void CJavaBaseView::ErrorMarkTask()
{
    CGenericEditorDoc* d = document();
    if (!d)
        return;
    // The batch holds records of the node's model: the node stays until they are gone.
    const CGenericEditorDoc::NodeUse use(*d);
    if (!use.node() || !use.node()->getJavaSource())
        return;
    // One marking at a time: a later batch's region is cleared after an earlier one's marks.
    if (!lockUnlessStopping(m_markMutex))
        return;
    std::unique_ptr<ErrorMarkBatch> batch;
    {
        // The rebuild hands the batch over under the model lock.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        // Without the lock the batch stays in m_handedOver, and this run ends without marking.
        if (lock.isLocked())
            batch = std::move(m_handedOver);
    }
    if (batch && !m_monThreads.isStopping()) {
        if (batch->lastLine == ChangeRange::Whole) {
            ClearErrorIndicators();
        } else {
            const int from = int(SendMessage(SCI_POSITIONFROMLINE, std::max(0, batch->firstLine - 1)));
            const int to = int(SendMessage(SCI_GETLINEENDPOSITION, batch->lastLine - 1));
            SendMessage(SCI_SETINDICATORCURRENT, ErrorIndicator);
            // Text deleted since the batch was made can put the end before the start; the length
            // then becomes 0.
            SendMessage(SCI_INDICATORCLEARRANGE, from, std::max(0, to - from));
        }
        batch->textLength = int(SendMessage(SCI_GETLENGTH));
        // A node that is leaving waits for this hold: the marking gives up then.
        while (!isStopping() && MessageLayer::send(this, MessageIds::MarkErrorsSlice, 0, reinterpret_cast<qintptr>(batch.get())) == 1) {
            // A stale text waits half a second for a newer parse. Otherwise the short pause lets
            // the UI thread handle its keys and painting between two slices.
            const bool stale = CGenericEditorDoc::parsedTextTickOf(use.node()) < d->lastEditTick();
            std::this_thread::sleep_for(std::chrono::milliseconds(stale ? 500 : 20));
        }
    }
    batch.reset(); // its records go under the model lock, before the next marking may start
    m_markMutex.unlock();
}

bool CJavaBaseView::event(QEvent* e)
{
    if (MessageEvent* message = MessageEvent::from(e)) {
        if (message->message() == MessageIds::MarkErrorsSlice) {
            // The sender waits for this result, so the batch behind the pointer stays alive during
            // the slice and remains the task's property.
            message->setResult(OnMarkErrorsSlice(reinterpret_cast<void*>(message->lParam())));
            return true;
        }
    }
    return CGenericEditorView::event(e);
}

// Answers 1 to be called again and 0 when the batch is finished or given up; ErrorMarkTask loops
// on exactly the value 1.
qintptr CJavaBaseView::OnMarkErrorsSlice(void* data)
{
    auto* batch = static_cast<ErrorMarkBatch*>(data);
    CGenericEditorDoc* d = document();
    // Without its node the document has no model whose errors the batch could still place.
    if (!batch || !d || !d->GetSourceFileInfo())
        return 0;
    // Taken before the model lock, the same order as in RebuildErrorList and MarkDeferredErrors.
    // Two threads taking them in opposite orders could block each other.
    ParserLockOwner parserLock;
    // Old tokens cannot be placed in newer text. With a token stream a later parse can bring them
    // up to date, so the slice asks to be tried again; without one, or when closing, the batch is
    // given up.
    if (parseIsStale() || m_monThreads.isStopping())
        return d->tokenStream() && !m_monThreads.isStopping() ? 1 : 0;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return 0;
    QElapsedTimer slice;
    slice.start();
    const bool modified = d->isModified();
    ColumnCursor cursor(*this);
    while (batch->next < batch->errors.size() && !m_monThreads.isStopping()) {
        // The index moves on before any test, so an error that is passed over is not met again in
        // the next slice.
        const SourceError& error = batch->errors[batch->next++];
        // Errors that start below the region are left out at once. Those above it are judged only
        // after placing, because a long token may reach into the region.
        if (!error.token || isDroppedToken(error.token) || error.token->getLine() > batch->lastLine)
            continue;
        const Placement p = placeError(error.token, batch->textLength, true, &cursor);
        const int line = int(SendMessage(SCI_LINEFROMPOSITION, p.position));
        const int lastCharLine = int(SendMessage(SCI_LINEFROMPOSITION, p.position + p.length - 1)) + 1;
        // In changed text the line being typed on is left to MarkDeferredErrors. Lines hidden in a
        // fold are left to ToggleFoldAt, which marks them when the block is opened.
        if (lastCharLine >= batch->firstLine && (line != batch->caretLine || !modified) && SendMessage(SCI_GETLINEVISIBLE, line))
            FillErrorIndicator(p.position, p.length);
        // Tested after an error has been handled, so a slice makes progress even when a single
        // error takes longer than the limit.
        if (slice.elapsed() > MarkSliceMs)
            return batch->next < batch->errors.size() ? 1 : 0;
    }
    return 0;
}

void CJavaBaseView::RebuildErrorList()
{
    CJavaBaseDoc* d = javaDocument();
    if (!d)
        return;
    d->clearErrorList();
    EditorErrorList& list = d->errorList();
    AdmFile* node = d->GetAdmFile();
    SourceFileInfo* info = d->GetSourceFileInfo();
    if (node && node->getKind() != AdmFile::InGroup && info) {
        {
            // Both locks cover only this inner block: the mark task and the listeners of the
            // signal below start after they are released.
            ParserLockOwner parserLock;
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            const int caretLine = GetCurrentLine();
            const int textLength = int(SendMessage(SCI_GETLENGTH));
            const bool typing = isTypingOn(caretLine);
            // Declared after the lock and therefore destroyed before it, so this copy also drops
            // its tokens while the lock is held.
            const SourceErrorList errors = info->getErrorLists().combined();
            bool whole = true;
            ColumnCursor cursor(*this);
            for (const SourceError& error : errors) {
                if (m_monThreads.isStopping() || parseIsStale()) {
                    // The list now holds only the errors up to here. Nothing is handed to the
                    // marking, and a follow-up check is requested instead.
                    whole = false;
                    break;
                }
                if (!error.token || isDroppedToken(error.token))
                    continue;
                const Placement p = placeError(error.token, textLength, true, &cursor);
                // An error on the line being typed on still enters the list below; only its
                // underline waits. The batch is given the same caret line, so the slices do not
                // draw it either.
                if (typing && int(SendMessage(SCI_LINEFROMPOSITION, p.position)) == caretLine) {
                    m_deferredLine = caretLine;
                    m_deferredErrors.push_back(error);
                }
                list.push_back(std::make_unique<EditorSyntaxError>(error.token, error.message, p.lineOffset, p.columnOffset));
            }
            // The marking gets these errors and the region changed up to now, taken together
            // here where no edit can come between them. Errors of a parse that the text has
            // left behind, or of a walk whose check has not merged yet, are not handed over:
            // the region waits for the check that follows, whose rebuild hands it over. The
            // rebuild asks for that check itself, since nothing newer need come to start one.
            if (boundToProjectFile() && !m_monThreads.isStopping()) {
                if (whole && !parseIsStale() && info->getErrorLists().isSettled())
                    handOverErrorMarks(*d, errors, typing ? caretLine : -1);
                else
                    m_refresh.requestFollowUp();
            }
        }
        // If nothing was handed over, the task finds no batch and ends without touching any mark.
        if (boundToProjectFile())
            startTask(&CJavaBaseView::ErrorMarkTask);
        emit errorListChanged();
        // Runs after the list is complete, so the files bound to the document report the new state
        // and not the former one.
        for (AdmFile* bound : d->boundFiles())
            bound->postErrorState();
    }
}

// The caller holds the model's write lock: the copy of the errors and the end of an older batch
// both touch token counts.
void CJavaBaseView::handOverErrorMarks(CGenericEditorDoc& d, const SourceErrorList& errors, int caretLine)
{
    const CGenericEditorDoc::TakenLines region = d.TakeChangedRange(3);
    // No changed lines, nothing to mark; a batch still waiting from an earlier rebuild is left as
    // it is.
    if (region.last == -1)
        return;
    auto batch = std::make_unique<ErrorMarkBatch>();
    batch->firstLine = region.first < 1 ? 1 : region.first;
    batch->lastLine = region.last;
    batch->caretLine = caretLine;
    batch->errors = errors;
    if (m_handedOver) {
        // Not marked yet: its region joins the new one, whose errors are newer.
        batch->firstLine = std::min(batch->firstLine, m_handedOver->firstLine);
        batch->lastLine = std::max(batch->lastLine, m_handedOver->lastLine);
    }
    m_handedOver = std::move(batch);
}

// Expects an existing token that has not been dropped, and a caller holding the model lock.
// Nothing is drawn in a folded line.
void CJavaBaseView::markErrorNow(const SourceError& error)
{
    const Placement p = placeError(error.token, int(SendMessage(SCI_GETLENGTH)), false);
    if (SendMessage(SCI_GETLINEVISIBLE, SendMessage(SCI_LINEFROMPOSITION, p.position)))
        FillErrorIndicator(p.position, p.length);
}

bool CJavaBaseView::isTypingOn(int line) const
{
    const CGenericEditorDoc* d = document();
    // The test for a negative line matters because -1 stands for no line in m_typingLine as well,
    // and the two would otherwise match. Saving clears the modified state and so ends the typing
    // at once.
    return line >= 0 && line == m_typingLine && d && d->isModified();
}

void CJavaBaseView::MarkDeferredErrors()
{
    // The caret left the line, or the text was saved: the user no longer types there.
    if (m_typingLine >= 0 && !isTypingOn(GetCurrentLine()))
        m_typingLine = -1;
    if (m_requests.refreshState != EditorAutoCodeCompletion::RequestNone || isLooseFile() || m_deferredLine == -1
        || isTypingOn(m_deferredLine))
        return;
    ParserLockOwner parserLock;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // A parse may have dropped some of these tokens since they were held back, so they are tested
    // again before they are placed.
    for (const SourceError& error : m_deferredErrors)
        if (!isDroppedToken(error.token))
            markErrorNow(error);
    m_deferredErrors.clear();
    m_deferredLine = -1;
}

void CJavaBaseView::OnTypingPause()
{
    if (m_destroyed)
        return;
    // Measured on the clock that stamped the edit, not trusted to the timer alone: 700 ms after
    // the last edit, the timer is started again for the remaining 300.
    const qint64 left = TypingPauseMs - (TickClock::now() - m_lastTypingTick);
    if (left > 0) {
        m_typingPause.start(int(left));
        return;
    }
    m_typingLine = -1;
    MarkDeferredErrors();
}

void CJavaBaseView::OnModified(int position, int type, int length, int linesAdded, int line)
{
    // These notices come before the text changes, while m_deferredLine still numbers the right
    // line. After the edit, lines added or removed above it would have shifted it.
    if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) {
        // The held-back marks go, but not for good: their line is marked again with the
        // region of the next marking, wherever this edit is.
        if (m_deferredLine >= 0)
            if (CGenericEditorDoc* d = document())
                d->AddErrorMarkRange(int(SendMessage(SCI_POSITIONFROMLINE, m_deferredLine)), int(SendMessage(SCI_GETLINEENDPOSITION, m_deferredLine)));
        m_deferredLine = -1;
        releaseUnderModelLock(m_deferredErrors);
    }
    // Counts every change of text, not only keys. Each one starts the pause anew, so the held-back
    // marks appear only after a full second without edits.
    if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) {
        m_typingLine = int(SendMessage(SCI_LINEFROMPOSITION, position));
        m_lastTypingTick = TickClock::now();
        m_typingPause.start(TypingPauseMs);
    }
    CGenericEditorView::OnModified(position, type, length, linesAdded, line);
}

void CJavaBaseView::ToggleFoldAt(int line, bool expandOnly, bool collapseOnly)
{
    // The two wishes contradict each other, so nothing is folded or opened.
    if (expandOnly && collapseOnly)
        return;
    if (line < 0)
        line = GetCurrentLine();
    // Inside a block the line is replaced by the header that owns it; a line in no block is left
    // alone.
    if (!(SendMessage(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG)) {
        line = int(SendMessage(SCI_GETFOLDPARENT, line));
        if (line < 0)
            return;
    }
    CGenericEditorView::ToggleFoldAt(line, expandOnly, collapseOnly);

    // The marks inside the block follow what is shown.
    const int lastChild = int(SendMessage(SCI_GETLASTCHILD, line, -1));
    const int from = int(SendMessage(SCI_POSITIONFROMLINE, line));
    const int to = int(SendMessage(SCI_GETLINEENDPOSITION, lastChild));
    SendMessage(SCI_SETINDICATORCURRENT, ErrorIndicator);
    SendMessage(SCI_INDICATORCLEARRANGE, from, std::max(0, to - from));
    SourceFileInfo* info = sourceFile();
    if (!info)
        return;
    // Read after the base class has done the folding, so this is the new state.
    const bool nowExpanded = SendMessage(SCI_GETFOLDEXPANDED, line) != 0;
    const int labelPosition = int(SendMessage(EditMsg::SCI_GETLABELPOS, line));
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    const SourceErrorList errors = info->getErrorLists().combined();
    ColumnCursor cursor(*this);
    for (const SourceError& error : errors) {
        if (m_monThreads.isStopping())
            break;
        if (!error.token || isDroppedToken(error.token))
            continue;
        const int errorLine = error.token->getLine();
        if (errorLine < line + 1 || errorLine > lastChild + 1)
            continue;
        const Placement p = placeError(error.token, int(SendMessage(SCI_GETLENGTH)), false, &cursor);
        // In a folded block only the header's text before the label is still seen, so only errors
        // there are drawn again. A negative label position means there is no label, and the whole
        // header line counts.
        const bool beforeLabel = errorLine == line + 1 && (labelPosition < 0 || p.position < labelPosition);
        if (beforeLabel || nowExpanded)
            FillErrorIndicator(p.position, p.length);
    }
}

QString CJavaBaseView::errorMessageAt(int position) const
{
    const EditorErrorList* list = errorList();
    if (!list || position <= 0)
        return {};
    // Sending a message is not const even when it only asks for a position, hence the cast.
    auto* self = const_cast<CJavaBaseView*>(this);
    const int line = int(self->SendMessage(SCI_LINEFROMPOSITION, position));
    const int column = int(self->SendMessage(SCI_GETCOLUMN, position));
    // The tokens' places change under the model lock when a parse re-lexes the text.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The first entry that covers the place wins when several errors overlap. Entries are asked
    // for line and column, so an error without an underline is found too.
    for (const auto& error : *list)
        if (error->covers(line, column))
            return QString::fromStdString(error->getMessage());
    return {};
}

QString CJavaBaseView::errorTipAt(int position) const
{
    if (position < 0 || !m_errorCheckOn || !document())
        return {};
    auto* self = const_cast<CJavaBaseView*>(this);
    int lookup = position;
    // A place just behind an underlined character counts as on it: for position 50 with a mark on
    // 49 but none needed on 50, the lookup uses 49.
    if (position > 0 && self->SendMessage(SCI_INDICATORVALUEAT, ErrorIndicator, position - 1))
        lookup = position - 1;
    return errorMessageAt(lookup);
}

void CJavaBaseView::OnDwellStart(int position)
{
    m_dwellEnded = false;
    if (!hasFocus())
        return;
    const QString message = errorTipAt(position);
    if (!message.isEmpty())
        ShowCallTip(position, message.toUtf8());
}

void CJavaBaseView::OnDwellEnd()
{
    m_dwellEnded = true;
    m_requests.tipState = EditorAutoCodeCompletion::RequestNone;
    if (m_callTipShown) {
        SendMessage(SCI_CALLTIPCANCEL);
        m_callTipShown = false;
    }
}

void CJavaBaseView::ShowCallTip(int position, const QByteArray& text)
{
    SendMessage(SCI_CALLTIPCANCEL);
    SendMessage(SCI_CALLTIPSHOW, position, text.constData());
    m_shownTip = text;
    // Marks that no argument is highlighted; ShowParameterTip stores a real range here.
    m_tipHighlight = { -1, -1 };
    m_callTipShown = true;
}

void CJavaBaseView::CancelCallTip()
{
    // The flag and Scintilla's own state are both asked, since either alone can miss a tip.
    if (m_callTipShown || SendMessage(SCI_CALLTIPACTIVE))
        SendMessage(SCI_CALLTIPCANCEL);
    m_callTipShown = false;
    // Forgetting the overloads is what ends a parameter tip for good: OnUpdateUI would otherwise
    // show it again at the next caret move.
    m_engine->resetOverloads();
    m_requests.tipState = EditorAutoCodeCompletion::RequestNone;
}

// ---------------------------------------------------------------- navigation

bool CJavaBaseView::IsCommentAt(int position)
{
    const int style = lexStyleAt(position);
    return style == 1 || style == 2;
}

void CJavaBaseView::ReindentLinesLikePrevious(int firstLine, int lastLine, bool direct)
{
    (void)direct; // SendMessage reaches the UI thread from anywhere
    CLikeIndenter(*this, [this](int p) { return IsCommentAt(p); }).reindentLines(firstLine, lastLine);
}

void CJavaBaseView::Comment()
{
    CLikeIndenter(*this, [this](int p) { return IsCommentAt(p); }).comment();
}

void CJavaBaseView::Uncomment()
{
    CLikeIndenter(*this, [this](int p) { return IsCommentAt(p); }).uncomment();
}

void CJavaBaseView::ShowParameterTipNow()
{
    // The space stands for no typed character, so the rules for a comma do not apply; being
    // forced, the call looks backwards for the open parenthesis.
    if (m_completionOn)
        TriggerParameterTip(true, ' ', false);
}

void CJavaBaseView::GoToDefinitionAt(int position, int style)
{
    // A negative position means the caret.
    if (position < 0)
        position = int(SendMessage(SCI_GETCURRENTPOS));
    // A caret at the end of a word stands on the character after it: for a word over 15 to 19 and
    // the caret at 20, the lookup uses 19.
    if (position > 0 && lexStyleAt(position) != style)
        --position;
    m_engine->goToDefinition(lineOf(position, true), columnOf(position, true));
}

void CJavaBaseView::GoToJavaScriptDefinition(int position)
{
    if (position < 0)
        position = int(SendMessage(SCI_GETCURRENTPOS));
    const EditorAutoCodeCompletion::JsDeclaration found = m_engine->findJsDeclaration(position, true);
    if (found.line <= 0)
        return;
    NavigationHost* navigation = host().navigationHost();
    // Recorded before the jump, while the caret is still on the line to come back to.
    if (navigation)
        navigation->addNavigationPoint(GetCurrentLine());
    if (!found.otherUnit) {
        SendMessage(SCI_GOTOLINE, found.line - 1);
        // Aims at the end of the name, not its start, after turning the line into Scintilla's
        // count from 0.
        SelectWordAt(SendMessage(SCI_FINDCOLUMN, found.line - 1, found.column + found.nameLength - 1));
        return;
    }
    if (!navigation || found.unitName.isEmpty())
        return;
    // A unit names its file; a relative name is relative to this document's folder.
    QString path = found.unitName;
    if (QFileInfo(path).isRelative() && document())
        path = QFileInfo(document()->path()).absoluteDir().filePath(path);
    if (!navigation->openSourceAt(QDir::cleanPath(path), found.line, found.column))
        return;
    // The opened editor has the focus: the name is selected there.
    if (auto* opened = qobject_cast<VemtoView*>(QApplication::focusWidget())) {
        const long at = opened->SendMessage(SCI_FINDCOLUMN, found.line - 1, found.column + found.nameLength - 1);
        opened->SelectWordAt(at);
    }
}

bool CJavaBaseView::OnCmdMsg(int id)
{
    switch (id) {
    case JavaEditorIds::ID_GOTO_DEFINITION: GotoDefinition(-1); return true;
    case JavaEditorIds::ID_SHOW_MEMBER_LIST: ShowMemberListNow(); return true;
    case JavaEditorIds::ID_SHOW_PARAMETER_TIP: ShowParameterTipNow(); return true;
    default: return CGenericEditorView::OnCmdMsg(id);
    }
}

bool CJavaBaseView::OnUpdateCmdUI(CmdUI& ui)
{
    switch (ui.id) {
    // The view's own commands: their keys (Alt+/, Alt+X) reach them whenever the view has
    // the focus, instead of typing their character.
    case JavaEditorIds::ID_SHOW_MEMBER_LIST:
    case JavaEditorIds::ID_SHOW_PARAMETER_TIP: ui.Enable(true); return true;
    default: return CGenericEditorView::OnUpdateCmdUI(ui);
    }
}

QString CJavaBaseView::GetQualifiedWordAt(int position)
{
    // Extends the word at the position to the left over dots and indexes. In "a.b[i].c" a place on
    // c gives the whole text and a place on b gives "a.b", because the end stays that of the word
    // itself.
    int start = int(SendMessage(SCI_WORDSTARTPOSITION, position, 1));
    const int end = int(SendMessage(SCI_WORDENDPOSITION, position, 1));
    while (start > 0 && charAt(start - 1, true) == '.') {
        int before = start - 2;
        // A loop and not a single test, so that several indexes in a row, as in "a[i][j].b", are
        // all skipped.
        while (before >= 0 && charAt(before, true) == ']') {
            // Skip a balanced index, on this line only.
            int depth = 0;
            for (; before >= 0; --before) {
                const int c = charAt(before, true);
                // An index left open on this line stops here. The word test below then rejects the
                // line end, and the result begins at the last word that was accepted.
                if (c == '\n' || c == '\r')
                    break;
                if (c == ']')
                    ++depth;
                else if (c == '[' && --depth == 0)
                    break;
            }
            if (before < 0 || charAt(before, true) != '[')
                break;
            --before;
        }
        if (before < 0 || !isWordByte(charAt(before, true)))
            break;
        start = int(SendMessage(SCI_WORDSTARTPOSITION, before, 1));
    }
    if (end <= start)
        return {};
    // One byte more than the text, because Scintilla ends the range it copies with a zero byte.
    QByteArray buffer(end - start + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, start, end, buffer.data());
    return QString::fromUtf8(buffer.constData(), end - start);
}

// ---------------------------------------------------------------- completion host

SourceFileInfo* CJavaBaseView::sourceFile()
{
    CGenericEditorDoc* d = document();
    return d ? d->GetSourceFileInfo() : nullptr;
}

int64_t CJavaBaseView::parseStamp() const
{
    CGenericEditorDoc* d = document();
    // Zero here and in lastEditTick without a document, so a comparison of the two finds nothing
    // newer to parse.
    return d ? d->GetParsedTextTick() : 0;
}

int64_t CJavaBaseView::lastEditTick() const
{
    CGenericEditorDoc* d = document();
    return d ? d->lastEditTick() : 0;
}

void CJavaBaseView::reparse(bool directCall)
{
    if (CGenericEditorDoc* d = document())
        d->Reparse(directCall);
}

// The unnamed flag of these small methods has no effect: they go through SendMessage, which may be
// called from any thread.
int CJavaBaseView::codePage(bool) { return int(SendMessage(SCI_GETCODEPAGE)); }
int CJavaBaseView::positionOf(int line, int column, bool) { return int(SendMessage(SCI_FINDCOLUMN, line, column)); }
int CJavaBaseView::lineOf(int position, bool) { return int(SendMessage(SCI_LINEFROMPOSITION, position)); }
int CJavaBaseView::columnOf(int position, bool) { return int(SendMessage(SCI_GETCOLUMN, position)); }
int CJavaBaseView::charAt(int position, bool)
{
    // Places outside the text answer 0, so the backward scans may step one beyond either end
    // without a test of their own.
    if (position < 0 || position >= SendMessage(SCI_GETLENGTH))
        return 0;
    // Masked to 0 to 255, because a byte above 127 may come back negative and would then fail the
    // test in isWordByte.
    return int(SendMessage(SCI_GETCHARAT, position)) & 0xFF;
}
int CJavaBaseView::braceMatch(int position, bool) { return int(SendMessage(SCI_BRACEMATCH, position)); }

bool CJavaBaseView::ChangeArmsTriggers(int type)
{
    CGenericEditorDoc* d = document();
    if (!m_completionOn || !(type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) || !d || d->view() != this)
        return false;
    // Any change of text withdraws the running list request, even when the change itself may not
    // trigger a new one.
    m_requests.listState = EditorAutoCodeCompletion::RequestNone;
    // Undo and redo do not carry the user flag: they close an open list and never start one.
    if (!boundToProjectFile() || !(type & SC_PERFORMED_USER)) {
        SendMessage(SCI_AUTOCCANCEL);
        return false;
    }
    return true;
}

int CJavaBaseView::styleOf(int position, bool)
{
    // Unlike charAt, which answers 0, this gives -1 outside the text, because 0 is a style of its
    // own.
    if (position < 0 || position >= SendMessage(SCI_GETLENGTH))
        return -1;
    return lexStyleAt(position);
}

void CJavaBaseView::ListMadeNow()
{
    // No older request of the list task is waited for.
    m_newestListRequest = ListRequest();
    // No task is involved; the next idle step finds this state and shows the list.
    m_requests.listState = EditorAutoCodeCompletion::RequestReady;
}

// ---------------------------------------------------------------- triggers

bool CJavaBaseView::overloadTipShown() const
{
    // Speaks of the engine's overloads and not of the tip window: it stays true while the window
    // is hidden. The current overload counts from 1.
    return m_engine->getOverloadCount() >= 1 && m_engine->getCurrentOverload() >= 1;
}

std::string CJavaBaseView::CurrentOverloadTip()
{
    if (!overloadTipShown())
        return {};
    const std::vector<std::string> tips = m_engine->getOverloadTips();
    const int current = m_engine->getCurrentOverload();
    // An overload number beyond the split texts gives an empty tip instead of a read past the end.
    return current <= int(tips.size()) ? tips[size_t(current - 1)] : std::string();
}

void CJavaBaseView::PreviousOverload()
{
    // The engine only steps forwards: count - 1 steps go one back, cyclically.
    const int count = m_engine->getOverloadCount();
    // With 4 overloads and the second one current, three steps go over 3 and 4 to 1.
    for (int i = 1; i < count; ++i)
        m_engine->nextOverload();
    // No picking here: it could move on from the overload the user has just chosen to one with
    // more arguments.
    ShowParameterTip(0, false);
}

void CJavaBaseView::NextOverload()
{
    m_engine->nextOverload();
    ShowParameterTip(0, false);
}

int CJavaBaseView::StepBackToCodeCharacter(int position, int stringStyle)
{
    // With only blanks as word characters, the word start is the beginning of a run of blanks. For
    // a dot at 5 behind blanks at 3 and 4, the search lands on 2, the last character before them.
    SendMessage(SCI_SETWORDCHARS, 0, " \t\r\n");
    const int ch = charAt(position, true);
    int p = int(SendMessage(SCI_WORDSTARTPOSITION, position, 1)) - 1;
    int c = charAt(p, true);
    if (ch == '.' && c == '.') {
        // The word characters belong to the whole editor, so each way out of this method has to
        // restore them.
        SendMessage(SCI_SETCHARSDEFAULT);
        return position;
    }
    while (true) {
        const int d = p >= 0 ? lexStyleAt(p) : -1;
        const bool stepOn = (stringStyle == 6 && d == 0) || (stringStyle == 63 && d == 56);
        // Characters in styles that are neither code nor a stop, such as those between two parts
        // of an expression, are passed over, together with the blanks in front of them.
        if (!stepOn && (d == stringStyle || IsCodeStyle(d) || IsStopStyle(d) || (stringStyle == 63 && d == 15 && c == '<')))
            break;
        if (p <= 0)
            break;
        p = int(SendMessage(SCI_WORDSTARTPOSITION, p, 1)) - 1;
        c = charAt(p, true);
    }
    SendMessage(SCI_SETCHARSDEFAULT);
    // A page's Java block starts with its opener ("<%", "<%=", "<%!"): nothing before it counts.
    const bool blockOpener = stringStyle == 63 && p >= 0 && lexStyleAt(p) == 15;
    // A semicolon, an opening parenthesis or a "<" in front means that no expression precedes the
    // place, so the place itself is returned unchanged.
    return c == ';' || c == '<' || c == '(' || blockOpener ? position : p;
}

void CJavaBaseView::TriggerMemberList(bool atCaret, bool isJavaScript)
{
    if (!hasFocus())
        return;
    const int c = int(SendMessage(SCI_GETCURRENTPOS));
    const int before = c > 0 ? lexStyleAt(c - 1) : 0;
    // Without atCaret the caret still stands in front of the character being typed: that character
    // is at c, and the place behind it is c + 1.
    const int after = atCaret ? before : lexStyleAt(c + 1);
    auto isString = [](int s) { return s == 6 || s == 12; };
    auto isServerString = [](int s) { return s == 63 || s == 64 || s == 66; };
    auto isComment = [](int s) { return (s >= 1 && s <= 3) || (s >= 42 && s <= 44) || (s >= 57 && s <= 59); };
    // Both sides must lie in a string, so a list can still be asked for at its edge. For a comment
    // the character before the caret decides alone.
    if ((isString(before) && isString(after)) || (isServerString(before) && isServerString(after)) || isComment(before))
        return;
    // OnUpdateUI withdraws the list as soon as the caret is anywhere else, so this has to be where
    // the caret will stand after the key.
    m_requests.listAnchor = atCaret ? c : c + 1;
    m_requests.wordStart = int(SendMessage(SCI_WORDSTARTPOSITION, m_requests.listAnchor, 1));
    int p = m_requests.wordStart;
    bool member = false;
    if (!atCaret && charAt(c, true) == '.') {
        p = FindCompletionAnchor(c);
        member = true;
    } else if (charAt(c - 1, true) == '.') {
        p = FindCompletionAnchor(c - 1);
        member = true;
    } else {
        // Handles a member name that is already begun: in "list.ad" the anchor in front of "ad" is
        // the dot, and a second step from the dot finds the expression before it.
        const int q = FindCompletionAnchor(m_requests.wordStart);
        if (charAt(q, true) == '.') {
            p = FindCompletionAnchor(q);
            member = true;
        }
    }
    // Typing one of these characters while the list is open accepts the selected item.
    SendMessage(SCI_AUTOCSETFILLUPS, 0, " ([.");
    if (isJavaScript) {
        // The script list reads the expression in front of the word being typed itself.
        const int w = m_requests.wordStart;
        requestListAt({lineOf(w, true), columnOf(w, true), true, false, false, -1});
        startTask(&CJavaBaseView::ListTask);
        return;
    }
    // A member request asks for what follows a dot; otherwise the list is limited to plain names.
    // The two flags are always opposite.
    requestListAt({lineOf(p, true), columnOf(p, true), isJavaScript, !member, member, -1});
    startTask(&CJavaBaseView::ListTask);
}

void CJavaBaseView::TriggerParameterTip(bool forced, char character, bool isJavaScript)
{
    CGenericEditorDoc* d = document();
    if (!d || !d->GetAdmFile() || !d->GetSourceFileInfo())
        return;
    // A tip that is already up is kept, so a further parenthesis or comma does not start over
    // unless the user asks.
    if (!forced && overloadTipShown())
        return;
    const int caret = int(SendMessage(SCI_GETCURRENTPOS));
    const int before = caret > 0 ? lexStyleAt(caret - 1) : 0;
    const int after = lexStyleAt(caret + 1);
    // A comma in a comment or string separates no arguments.
    if (character == ',' && !IsCodeStyle(before) && !IsCodeStyle(after))
        return;
    // Has to come before the new request, because it clears the overloads and the tip state that
    // the request fills.
    CancelCallTip();
    // The place of the opening parenthesis, from which OnUpdateUI later looks for the closing one.
    // The search below replaces it when the call was opened further back.
    m_requests.tipAnchor = caret;
    if (forced || character == ',') {
        int count = 0;
        int depth = 0;
        int p = caret - 1;
        // Walks back to the parenthesis that is still open. In "f(a, g(b), " the one behind b
        // lowers the depth to -1, the one of g brings it back to 0, and the one of f is met at
        // depth 0 and ends the walk.
        for (; p > 0; --p) {
            const int style = lexStyleAt(p);
            if (count > 255 || IsStopStyle(style))
                return;
            if (IsCodeStyle(style)) {
                const int ch = charAt(p, true);
                if (ch == '(' && depth == 0)
                    break;
                if (ch == ')')
                    --depth;
                else if (ch == '(')
                    ++depth;
                else if (ch == ';' || ch == '{' || ch == '}')
                    count = 255;
            }
            ++count;
        }
        if (count > 255 || p < 0)
            return;
        m_requests.tipAnchor = std::max(0, p);
    }
    // The fill-up characters of a list that is open belong to that list and are not changed under
    // it.
    if (!SendMessage(SCI_AUTOCACTIVE))
        SendMessage(SCI_AUTOCSETFILLUPS, 0, " ([.");
    // These three build on one another: the request names the place, the computation makes the
    // text, and the split gives the overloads that ShowParameterTip counts. They run directly on
    // the UI thread, so the tip can be shown at once.
    m_engine->requestTip(lineOf(m_requests.tipAnchor, true), columnOf(m_requests.tipAnchor, true), isJavaScript);
    m_engine->computeCallTip();
    m_engine->splitOverloadTips();
    m_requests.tipShowPosition = caret;
    // A typed comma is not in the text yet, so the argument it begins has to be added to those
    // counted from the text.
    ShowParameterTip(character == ',' ? 1 : 0, true);
}

void CJavaBaseView::ShowParameterTip(int argumentOffset, bool pick)
{
    // A completion list has precedence over the tip.
    if (SendMessage(SCI_AUTOCACTIVE) || !overloadTipShown())
        return;
    const int caret = int(SendMessage(SCI_GETCURRENTPOS));
    // With the caret at or before the parenthesis only the window closes. The overloads are kept,
    // unlike in CancelCallTip.
    if (SendMessage(SCI_CALLTIPACTIVE) && m_requests.tipAnchor >= caret) {
        SendMessage(SCI_CALLTIPCANCEL);
        m_callTipShown = false;
        return;
    }
    // The argument the caret is in.
    int index = 0, count = 0, saved = 0, depth = 0;
    // In "f(a, g(b, c), " the last comma gives 1, the parenthesis behind c saves that 1, the comma
    // inside g is ignored at depth -1, the parenthesis of g restores 1, and the comma after a
    // makes 2: the third argument.
    for (int p = caret - 1; p > m_requests.tipAnchor; --p) {
        if (!IsCodeStyle(lexStyleAt(p)))
            continue;
        const int ch = charAt(p, true);
        if (ch == ')') {
            --depth;
            saved = count;
        } else if (ch == '(') {
            if (depth < 0)
                ++depth;
            // For an inner parenthesis that is still open, the commas counted so far belong to
            // that inner group; the count falls back to the saved value.
            count = index = saved;
        } else if (ch == ',' && depth == 0) {
            index = ++count;
        }
    }
    std::string text = CurrentOverloadTip();
    if (pick && m_engine->getOverloadCount() > 1) {
        const int needed = argumentOffset + index;
        const int first = m_engine->getCurrentOverload();
        // The third argument needs two commas, so overloads with fewer parameters are stepped
        // over. After a full round without a match, the overload the search began with stays.
        while (CallTipText::commaCount(text) < needed) {
            m_engine->nextOverload();
            if (m_engine->getCurrentOverload() == first)
                break;
            text = CurrentOverloadTip();
        }
        text = CurrentOverloadTip();
    }
    if (viewKind() != ViewKind::JavaScript)
        text = CallTipText::dropQualifiers(text);
    // Computed from the text as it will be shown: dropping the qualifiers moves everything behind
    // them.
    const std::pair<int, int> range = CallTipText::argumentRange(text, index);
    SendMessage(SCI_CALLTIPCANCEL);
    SendMessage(SCI_CALLTIPSHOW, m_requests.tipShowPosition, text.c_str());
    // A range that starts below 1 means this overload has no such argument, and nothing is
    // highlighted.
    if (range.first >= 1)
        SendMessage(SCI_CALLTIPSETHLT, range.first, range.second);
    m_tipHighlight = range;
    m_shownTip = QByteArray::fromStdString(text);
    m_callTipShown = true;
}

void CJavaBaseView::OnUpdateUI()
{
    const int caret = int(SendMessage(SCI_GETCURRENTPOS));
    // Scintilla sends this notice for scrolling and styling too; only a moved caret matters here.
    if (caret == m_lastUiCaret)
        return;
    m_lastUiCaret = caret;
    if (caret != m_requests.listAnchor)
        m_requests.listState = EditorAutoCodeCompletion::RequestNone;
    if (!overloadTipShown()) {
        m_requests.tipState = EditorAutoCodeCompletion::RequestNone;
        return;
    }
    const int anchor = m_requests.tipAnchor;
    // The caret has left the call by its front.
    if (caret <= anchor) {
        CancelCallTip();
        return;
    }
    const int match = int(SendMessage(SCI_BRACEMATCH, anchor));
    if (match >= 0) {
        // A caret directly in front of the closing parenthesis is still inside the call; only
        // behind it does the tip end.
        if (caret > match) {
            CancelCallTip();
            return;
        }
        // In a call over several lines the tip follows the caret to its line, but along one line
        // it stays where it was.
        if (lineOf(caret, true) != lineOf(m_requests.tipShowPosition, true))
            m_requests.tipShowPosition = caret;
        ShowParameterTip(0, true);
        return;
    }
    // The call is not closed yet, so a statement end or brace in code, and not in a string or
    // comment, is taken as the sign that the caret has left it.
    for (int p = caret - 1; p > anchor; --p) {
        const int ch = charAt(p, true);
        if ((ch == ';' || ch == '{' || ch == '}') && IsCodeStyle(lexStyleAt(p))) {
            CancelCallTip();
            return;
        }
    }
    ShowParameterTip(0, true);
}

void CJavaBaseView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_engine->resetOverloads();
        // One press closes one thing, the tip before the list. With neither open the key goes on
        // to the base class.
        if (SendMessage(SCI_CALLTIPACTIVE)) {
            CancelCallTip();
            return;
        }
        if (SendMessage(SCI_AUTOCACTIVE)) {
            SendMessage(SCI_AUTOCCANCEL);
            return;
        }
    }
    // With a single overload the arrows keep moving the caret, as there is nothing to step to.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && SendMessage(SCI_CALLTIPACTIVE) && overloadTipShown()
        && m_engine->getOverloadCount() > 1) {
        if (event->key() == Qt::Key_Up)
            PreviousOverload();
        else
            NextOverload();
        return;
    }
    CGenericEditorView::keyPressEvent(event);
}

bool CJavaBaseView::tagsNearCaretAreUpperCase(int position)
{
    // The page around the place, as far as the tags that tell are found in most pages.
    constexpr int Reach = 16384;
    const int length = int(SendMessage(SCI_GETLENGTH));
    const int from = std::max(0, position - Reach);
    const int to = std::min(length, position + Reach);
    QByteArray text(to - from + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, from, to, text.data());
    text.truncate(to - from);
    // The place is passed relative to the excerpt: position 20000 starts it at 3616 and becomes
    // 16384.
    return MarkupCompletionLists::tagsNearAreUpperCase(text, position - from);
}

void CJavaBaseView::OnAutoCSelection(int start, int ch, int* handled)
{
    // Lists shown by the idle step use separator 10; the choice in a list with 11 is not taken
    // from the engine's suggestions.
    if (SendMessage(SCI_AUTOCGETSEPARATOR) == 11)
        return;
    // Has to be read before the list is cancelled, which forgets the selection. The cancelling
    // keeps Scintilla from inserting its own text for the item.
    const int index = int(SendMessage(SCI_AUTOCGETCURRENT));
    SendMessage(SCI_AUTOCCANCEL);
    if (index < 0 || index >= m_engine->suggestionCount())
        return;
    QByteArray insert = m_engine->suggestionInsertText(index).toUtf8();
    const int caret = int(SendMessage(SCI_GETCURRENTPOS));
    const int typedLength = caret - start;
    QByteArray typed;
    // A longer stretch is not read and stays empty; it then never equals the item and is replaced.
    if (typedLength > 0 && typedLength <= 100) {
        typed = QByteArray(typedLength + 1, '\0');
        SendScintilla(SCI_GETTEXTRANGE, start, caret, typed.data());
        typed.truncate(typedLength);
    }
    // An HTML name completes what was typed and never changes its case; with no letter typed
    // it takes the case of the page's tags around it.
    if (m_engine->suggestionKeepsTypedCase(index)) {
        // The cast is needed because isalpha is undefined for negative values, which bytes of
        // UTF-8 text can have.
        const bool letterTyped = std::any_of(typed.begin(), typed.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        const bool pageUpper = !letterTyped && tagsNearCaretAreUpperCase(start);
        insert = MarkupCompletionLists::withTypedCase(QString::fromUtf8(typed), QString::fromUtf8(insert), pageUpper).toUtf8();
    }
    const bool same = typedLength == insert.size() && typedLength <= 100 && typed == insert;
    if (!same) {
        // Removing the typed part and inserting the item become one undo step.
        SendMessage(SCI_BEGINUNDOACTION);
        if (typedLength > 0) {
            SendMessage(SCI_SETSELECTIONSTART, start);
            SendMessage(SCI_SETSELECTIONEND, caret);
            SendMessage(SCI_REPLACESEL, 0, "");
        }
        if (ch == '.') {
            if (handled)
                *handled = 1;
            // Searched only behind what was typed: for "java.util.List" with "ja" typed, just
            // "java." is inserted and the next list offers what follows. An item without a further
            // dot gets one appended.
            const qsizetype dot = insert.indexOf('.', typedLength);
            const QByteArray text = dot >= 0 ? insert.left(dot + 1) : insert + '.';
            SendMessage(SCI_INSERTTEXT, start, text.constData());
            const int at = start + int(text.size());
            SendMessage(SCI_GOTOPOS, at);
            // The anchor moves with the caret, or the next OnUpdateUI would take the new request
            // for one the caret has left.
            m_requests.listAnchor = m_requests.wordStart = at;
            m_requests.listState = EditorAutoCodeCompletion::RequestNone;
            if (m_engine->isJavaScriptRequest())
                requestListAt({lineOf(at, true), columnOf(at, true), true, false, false, -1});
            else
                requestListAt({lineOf(at - 1, true), columnOf(at - 1, true), false, false, true, 0});
            startTask(&CJavaBaseView::ListTask);
        } else {
            // The item already ends with the character that was typed. Marking it handled keeps a
            // second ">" out, and the caret stays behind the item.
            const bool closedByTyped = handled && ch == '>' && insert.endsWith('>');
            if (closedByTyped)
                *handled = 1;
            SendMessage(SCI_INSERTTEXT, start, insert.constData());
            // A tag or attribute item puts the caret inside what it inserted.
            const int extra = closedByTyped ? 0 : m_engine->suggestionExtra(index);
            // For an item name="" of 7 bytes inserted at 100 with an extra of -1, the caret goes
            // to 106, between the quotes, and the last quote is what typing may then step over.
            SendMessage(SCI_GOTOPOS, start + int(insert.size()) + extra);
            // What stands after the caret closes the item: typed, the caret moves over it.
            if (extra < 0 && -extra <= insert.size())
                PushAutoClose(insert.right(-extra));
        }
        SendMessage(SCI_ENDUNDOACTION);
    }
    // The caret now stands in front of a closing parenthesis, as after a method was inserted with
    // its pair, so the tip for its arguments follows at once.
    if (charAt(int(SendMessage(SCI_GETCURRENTPOS)), true) == ')')
        TriggerParameterTip(true, ' ', false);
}
