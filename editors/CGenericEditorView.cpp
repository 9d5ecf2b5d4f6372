#include "editors/CGenericEditorView.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/ClassViewSelection.h"
#include "editors/OutlineCaretSync.h"
#include "editors/ViewMatching.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "editors/EditorHost.h"
#include "editors/EditorLocks.h"
#include "editors/LanguageStyles.h"
#include "platform/TickClock.h"
#include "project/CGlobalSetting.h"
#include "project/EditorDefaultFace.h"
#include "project/EditorTextStyles.h"
#include "shell/kit/PromptService.h"
#include "webmodel/JsFileUnit.h"
#include "webmodel/PageElementIndex.h"

#include <QKeyEvent>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {
// Typing has paused when no key came for this long.
constexpr qint64 TypingPauseMs = 1000;
constexpr int LineNumberStyle = 33;
constexpr int CallTipStyle = 38;
constexpr int FirstFoldLabelStyles[] = { 39, 129, 130 };
constexpr int LaterFoldLabelStyles[] = { 131, 132, 133, 137, 138 };

// The fixed looks of the margin's numbers and of the fold labels: grey on white.
EditorTextStyle marginTextStyle(int size)
{
    EditorTextStyle style(0x808080, 0xFFFFFF, DefaultEditorFace(), false, false, false, false);
    style.size = size;
    return style;
}
} // namespace

namespace {

// A page's caret selects the tag it is in in the outline's tag view (nothing inside a JSP
// element), a script's the definition it is at in the script view; false when the document
// has neither a tag tree nor a script model.
bool selectTagAtCaret(CGenericEditorView& view, ClassViewSelection* outline, int caret)
{
    CGenericEditorDoc* d = view.document();
    SourceFileInfo* file = d ? d->GetSourceFileInfo() : nullptr;
    const std::shared_ptr<const PageElementIndex> page = file ? file->getPageElements() : nullptr;
    const bool script = file && !page && file->getJsFileUnit();
    if (!script && (!page || !page->hasTagTree()))
        return false;
    const int line = int(view.SendMessage(QsciScintillaBase::SCI_LINEFROMPOSITION, caret)) + 1;
    const int column = int(view.SendMessage(QsciScintillaBase::SCI_GETCOLUMN, caret)) + 1;
    if (outline && (script || !page->findJspElementAt(line, column, false)))
        outline->selectTagAt(d->path(), line, column);
    return true;
}

// Lights a page's tag at the caret and its end tag, or the tag alone in the bad colour when its
// end tag is missing, and hands the two ranges to the matching commands.
void lightTagAt(CGenericEditorView& view, const PageElementIndex& page, long caret)
{
    using Sci = QsciScintillaBase;
    const int line = int(view.SendMessage(Sci::SCI_LINEFROMPOSITION, caret)) + 1;
    const int column = int(view.SendMessage(Sci::SCI_GETCOLUMN, caret)) + 1;
    // Between two tags ("><") the tag after the caret is meant.
    const bool between = view.SendMessage(Sci::SCI_GETCHARAT, caret) == '<' && caret > 0 && view.SendMessage(Sci::SCI_GETCHARAT, caret - 1) == '>';
    const PagePositionOf positionOf = [&view](int l, int c) { return int64_t(view.SendMessage(Sci::SCI_FINDCOLUMN, l - 1, c - 1)); };
    const PageElement* e = page.findTagForMatch(line, column + (between ? 2 : 1), positionOf);
    if (!e || e->name.empty() || e->name[0] == '!') {
        view.SendMessage(EditMsg::SCI_TAGBADLIGHT, static_cast<unsigned long>(-1), -1);
        return;
    }
    view.SendMessage(Sci::SCI_BRACEBADLIGHT, static_cast<unsigned long>(-1));
    // The opener and the name: "<div", "<%=".
    const long a = view.SendMessage(Sci::SCI_FINDCOLUMN, e->line - 1, e->column - 1);
    const long b = a + 1 + long(e->name.size());
    if (!page.getRequiredEndTagName(e).empty() && e->endLine < 0) {
        view.matching().SetTagRanges(a, b, -1, -1);
        view.SendMessage(EditMsg::SCI_TAGBADLIGHT, static_cast<unsigned long>(a), b);
        return;
    }
    view.SendMessage(EditMsg::SCI_TAGHIGHLIGHT, static_cast<unsigned long>(a), b);
    if (e->isClosedByEndTag() && e->endTagLength > 0) {
        const long c = view.SendMessage(Sci::SCI_FINDCOLUMN, e->endLine - 1, e->endColumn - 1);
        view.matching().SetTagRanges(a, b, c, c + e->endTagLength);
        view.SendMessage(EditMsg::SCI_TAGHIGHLIGHT2, static_cast<unsigned long>(c), c + e->endTagLength);
    } else {
        view.matching().SetTagRanges(a, b, -1, -1);
        view.SendMessage(EditMsg::SCI_TAGHIGHLIGHT2, static_cast<unsigned long>(-1), -1);
    }
}

} // namespace

CGenericEditorView::CGenericEditorView(CGenericEditorDoc* document, QWidget* parent)
    : VemtoView(document, parent), m_host(document ? document->host() : EditorHost::quiet())
{
    m_encoding = EncodingUtf8; // a new document is saved as UTF-8 without a mark
    m_host.addIdleView(this);
    // A caret move selects its tag in the tag view (a page), or asks the idle step to follow
    // it in the class view.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        const int caret = int(SendMessage(SCI_GETCURRENTPOS));
        if (caret != m_lastOutlineCaret) {
            m_lastOutlineCaret = caret;
            if (!selectTagAtCaret(*this, m_host.classViewSelection(), caret))
                RequestOutlineSync();
        }
    });
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, [this](int ch) { OnCharAdded(ch); });
    // A caret move on a page lights the tag there and its partner, once the page's parse is
    // as new as the text.
    matching().setTagMatcher([this](long caret) { MatchTagAtCaret(caret); });
    // The zoom of an editor is remembered for the next one (and the next start).
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] {
        if (this->document() && CGlobalSetting::hasInstance())
            CGlobalSetting::getInstance()->zoomlv = int(SendMessage(SCI_GETZOOM));
    });
}

void CGenericEditorView::OnCharAdded(int ch)
{
    // Auto-indent is on unless the settings turn it off.
    if (CGlobalSetting::hasInstance() && !CGlobalSetting::getInstance()->autoIndent)
        return;
    // A carriage return is the line end in the carriage-return mode.
    if (ch == '\r' && SendMessage(SCI_GETEOLMODE) == SC_EOL_CR)
        ch = '\n';
    const char* triggers = GetReindentTriggers();
    if (ch > 0 && ch < 128 && triggers && std::strchr(triggers, ch)) {
        const int line = GetCurrentLine();
        ReindentLinesLikePrevious(line, line, true);
    }
}

CGenericEditorView::~CGenericEditorView()
{
    m_host.removeIdleView(this);
    if (m_parserLockHeld)
        EditorLocks::parserMutex().unlock();
}

CGenericEditorDoc* CGenericEditorView::document() const
{
    return static_cast<CGenericEditorDoc*>(GetDocument());
}

void CGenericEditorView::OnInitialUpdate()
{
    if (CGenericEditorDoc* d = document(); d && d->view() == this)
        d->AddChangedRange(0, ChangeRange::Whole, ChangeRange::Whole, 0);
    VemtoView::OnInitialUpdate();
    SendMessage(SCI_SETPROPERTY, reinterpret_cast<unsigned long>("fold.at.else"), "1");
    CGlobalSetting* settings = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance() : nullptr;
    const EditorTextStylesInDocuments* styles = settings ? &settings->textStyles : nullptr;
    SendMessage(SCI_SETLEXER, m_lexerId);
    SendMessage(SCI_SETSTYLEBITS, m_lexerId == 4 || m_lexerId == 5 ? 8 : 5);
    SendMessage(SCI_STYLECLEARALL);
    SetupStyles();
    SetupKeywords();
    ApplyCaretSettings();
    SendMessage(SCI_SETWHITESPACEFORE, 1, 0xAAAAAA);
    SendMessage(SCI_SETSELBACK, 1, 0xBB5511);
    SendMessage(SCI_SETSELFORE, 1, 0xFFFFFF);
    const int baseSize = styles && styles->at(0).size() > 0 ? styles->at(0).at(0)->size : 11;
    const EditorTextStyle labels = marginTextStyle(11);
    if (styles)
        LanguageStyles::ApplyTextStyle(*this, LineNumberStyle, marginTextStyle(baseSize), *styles);
    SendMessage(SCI_SETHOTSPOTACTIVEFORE, 1, 0xFF0000);
    SendMessage(SCI_SETMOUSEDWELLTIME, 500);
    // Call tips keep the editor's tab stops.
    const long blank = SendMessage(SCI_TEXTWIDTH, LineNumberStyle, " ");
    SendMessage(SCI_CALLTIPUSESTYLE, static_cast<unsigned long>(blank * SendMessage(SCI_GETTABWIDTH)));
    SendMessage(SCI_STYLESETFORE, CallTipStyle, 0x555555);
    SendMessage(SCI_STYLESETBACK, CallTipStyle, 0xCCFFFF);
    if (styles)
        for (int style : FirstFoldLabelStyles)
            LanguageStyles::ApplyTextStyle(*this, style, labels, *styles);
    // Fold markers in their fixed order; 31 with a red background.
    const int markers[][3] = { { 31, SC_MARK_BOXMINUS, 0xFF0000 }, { 30, SC_MARK_BOXPLUS, 0 }, { 24, 28, 0 }, { 22, 29, 0 },
                               { 29, SC_MARK_VLINE, 0 },         { 28, SC_MARK_LCORNER, 0 }, { 25, SC_MARK_BOXPLUSCONNECTED, 0 },
                               { 26, SC_MARK_BOXMINUSCONNECTED, 0 }, { 27, SC_MARK_TCORNER, 0 } };
    for (const auto& m : markers) {
        SendMessage(SCI_MARKERDEFINE, m[0], m[1]);
        SendMessage(SCI_MARKERSETFORE, m[0], 0xFFFFFF);
        SendMessage(SCI_MARKERSETBACK, m[0], m[2]);
    }
    if (settings) {
        SendMessage(SCI_SETCARETLINEVISIBLE, settings->markCurrentLine ? 1 : 0);
        SendMessage(SCI_SETCARETLINEBACK, static_cast<unsigned long>(settings->curlineHighlight));
        SendMessage(SCI_SETCARETLINEBACKALPHA, 50);
    }
    SendMessage(SCI_INDICSETFORE, 8, 0x00FFFF);
    SendMessage(SCI_INDICSETSTYLE, 8, INDIC_ROUNDBOX);
    SendMessage(SCI_INDICSETFORE, 9, 0x0000FF);
    SendMessage(SCI_INDICSETSTYLE, 9, INDIC_SQUIGGLE);
    if (styles)
        for (int style : LaterFoldLabelStyles)
            LanguageStyles::ApplyTextStyle(*this, style, labels, *styles);
    SendMessage(SCI_AUTOCSETSEPARATOR, 10);
    SendMessage(SCI_AUTOCSETIGNORECASE, 1);
    SetUpKeys();
    if (!StartsWithText())
        m_host.reportUnexpectedCharacters();
    SendMessage(SCI_USEPOPUP, 0);
    if (settings)
        SendMessage(SCI_SETZOOM, settings->zoomlv);
    // The margin was sized before the line numbers got their font: size it again in that font.
    UpdateLineNumberMargin();
    m_lastChangePosition = -1;
    SetUpMarkers();
}

void CGenericEditorView::SetUpKeys()
{
    constexpr int ctrl = SCMOD_CTRL << 16;
    constexpr int ctrlShift = (SCMOD_CTRL | SCMOD_SHIFT) << 16;
    // The paragraph keys of the component make way for the main window's commands.
    for (int key : { '[', ']' }) {
        SendMessage(SCI_CLEARCMDKEY, static_cast<unsigned long>(key | ctrl));
        SendMessage(SCI_CLEARCMDKEY, static_cast<unsigned long>(key | ctrlShift));
    }
    // These keys do nothing in the editor, so that the main window's shortcuts get them
    // instead of the component's own line and case commands.
    const auto silence = [this](int key, int modifiers) {
        SendMessage(SCI_ASSIGNCMDKEY, static_cast<unsigned long>(key | modifiers), SCI_NULL);
    };
    for (char key : QByteArrayLiteral("QWERTDGKB"))
        silence(key, ctrl);
    for (int key : { int('2'), int('6'), int(SCK_SUBTRACT) })
        silence(key, ctrlShift);
    for (char key : QByteArrayLiteral("QWERYOPASDFGHKZXCVBN"))
        silence(key, ctrlShift);
}

bool CGenericEditorView::StartsWithText()
{
    const long end = std::min<long>(4096, SendMessage(SCI_GETLENGTH));
    for (long position = 0; position < end;) {
        const long next = SendMessage(SCI_POSITIONAFTER, static_cast<unsigned long>(position));
        const int c = int(SendMessage(SCI_GETCHARAT, static_cast<unsigned long>(position))) & 0xFF;
        // A character of several bytes (UTF-8) is text; a single byte must be tab, a line
        // end or printable ASCII.
        const bool text = c == '\t' || c == '\n' || c == '\r' || (c >= 32 && c <= 127);
        if (next == position + 1 && !text)
            return false;
        if (next <= position)
            break;
        position = next;
    }
    return true;
}

void CGenericEditorView::ApplyCaretSettings()
{
    if (!CGlobalSetting::hasInstance())
        return;
    const CGlobalSetting* s = CGlobalSetting::getInstance();
    SendMessage(SCI_SETCARETFORE, static_cast<unsigned long>(s->caretColor));
    SendMessage(SCI_SETCARETWIDTH, s->caretWidth);
    SendMessage(SCI_SETCARETPERIOD, s->caretBlinkingPeriod);
    SendMessage(SCI_SETSELEOLFILLED, s->selEOLFilled ? 1 : 0);
}

void CGenericEditorView::ApplyTextStyles()
{
    SetupStyles();
    SendMessage(SCI_COLOURISE, 0, -1);
    UpdateLineNumberMargin();
}

void CGenericEditorView::ReloadKeywords()
{
    SetupKeywords();
    SendMessage(SCI_COLOURISE, 0, -1);
}

void CGenericEditorView::SetupStyles()
{
    if (!CGlobalSetting::hasInstance())
        return;
    const EditorTextStylesInDocuments& all = CGlobalSetting::getInstance()->textStyles;
    LanguageStyles::ApplyStylesOfKind(*this, 0, all);
    const EditorTextStyles& own = all.at(m_styleKind);
    if (own.size() > 0)
        for (int style : { 11, 9 })
            LanguageStyles::ApplyTextStyle(*this, style, *own.at(0), all);
}

void CGenericEditorView::SetupKeywords()
{
    if (!CGlobalSetting::hasInstance())
        return;
    const EditorTextStylesInDocuments& all = CGlobalSetting::getInstance()->textStyles;
    SendMessage(SCI_SETKEYWORDS, 0, all.getKeywords(m_styleKind).constData());
    SendMessage(SCI_SETKEYWORDS, 2, all.getCommentKeywords(m_styleKind).constData());
}

void CGenericEditorView::keyPressEvent(QKeyEvent* event)
{
    m_keyPressed = true;
    m_lastKeyTick = TickClock::now();
    VemtoView::keyPressEvent(event);
}

bool CGenericEditorView::PreTranslateKey(QKeyEvent* event)
{
    if (window() == m_host.mainWindow() && !KeepsKeyFromCommands(*event))
        if (const int command = m_host.commandOfKey(event->keyCombination())) {
            // The command's state may have changed since the window last looked.
            m_host.runCommand(command);
            return true;
        }
    return VemtoView::PreTranslateKey(event);
}

void CGenericEditorView::OnModified(int position, int type, int length, int linesAdded, int line)
{
    CGenericEditorDoc* d = document();
    if (!d || d->view() != this) {
        VemtoView::OnModified(position, type, length, linesAdded, line);
        return;
    }
    const bool change = type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
    if (change) {
        // A lit tag no longer stands where it was; the tag at the caret is lit again once the
        // page is parsed anew (a reload may leave the caret where it was).
        m_tagMatchPending = true;
        const long lit = SendMessage(EditMsg::SCI_GETBRACEHIGHLIGHTSTYLE);
        if (lit == EditMsg::STYLE_TAGLIGHT || lit == EditMsg::STYLE_TAGBAD)
            SendMessage(EditMsg::SCI_TAGBADLIGHT, static_cast<unsigned long>(-1), -1);
    }
    // A text change waits while a re-lex holds the parser lock.
    if ((type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) && d->tokenStream() && !m_parserLockHeld) {
        EditorLocks::take(EditorLocks::parserMutex());
        m_parserLockHeld = true;
    }
    if (change) {
        if (m_parserLockHeld) {
            m_parserLockHeld = false;
            EditorLocks::parserMutex().unlock();
        }
        m_lastChangePosition = position;
        // An edit in the millisecond a parse started still makes that parse out of date.
        d->setLastEditTick(d->nextEditTick());
        // The notification gives no line for text changes.
        (void)line;
        const int changeLine = int(SendMessage(SCI_LINEFROMPOSITION, position));
        recordModification({ type, position, length, changeLine, linesAdded, d->lastEditTick() });
        if (linesAdded != 0)
            FollowBookmarks();
        const int delta = (type & SC_MOD_INSERTTEXT) ? length : -length;
        d->AddChangedRange(position, qMax(0, delta), delta, linesAdded);
        // An undo or redo of a step that changed several lines at once (Replace All, a
        // reindent, a paste over lines) is a whole-text change like the step itself.
        if (type & SC_MULTISTEPUNDOREDO) {
            if (m_undoStepsLine < 0)
                m_undoStepsLine = changeLine;
            if (changeLine != m_undoStepsLine || linesAdded != 0)
                m_undoStepsLines = true;
            if (type & SC_LASTSTEPINUNDOREDO) {
                if (m_undoStepsLines)
                    OnWholeTextEdited();
                m_undoStepsLine = -1;
                m_undoStepsLines = false;
            }
        }
    }
    VemtoView::OnModified(position, type, length, linesAdded, line);
}

void CGenericEditorView::OnWholeTextEdited()
{
    if (CGenericEditorDoc* d = document())
        d->AddWholeTextCheck();
}

void CGenericEditorView::RequestOutlineSync()
{
    if (CGenericEditorDoc* d = document(); d && d->GetSourceFileInfo()) {
        uint32_t tick = uint32_t(TickClock::now());
        if (tick % 2 == 0)
            tick -= 1;
        m_outlineSyncTick = tick;
    }
}

bool CGenericEditorView::MatchTagAtCaret(long caret)
{
    m_tagMatchPending = false;
    CGenericEditorDoc* d = document();
    SourceFileInfo* file = d ? d->GetSourceFileInfo() : nullptr;
    const std::shared_ptr<const PageElementIndex> page = file ? file->getPageElements() : nullptr;
    if (!page || !hasFocus())
        return false;
    matching().SetTagRanges(-1, -1, -1, -1);
    if (d->GetParsedTextTick() < d->lastEditTick()) {
        m_tagMatchPending = true;
        return false;
    }
    lightTagAt(*this, *page, caret);
    return true;
}

void CGenericEditorView::OnIdle()
{
    VemtoView::OnIdle();
    // The tag at the caret, once the parse is as new as the text (after an edit or a reload).
    if (m_tagMatchPending)
        MatchTagAtCaret(SendMessage(SCI_GETCURRENTPOS));
    if (m_keyPressed && TickClock::now() - m_lastKeyTick >= TypingPauseMs)
        m_keyPressed = false;
    CGenericEditorDoc* d = document();
    if (!d)
        return;
    // One backup after each burst of changes, while this editor has the focus.
    if (hasFocus() && !m_keyPressed && d->changeState() != 0 && d->changedSinceBackup() && !d->isExternal()) {
        const QString target = d->backupPath();
        if (!target.isEmpty() && d->WriteBackup(target))
            d->clearChangedSinceBackup();
    }
    SyncOutlineWithCaret();
}

void CGenericEditorView::SyncOutlineWithCaret()
{
    const uint32_t t = m_outlineSyncTick;
    if (t == 0)
        return;
    const uint32_t elapsed = uint32_t(TickClock::now()) - t;
    // After a second the sync waits for the code model; before that an odd tick allows one
    // quick attempt that gives way to a busy model.
    std::optional<SymbolsLockState::WriteLock> lock;
    if (elapsed >= 1000) {
        m_outlineSyncTick = 0;
        lock.emplace(getSymbolsLockState());
    } else if (t % 2 == 1 && elapsed >= 200) {
        lock.emplace(getSymbolsLockState(), 0);
        if (!lock->isLocked()) {
            m_outlineSyncTick = t - 1 == 0 ? 0xFFFFFFFEu : t - 1;
            return;
        }
        m_outlineSyncTick = 0;
    } else {
        return;
    }
    CGenericEditorDoc* d = document();
    ClassViewSelection* classView = m_host.classViewSelection();
    SourceFileInfo* file = d ? d->GetSourceFileInfo() : nullptr;
    if (!file || !classView || !classView->showsClassView())
        return;
    const int caret = int(SendMessage(SCI_GETCURRENTPOS));
    const int line = int(SendMessage(SCI_LINEFROMPOSITION, caret)) + 1;
    const int column = int(SendMessage(SCI_GETCOLUMN, caret)) + 1;
    if (const quint64 handle = classViewItemAt(*file, line, column))
        classView->selectClassViewItem(handle);
}

CommentStyles CGenericEditorView::GetCommentStyles() const
{
    switch (lexerId()) {
    case EditMsg::SCLEX_JAVA:
    case EditMsg::SCLEX_JS: return { 1, 3 };
    case EditMsg::SCLEX_JSP: return { 42, 44 };
    default: return {};
    }
}
