/*
 * Puts a layer of added messages, lexers and key commands over the QScintilla widget. SendMessage
 * brings a call to the UI thread, answerAdded handles it or lets it pass, and the internal send
 * goes to the component past that layer. The control's own lexers run as Scintilla's container
 * lexer through onStyleNeeded; for some built-in lexers ensureLabels adds the fold labels
 * afterwards, with m_labelledTo marking how far they are valid. Labels belong to the document, not
 * the window, so attachDocument must follow a change of the document pointer.
 */
#include "editcontrol/CScintillaCtrl.h"

#include "editcontrol/BraceEnclosing.h"
#include "editcontrol/CLikeLexer.h"
#include "editcontrol/CompletionList.h"
#include "editcontrol/ContainerLexer.h"
#include "editcontrol/DocumentExporter.h"
#include "editcontrol/DocumentLabelRegistry.h"
#include "editcontrol/FoldLabels.h"
#include "editcontrol/JspPageLexer.h"
#include "editcontrol/LexerCatalogue.h"
#include "editcontrol/MarkerImages.h"
#include "editcontrol/OnScreen.h"
#include "editcontrol/TagFolder.h"
#include "editcontrol/TagHighlight.h"
#include "editcontrol/TipWindows.h"
#include "platform/MessageLayer.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <cstring>

namespace {

// The list never takes the focus: another window or pane taking it ends an open list.
class FocusLossEndsList : public QObject
{
public:
    FocusLossEndsList(QObject* control, CompletionList& list) : QObject(control), m_list(list) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_list.cancel();
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned: the list is a member of the control and ends before the control's child objects
    // do.
    CompletionList& m_list;
};

constexpr int MarginCount = 5;
// Key bindings are packed as Scintilla packs them for SCI_ASSIGNCMDKEY: the key in the low 16
// bits, the modifiers above.
constexpr int ScintillaKeyShift = 16;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// A text answered as Scintilla answers texts: its length, copied with its NUL when there is a buffer.
long copyOut(const char* text, char* buffer)
{
    const size_t length = std::strlen(text);
    if (buffer)
        std::memcpy(buffer, text, length + 1);
    return static_cast<long>(length);
}

} // namespace

// The default document exists once the base is built, so its labels are attached here before the
// notifications are connected. The handlers that follow keep m_labelledTo and the parent's scroll
// bars up to date.
CScintillaCtrl::CScintillaCtrl(QWidget* parent)
    : QsciScintillaBase(parent),
      m_foldLabels(std::make_unique<FoldLabels>(*this)),
      m_markerImages(std::make_unique<MarkerImages>(*this)),
      m_tagHighlight(std::make_unique<TagHighlight>(*this)),
      m_completion(std::make_unique<CompletionList>(*this))
{
    send(SCI_SETCODEPAGE, SC_CP_UTF8);
    installEventFilter(new FocusLossEndsList(this, *m_completion));
    m_foldLabelTexts = {
        {EditMsg::FOLDLABEL_DEFAULT, "..."},
        {EditMsg::FOLDLABEL_COMMENT, "Comment"},
        {EditMsg::FOLDLABEL_DOCCOMMENT, "Doc Comment"},
        {EditMsg::FOLDLABEL_IMPORTS, "imports"},
        {EditMsg::FOLDLABEL_CLASS, "class"},
        {EditMsg::FOLDLABEL_METHOD, "method"},
    };
    // The stock bindings of the key commands whose behaviour the control changes.
    m_keyCommands[SCK_END] = SCI_LINEEND;
    m_keyCommands[SCK_HOME] = SCI_VCHOME;
    attachDocument(reinterpret_cast<void*>(send(SCI_GETDOCPOINTER)));
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, &CScintillaCtrl::onStyleNeeded);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this](int position, int type, const char*, int, int, int, int, int, int, int) {
        // Labels before a change stay valid; the next ensureLabels repeats the pass from the line
        // of the earliest change.
        if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
            m_labelledTo = std::min(m_labelledTo, position);
    });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int) { setParentScrollBars(m_parentScrollBars); });
    // QScintilla moves its bars without their signals: scrolling shows in the update notification.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_H_SCROLL))
            setParentScrollBars(m_parentScrollBars);
    });
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int) { setParentScrollBars(m_parentScrollBars); });
}

// The members, the completion list among them, end before the base deletes its children. A focus
// filter still installed then would cancel a list that is gone.
CScintillaCtrl::~CScintillaCtrl()
{
    // Filters that live on the control as its children (the list's, the debugger's) go before
    // the widget's own end, which still sends events (its focus leaves): none of them sees a
    // control that is one no longer.
    for (QObject* child : children())
        removeEventFilter(child);
    if (!m_ownsDocument && m_document) {
        // Scintilla releases its reference when the window goes; the holder keeps the document.
        send(SCI_ADDREFDOCUMENT, 0, reinterpret_cast<long>(m_document));
        // The label data is counted next to Scintilla's own count, so the labels outlive this
        // window together with the document.
        DocumentLabelRegistry::addReference(m_document);
    }
}

namespace {

// A tip is placed beside its text whatever the screen: near the screen's right or bottom
// edge it is moved in so that it reads whole.
void keepTipsOnScreen(QWidget& control)
{
    for (QWidget* tip : control.findChildren<QWidget*>())
        if (tip->isWindow() && tip->isVisible())
            tip->setGeometry(OnScreen::fit(tip->geometry(), &control));
}

} // namespace

// The entry for callers on any thread. The lambda refers to this call's arguments, which holds
// because sendCall comes back with the answer.
long CScintillaCtrl::SendMessage(unsigned int message, unsigned long wParam, long lParam)
{
    if (!MessageLayer::isUiThread())
        return static_cast<long>(MessageLayer::sendCall([&]() -> qintptr { return sendOnUiThread(message, wParam, lParam); }));
    return sendOnUiThread(message, wParam, lParam);
}

// The added messages get the first look; whatever they leave unhandled goes on to Scintilla with
// its arguments unchanged.
long CScintillaCtrl::sendOnUiThread(unsigned int message, unsigned long wParam, long lParam)
{
    bool handled = true;
    const long result = answerAdded(message, wParam, lParam, handled);
    if (handled)
        return result;
    // A tip asked for while a menu is open is dropped, not delayed.
    if (message == SCI_CALLTIPSHOW && TipWindows::menuIsUp())
        return 0;
    const long answer = send(message, wParam, lParam);
    if (message == SCI_CALLTIPSHOW)
        keepTipsOnScreen(*this);
    return answer;
}



// Answers the added messages and watches some of Scintilla's. "handled" comes in true: a case that
// just notes something sets it to false, and the caller then sends the same message on.
long CScintillaCtrl::answerAdded(unsigned int message, unsigned long wParam, long lParam, bool& handled)
{
    const int line = static_cast<int>(wParam);
    bool listMessage = false;
    // The completion list is asked before all else, so a message it claims never reaches the cases
    // below.
    const long listAnswer = m_completion->message(message, wParam, lParam, listMessage);
    if (listMessage)
        return listAnswer;
    switch (message) {
    case EditMsg::SCI_VCEND:
        return keyCommand(message);
    case EditMsg::SCI_GETLABELPOS:
        return lineLabels().labelPos(line);
    case EditMsg::SCI_SETLABELPOS:
        return m_labels->setLabelPos(line, static_cast<int>(lParam));
    case EditMsg::SCI_GETLINEKEYVALUE:
        return lineLabels().lineKeyValue(line, static_cast<int>(lParam));
    case EditMsg::SCI_SETLINEKEYVALUE:
        return m_labels->setLineKeyValue(line, static_cast<int>(lParam), 0);
    case EditMsg::SCI_SETFOLDLABELMODE:
        m_foldLabelMode = wParam != 0;
        m_foldLabels->modeChanged();
        return 0;
    case EditMsg::SCI_SETFOLDLABELTEXT: {
        const int kind = static_cast<int>(wParam);
        // A text for any other kind is ignored, as foldLabelText would never read it.
        const bool known = kind == EditMsg::FOLDLABEL_DEFAULT || (kind >= EditMsg::FOLDLABEL_COMMENT && kind <= EditMsg::FOLDLABEL_METHOD)
            || kind == EditMsg::FOLDLABEL_EXTRA1 || kind == EditMsg::FOLDLABEL_EXTRA2;
        // The text is copied: a caller's buffer need not outlive the window.
        if (known && lParam)
            m_foldLabelTexts[kind] = QByteArray(reinterpret_cast<const char*>(lParam));
        return 0;
    }
    case EditMsg::SCI_GETLABELKIND:
        return lineLabels().labelKind(line);
    case EditMsg::SCI_SETLABELKIND:
        return m_labels->setLabelKind(line, static_cast<int>(lParam));
    case EditMsg::SCI_GETFOLDLABELMODE:
        return m_foldLabelMode ? 1 : 0;
    case EditMsg::SCI_BRACEENCLOSINGBACK:
    case EditMsg::SCI_BRACEENCLOSINGFORWARD:
    case EditMsg::SCI_BRACEENCLOSINGBACKSTRICT:
    case EditMsg::SCI_BRACEENCLOSINGFORWARDSTRICT: {
        const bool forward = message == EditMsg::SCI_BRACEENCLOSINGFORWARD || message == EditMsg::SCI_BRACEENCLOSINGFORWARDSTRICT;
        // The strict pair passes false: a bracket at the position then counts in fewer cases, and
        // the search goes on to the one enclosing it.
        const bool counting = message == EditMsg::SCI_BRACEENCLOSINGBACK || message == EditMsg::SCI_BRACEENCLOSINGFORWARD;
        return BraceEnclosing::find(*this, line, forward, counting, reinterpret_cast<BraceStyleFilter>(lParam));
    }
    case EditMsg::SCI_TAGHIGHLIGHT:
        m_braceHighlightStyle = EditMsg::STYLE_TAGLIGHT;
        m_tagHighlight->setFirst(static_cast<int>(wParam), static_cast<int>(lParam), EditMsg::STYLE_TAGLIGHT);
        return 0;
    case EditMsg::SCI_TAGHIGHLIGHT2:
        m_braceHighlightStyle = EditMsg::STYLE_TAGLIGHT;
        m_tagHighlight->setSecond(static_cast<int>(wParam), static_cast<int>(lParam), EditMsg::STYLE_TAGLIGHT);
        return 0;
    case EditMsg::SCI_TAGBADLIGHT:
        m_braceHighlightStyle = EditMsg::STYLE_TAGBAD;
        m_tagHighlight->setFirst(static_cast<int>(wParam), static_cast<int>(lParam), EditMsg::STYLE_TAGBAD);
        // A bad tag has no partner, so the second range of an earlier pair is emptied.
        m_tagHighlight->setSecond(-1, -1, EditMsg::STYLE_TAGBAD);
        return 0;
    case EditMsg::SCI_GETBRACEHIGHLIGHTSTYLE:
        return m_braceHighlightStyle;
    case SCI_BRACEHIGHLIGHT:
    case SCI_BRACEBADLIGHT:
        // Brace and tag highlights exclude each other: a brace message ends the tag ranges,
        // records its own style and then goes on to Scintilla.
        m_tagHighlight->end();
        m_braceHighlightStyle = message == SCI_BRACEHIGHLIGHT ? EditMsg::STYLE_BRACELIGHT : EditMsg::STYLE_BRACEBAD;
        handled = false;
        return 0;
    case EditMsg::SCI_SETHOTSPOTHOVER:
        m_hotspotHover = wParam != 0;
        return 0;
    case EditMsg::SCI_UNUSED_2539:
        return 0;
    case EditMsg::SCI_SETANCHORMODE:
        m_anchorMode = wParam != 0;
        return 0;
    case EditMsg::SCI_STYLESETEXPORTED: {
        const size_t style = static_cast<size_t>(wParam);
        // The flags grow on demand; a style beyond the end reads as not exported.
        if (style >= m_exported.size())
            m_exported.resize(style + 1, false);
        m_exported[style] = lParam != 0;
        viewport()->update();
        return 0;
    }
    case EditMsg::SCI_EXPORTRTF:
    case EditMsg::SCI_EXPORTHTML:
    case EditMsg::SCI_EXPORTXML: {
        const char* name = reinterpret_cast<const char*>(wParam);
        const DocumentExporter::Format format = message == EditMsg::SCI_EXPORTRTF ? DocumentExporter::Format::Rtf
            : message == EditMsg::SCI_EXPORTHTML                                 ? DocumentExporter::Format::Xhtml
                                                                                  : DocumentExporter::Format::Xml;
        return name ? DocumentExporter(*this).exportTo(format, QString::fromUtf8(name)) : 0;
    }
    case EditMsg::SCI_COPYRTF:
        DocumentExporter(*this).copyRtf();
        return 0;
    case EditMsg::SCI_SETPARENTSCROLLBARS:
        setParentScrollBars(wParam != 0);
        return 0;
    case EditMsg::SCI_SETOWNSDOCUMENT:
        m_ownsDocument = lParam != 0;
        return 0;
    case SCI_SETLEXER:
        return setLexer(static_cast<int>(wParam));
    case SCI_SETLEXERLANGUAGE: {
        const char* name = reinterpret_cast<const char*>(lParam);
        const int id = name ? LexerCatalogue::idOf(name) : -1;
        // A name the catalogue knows takes the same path as SCI_SETLEXER. For any other name the
        // own lexer is dropped and the id is read back from Scintilla, which makes the choice.
        if (id >= 0)
            return setLexer(id);
        m_lexer.reset();
        send(message, wParam, lParam);
        m_lexerId = static_cast<int>(send(SCI_GETLEXER));
        return 0;
    }
    case SCI_GETLEXER:
        return m_lexerId;
    case SCI_DESCRIBEKEYWORDSETS:
        if (!m_lexer) {
            handled = false;
            return 0;
        }
        return copyOut(m_lexer->wordListDescriptions(), reinterpret_cast<char*>(lParam));
    case SCI_SETKEYWORDS:
        // The lists are copied for the control's own lexers and label passes, and the message
        // still goes on for Scintilla's lexers. New words can change any line, so the labels start
        // over.
        if (wParam < m_keywords.size())
            m_keywords[wParam].set(QByteArray(lParam ? reinterpret_cast<const char*>(lParam) : ""));
        m_labelledTo = 0;
        handled = false;
        return 0;
    case SCI_SETPROPERTY:
        m_labelledTo = 0;
        handled = false;
        return 0;
    case SCI_COLOURISE:
        // Scintilla's own lexers restyle and refold from here: their labels follow.
        m_labelledTo = std::min(m_labelledTo, static_cast<int>(wParam));
        handled = false;
        return 0;
    case SCI_GETFOLDLEVEL:
        // With "fold.at.else" the tag folder changes the markup lexers' levels.
        ensureLabels();
        handled = false;
        return 0;
    case SCI_SETDOCPOINTER:
        send(message, wParam, lParam);
        // The pointer is read back, not taken from the argument: for a null argument Scintilla
        // makes a new empty document.
        attachDocument(reinterpret_cast<void*>(send(SCI_GETDOCPOINTER)));
        return 0;
    case SCI_CREATEDOCUMENT: {
        const long document = send(message, wParam, lParam);
        // A new document comes with one reference for its creator; the label registry counts it
        // too, so that the later release balances.
        DocumentLabelRegistry::addReference(reinterpret_cast<void*>(document));
        return document;
    }
    case SCI_ADDREFDOCUMENT:
        DocumentLabelRegistry::addReference(reinterpret_cast<void*>(lParam));
        handled = false;
        return 0;
    case SCI_RELEASEDOCUMENT:
        DocumentLabelRegistry::releaseReference(reinterpret_cast<void*>(lParam));
        handled = false;
        return 0;
    case SCI_MARKERDEFINE:
        // Symbols drawn by this layer never reach Scintilla. Any other symbol first drops the
        // image kept for that marker number, or the old picture would stay.
        if (MarkerImages::drawnHere(static_cast<int>(lParam))) {
            m_markerImages->define(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        }
        m_markerImages->forget(static_cast<int>(wParam));
        // A number no symbol names (below the character symbols) fills the marker's rectangle.
        if (lParam > SC_MARK_BOOKMARK && lParam < SC_MARK_CHARACTER)
            return send(SCI_MARKERDEFINE, wParam, SC_MARK_FULLRECT);
        handled = false;
        return 0;
    case SCI_MARKERSETFORE:
        m_markerImages->setFore(static_cast<int>(wParam), lParam);
        handled = false;
        return 0;
    case SCI_MARKERSETBACK:
        m_markerImages->setBack(static_cast<int>(wParam), lParam);
        handled = false;
        return 0;
    case SCI_TOGGLEFOLD:
        m_foldLabels->toggle(line);
        return 0;
    case SCI_FOLDLINE:
        m_foldLabels->foldLine(line, static_cast<int>(lParam));
        return 0;
    case SCI_LINEEND:
    case SCI_VCHOME:
        return keyCommand(message);
    case SCI_ASSIGNCMDKEY:
        if (lParam == EditMsg::SCI_VCEND || lParam == SCI_LINEEND || lParam == SCI_VCHOME) {
            // The key is bound here and unbound in Scintilla; keyPressEvent looks it up. Binding
            // the key to another command takes the opposite way: the entry is erased and Scintilla
            // gets the binding.
            m_keyCommands[static_cast<int>(wParam)] = static_cast<unsigned int>(lParam);
            // Scintilla must not also act on the key.
            send(SCI_CLEARCMDKEY, wParam);
            return 0;
        }
        m_keyCommands.erase(static_cast<int>(wParam));
        handled = false;
        return 0;
    case SCI_CLEARCMDKEY:
        m_keyCommands.erase(static_cast<int>(wParam));
        handled = false;
        return 0;
    case SCI_STARTRECORD:
        // Remembered so that keyCommand can report its commands to the macro and moveCaret can
        // pause the recording.
        m_recordingMacro = true;
        handled = false;
        return 0;
    case SCI_STOPRECORD:
        m_recordingMacro = false;
        handled = false;
        return 0;
    default:
        handled = false;
        return 0;
    }
}

QByteArray CScintillaCtrl::foldLabelText(int kind) const
{
    // Kinds without a text of their own fall back to the default one. A kind that may have one but
    // was given none, such as an extra kind, yields an empty text.
    const bool own = (kind >= EditMsg::FOLDLABEL_COMMENT && kind <= EditMsg::FOLDLABEL_METHOD)
        || kind == EditMsg::FOLDLABEL_EXTRA1 || kind == EditMsg::FOLDLABEL_EXTRA2;
    auto it = m_foldLabelTexts.find(own ? kind : EditMsg::FOLDLABEL_DEFAULT);
    return it == m_foldLabelTexts.end() ? QByteArray() : it->second;
}

bool CScintillaCtrl::styleExported(int style) const
{
    return style >= 0 && static_cast<size_t>(style) < m_exported.size() && m_exported[static_cast<size_t>(style)];
}

int CScintillaCtrl::styleMask() const
{
    // A lexer with 5 style bits gives (1 << 5) - 1 = 31; without an own lexer all 8 bits are
    // style.
    return m_lexer ? (1 << m_lexer->styleBits()) - 1 : 0xFF;
}

// Tries the control's own lexers first and Scintilla's after. Labels and label pass are reset
// either way, as they depend on the lexer.
long CScintillaCtrl::setLexer(int id)
{
    if (id == EditMsg::SCLEX_HTML && m_jspPages)
        m_lexer = std::make_unique<JspPageLexer>();
    else
        m_lexer = LexerCatalogue::create(id);
    m_labelledTo = 0;
    m_labelPass = LabelPass::None;
    if (m_lexer) {
        // Scintilla is told that its container does the styling, so it asks through
        // SCN_STYLENEEDED; SCI_GETLEXER still answers the id that was set.
        send(SCI_SETLEXER, SCLEX_CONTAINER);
        m_lexerId = id;
        return 0;
    }
    send(SCI_SETLEXER, static_cast<unsigned long>(id));
    // Read back because Scintilla need not accept the number; the label pass must match the lexer
    // that is really in use.
    m_lexerId = static_cast<int>(send(SCI_GETLEXER));
    if (m_lexerId == EditMsg::SCLEX_CPP) {
        m_labelPass = LabelPass::CLike;
        if (!m_cLikeLabels) {
            m_cLikeLabels = std::make_unique<CLikeLexer>(EditMsg::SCLEX_CPP, "cpp", false);
            // Scintilla's lexer writes the fold levels itself. This second one would overwrite
            // them, so it is limited to labels.
            m_cLikeLabels->setWritesLevels(false);
        }
    } else if (m_lexerId == EditMsg::SCLEX_HTML) {
        m_labelPass = LabelPass::Markup;
    } else if (m_lexerId == EditMsg::SCLEX_XML) {
        m_labelPass = LabelPass::Xml;
    }
    return 0;
}

// Brings the labels up to date when they are asked for, from the first stale line to the end of
// the text. With an own lexer there is nothing to do here, since its fold writes them while
// styling.
void CScintillaCtrl::ensureLabels()
{
    if (m_labelPass == LabelPass::None || m_labelling)
        return;
    const int length = static_cast<int>(send(SCI_GETLENGTH));
    // Zero always means start over, even for an empty text. The pass therefore leaves at least 1:
    // with length 0 the mark becomes 1, and the next call returns here.
    if (m_labelledTo >= length && m_labelledTo > 0)
        return;
    m_labelling = true;
    const int start = static_cast<int>(send(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lineFromPosition(std::min(m_labelledTo, length)))));
    // The folders below read styles, so the text has to be coloured to its end first. Sent past
    // answerAdded, this does not lower m_labelledTo as a caller's SCI_COLOURISE does.
    send(SCI_COLOURISE, static_cast<unsigned long>(start), -1);
    LexerStyler styler(*this, *m_labels, m_keywords);
    styler.startPass(start, 0);
    switch (m_labelPass) {
    case LabelPass::CLike:
        m_cLikeLabels->fold(styler, start, length - start, start > 0 ? styler.styleAt(start - 1) : 0);
        break;
    case LabelPass::Markup:
    case LabelPass::Xml:
        TagFolder::fold(styler, start, length - start, m_labelPass == LabelPass::Xml);
        break;
    case LabelPass::None:
        break;
    }
    // Taken from the length measured before the pass. Clearing the flag afterwards lets later
    // requests in again.
    m_labelledTo = std::max(length, 1);
    m_labelling = false;
}

// Replaces a range and, for a change within one line, sends the change notifications itself in
// place of the component. The range must be valid and ordered, since its size gives the size of
// the copy below.
void CScintillaCtrl::replaceInLine(qint64 start, qint64 end, const QByteArray& text)
{
    send(SCI_SETTARGETSTART, static_cast<unsigned long>(start));
    send(SCI_SETTARGETEND, static_cast<unsigned long>(end));
    const long mask = send(SCI_GETMODEVENTMASK);
    const long textChanges = SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT;
    // The short way needs a receiver that wants text changes, no active accessibility client, and
    // no line break gained or lost. The emitted notifications can then state zero added lines.
    const bool quiet = !QAccessible::isActive() && (mask & textChanges) && !text.contains('\n') && !text.contains('\r')
        && lineFromPosition(static_cast<int>(start)) == lineFromPosition(static_cast<int>(end));
    if (!quiet) {
        send(SCI_REPLACETARGET, static_cast<unsigned long>(text.size()), reinterpret_cast<long>(text.constData()));
        return;
    }
    // The removed text is needed for its notification and has to be copied before the replacement
    // destroys it.
    QByteArray removed(static_cast<qsizetype>(end - start), Qt::Uninitialized);
    copyRange(start, end, removed.data());
    // The notifications before a change still come from the component: their receivers may
    // have to wait for the text.
    // The mask is matched against every flag of a notification: the text changes go
    // with the flags that say who made them; the other kinds keep their own flag.
    const long madeBy = SC_PERFORMED_USER | SC_PERFORMED_UNDO | SC_PERFORMED_REDO | SC_MULTISTEPUNDOREDO | SC_LASTSTEPINUNDOREDO
        | SC_STARTACTION | SC_MULTILINEUNDOREDO;
    send(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask & ~(textChanges | madeBy)));
    send(SCI_REPLACETARGET, static_cast<unsigned long>(text.size()), reinterpret_cast<long>(text.constData()));
    // The mask is restored before the signals go out, so that an edit made by a receiver is
    // reported as usual.
    send(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
    const int at = static_cast<int>(start);
    // Deletion comes before insertion, as in the component. Replacing "ab" at 10 by "xyz" reports
    // 2 characters deleted at 10, then 3 inserted at 10. The constructor's handler also lowers
    // m_labelledTo by them.
    if (!removed.isEmpty() && (mask & SC_MOD_DELETETEXT)) {
        emit SCEN_CHANGE();
        emit SCN_MODIFIED(at, SC_MOD_DELETETEXT | SC_PERFORMED_USER, removed.constData(), int(removed.size()), 0, 0, 0, 0, 0, 0);
    }
    if (!text.isEmpty() && (mask & SC_MOD_INSERTTEXT)) {
        emit SCEN_CHANGE();
        emit SCN_MODIFIED(at, SC_MOD_INSERTTEXT | SC_PERFORMED_USER, text.constData(), int(text.size()), 0, 0, 0, 0, 0, 0);
    }
}

void CScintillaCtrl::attachDocument(void* document)
{
    // Pointer and label data change together; the destructor uses the pointer to hand back a
    // document the control does not own.
    m_document = document;
    m_labels = DocumentLabelRegistry::dataFor(document);
}

qint64 CScintillaCtrl::length() const
{
    if (!MessageLayer::isUiThread())
        return MessageLayer::sendCall([this]() -> qintptr { return send(SCI_GETLENGTH); });
    return send(SCI_GETLENGTH);
}

// Copies the part of the range that lies within the text and answers its size, without adding a
// NUL. With 100 characters, 90 to 120 gives 10; a reversed range gives 0.
qint64 CScintillaCtrl::copyRange(qint64 start, qint64 end, char* destination) const
{
    // Length, clamping and copy run in one call on the UI thread, so no edit on that thread can
    // come between them.
    auto copy = [&]() -> qintptr {
        const qint64 total = send(SCI_GETLENGTH);
        const qint64 from = std::clamp<qint64>(start, 0, total);
        const qint64 to = std::clamp<qint64>(end, from, total);
        // The range alone: the whole text's pointer would move the gap of the buffer to its end.
        if (to > from)
            std::memcpy(destination, reinterpret_cast<const char*>(send(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(to - from))),
                        static_cast<size_t>(to - from));
        return to - from;
    };
    if (!MessageLayer::isUiThread())
        return MessageLayer::sendCall(copy);
    return copy();
}

int CScintillaCtrl::lineFromPosition(int position) const
{
    return static_cast<int>(send(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
}

// Goes to Scintilla directly and so does not start a label pass, unlike SCI_GETFOLDLEVEL through
// SendMessage.
int CScintillaCtrl::foldLevel(int line) const { return static_cast<int>(send(SCI_GETFOLDLEVEL, static_cast<unsigned long>(line))); }

bool CScintillaCtrl::lineVisible(int line) const { return send(SCI_GETLINEVISIBLE, static_cast<unsigned long>(line)) != 0; }

// Widens Scintilla's request to whole lines, as a lexer resumes at a line start. If styling ended
// at 25 in a line starting at 20, and position 47 lies in a line ending before 60, the pass covers
// 20 to 60.
void CScintillaCtrl::onStyleNeeded(int position)
{
    // The flag stops a request raised by the pass itself from starting a second one inside it.
    if (!m_lexer || m_styling)
        return;
    const int endStyled = static_cast<int>(send(SCI_GETENDSTYLED));
    const int start = static_cast<int>(send(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lineFromPosition(endStyled))));
    const int lastLine = lineFromPosition(position);
    const int lineCount = static_cast<int>(send(SCI_GETLINECOUNT));
    const int end = lastLine + 1 < lineCount ? static_cast<int>(send(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1)))
                                             : static_cast<int>(send(SCI_GETLENGTH));
    runContainerLexer(start, end);
}

// One pass of the control's own lexer: colour the range, fold it, then flush the styles. m_styling
// must stay set until the flush is done.
void CScintillaCtrl::runContainerLexer(int start, int end)
{
    m_styling = true;
    LexerStyler styler(*this, *m_labels, m_keywords);
    styler.startPass(start, end - start);
    // The lexer resumes in the state of the character before the range; at the start of the text
    // that is style 0.
    const int initStyle = start > 0 ? styler.styleAt(start - 1) : 0;
    if (end > start)
        m_lexer->colourise(styler, start, end - start, initStyle);
    // The folder starts one line earlier: a line's fold depends on the line below it (the
    // end of an import run), which this pass may have changed.
    const int line = lineFromPosition(start);
    const int foldStart = line > 0 ? static_cast<int>(send(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1))) : start;
    if (end > foldStart)
        m_lexer->fold(styler, foldStart, end - foldStart, foldStart > 0 ? styler.styleAt(foldStart - 1) : 0);
    styler.flushStyles();
    if (end == start)
        send(SCI_STARTSTYLING, static_cast<unsigned long>(start), 0x1f);
    m_styling = false;
}

// Also called with the present value whenever a range or the scroll position changes: the policy
// is then left alone and just the two reports go out.
void CScintillaCtrl::setParentScrollBars(bool on)
{
    const bool changed = on != m_parentScrollBars;
    m_parentScrollBars = on;
    if (changed) {
        // Scintilla keeps updating the bars' ranges; only their display changes.
        const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
        setVerticalScrollBarPolicy(policy);
        setHorizontalScrollBarPolicy(policy);
    }
    if (!on)
        return;
    reportScrollBar(EditMsg::SCROLLBAR_VERTICAL, *verticalScrollBar());
    reportScrollBar(EditMsg::SCROLLBAR_HORIZONTAL, *horizontalScrollBar());
}

void CScintillaCtrl::reportScrollBar(int bar, const QScrollBar& scrollBar)
{
    // As the component reads a bar before setting it: an unchanged bar is left alone.
    ParentScrollInfo kept;
    // The receiver fills the local structure before the signal returns; with no receiver it stays
    // unfilled and the values below are sent.
    emit parentScrollQuery(EditMsg::SCPM_GETSCROLLINFO, bar, &kept);
    if (kept.filled && kept.minimum == scrollBar.minimum() && kept.maximum == scrollBar.maximum()
        && kept.page == scrollBar.pageStep() && kept.position == scrollBar.value())
        return;
    emit parentScrollInfo(EditMsg::SCPM_SETSCROLLINFO, bar | 1, scrollBar.minimum(), scrollBar.maximum(), scrollBar.pageStep(),
        scrollBar.value());
}

// The way back: takes the position the parent keeps and moves the hidden bar to it. The report
// that scrolling sets off then finds equal values in the parent and sends nothing.
void CScintillaCtrl::parentScrolled(int bar)
{
    if (!m_parentScrollBars)
        return;
    ParentScrollInfo kept;
    emit parentScrollQuery(EditMsg::SCPM_GETSCROLLINFO, bar, &kept);
    if (!kept.filled)
        return;
    QScrollBar* scrollBar = bar == EditMsg::SCROLLBAR_VERTICAL ? verticalScrollBar() : horizontalScrollBar();
    scrollBar->setValue(kept.position);
}

// Adds up the margin widths from the left. With widths 0, 16 and 14, where the third holds the
// fold symbols, x = 20 lies between 16 and 30 and gives margin 2.
int CScintillaCtrl::foldMarginAt(int x) const
{
    int left = 0;
    for (int margin = 0; margin < MarginCount; ++margin) {
        const int width = static_cast<int>(send(SCI_GETMARGINWIDTHN, static_cast<unsigned long>(margin)));
        const unsigned long mask = static_cast<unsigned long>(send(SCI_GETMARGINMASKN, static_cast<unsigned long>(margin)));
        if ((mask & EditMsg::FOLD_MARGIN_MASK) && left < x && x < left + width)
            return margin;
        left += width;
    }
    return -1;
}

void CScintillaCtrl::updateFoldHover(const QPoint& point)
{
    // At least 1, because the height is a divisor in the next line.
    const int height = std::max(1, static_cast<int>(send(SCI_TEXTHEIGHT, 0ul)));
    const int displayLine = static_cast<int>(send(SCI_GETFIRSTVISIBLELINE)) + point.y() / height;
    // The row on screen is turned into a document line, as folded and wrapped lines make the two
    // differ.
    const int line = static_cast<int>(send(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(displayLine)));
    int result = -1;
    // Over a header the block is its own, over any other line it is that of the fold parent; -1
    // stands for no block.
    if (foldMarginAt(point.x()) >= 0 && line >= 0 && line < static_cast<int>(send(SCI_GETLINECOUNT)))
        result = (foldLevel(line) & EditMsg::FOLD_HEADER) ? line : static_cast<int>(send(SCI_GETFOLDPARENT, static_cast<unsigned long>(line)));
    if (result == m_foldHoverLine)
        return;
    // The last line is kept so that mouse moves within the same block send no further
    // notification.
    m_foldHoverLine = result;
    emit extensionNotify(EditMsg::SCN_FOLDHOVER, 0, 0, result);
}

void CScintillaCtrl::mousePressEvent(QMouseEvent* event)
{
    // A click anywhere in the text ends an open list: the caret leaves the word it completes.
    m_completion->cancel();
    if (event->button() != Qt::LeftButton) {
        QsciScintillaBase::mousePressEvent(event);
        return;
    }
    emit extensionNotify(EditMsg::SCN_MOUSEDOWN, 0, 0, 0);
    QPointF position = event->position();
    Qt::KeyboardModifiers modifiers = event->modifiers();
    // In anchor mode a plain click acts as a Shift click, which extends the selection from its
    // anchor.
    if (m_anchorMode)
        modifiers |= Qt::ShiftModifier;
    // A click in a fold margin beside a line that is no header is a click at the line's text.
    if (foldMarginAt(static_cast<int>(position.x())) >= 0) {
        // The x of 0 is enough, as just the line at this height matters.
        const int at = static_cast<int>(send(SCI_POSITIONFROMPOINT, 0ul, static_cast<long>(position.y())));
        const int line = lineFromPosition(at);
        if (!(foldLevel(line) & EditMsg::FOLD_HEADER)) {
            int textLeft = 0;
            for (int margin = 0; margin < MarginCount; ++margin)
                textLeft += static_cast<int>(send(SCI_GETMARGINWIDTHN, static_cast<unsigned long>(margin)));
            // One pixel right of all margins, so Scintilla sees a click in the text and sends no
            // margin click.
            position.setX(textLeft + 1);
        }
    }
    // The position and modifiers are changed in a new event; whether it was accepted is copied
    // back so that Qt treats the original alike.
    QMouseEvent changed(event->type(), position, event->globalPosition(), event->button(), event->buttons(), modifiers);
    QsciScintillaBase::mousePressEvent(&changed);
    event->setAccepted(changed.isAccepted());
}

void CScintillaCtrl::mouseMoveEvent(QMouseEvent* event)
{
    updateFoldHover(event->position().toPoint());
    QsciScintillaBase::mouseMoveEvent(event);
    // Scintilla shows a hand over a hotspot. With hotspot hover off it is turned back into the
    // text cursor, except during a drag.
    if (!m_hotspotHover && event->buttons() == Qt::NoButton && viewport()->cursor().shape() == Qt::PointingHandCursor)
        viewport()->setCursor(Qt::IBeamCursor);
}

VemtoListBoxX* CScintillaCtrl::listBox() const { return m_completion->box(); }

bool CScintillaCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (KeepsKeyFromCommands(*key)) {
            // An accepted ShortcutOverride makes Qt deliver the key as a normal key press, which
            // then reaches keyPressEvent and not a shortcut.
            key->accept();
            return true;
        }
    }
    return QsciScintillaBase::event(event);
}

bool CScintillaCtrl::KeepsKeyFromCommands(const QKeyEvent& key)
{
    // A shown list or tip takes Esc before any window command bound to the key.
    return key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier
        && (m_completion->active() || SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE));
}

void CScintillaCtrl::wheelEvent(QWheelEvent* event)
{
    if (m_completion->wheel(event)) {
        event->accept();
        return;
    }
    QsciScintillaBase::wheelEvent(event);
}

// Offers the key in a fixed order: the open list, PreTranslateKey, the layer's own key commands,
// then Scintilla. The list gets afterTyping where the key may have changed the text.
void CScintillaCtrl::keyPressEvent(QKeyEvent* event)
{
    if (m_completion->keyPress(event)) {
        event->accept();
        return;
    }
    if (PreTranslateKey(event)) {
        event->accept();
        m_completion->afterTyping();
        return;
    }
    // The layer's own key commands are bound with their modifiers, as Scintilla binds keys:
    // End and Ctrl+End are different keys.
    int modifiers = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        modifiers |= SCMOD_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        modifiers |= SCMOD_CTRL;
    if (event->modifiers() & Qt::AltModifier)
        modifiers |= SCMOD_ALT;
    if (event->modifiers() & Qt::MetaModifier)
        modifiers |= SCMOD_META;
    const int key = commandKey(event->key(), modifiers);
    if (key) {
        // With Scintilla's numbers End is 305 and Ctrl+End is 305 + (2 << 16) = 131377, so the
        // stock End binding does not catch Ctrl+End.
        auto it = m_keyCommands.find(key | (modifiers << ScintillaKeyShift));
        if (it != m_keyCommands.end() && !m_completion->active()) {
            keyCommand(it->second);
            event->accept();
            return;
        }
    }
    QsciScintillaBase::keyPressEvent(event);
    m_completion->afterTyping();
}

// Carries out a command of this layer, whether it came by key or by message, and reports it once
// to a running macro recording.
long CScintillaCtrl::keyCommand(unsigned int command)
{
    if (m_recordingMacro)
        emit SCN_MACRORECORD(command, 0, nullptr);
    switch (command) {
    case EditMsg::SCI_VCEND:
        vcEnd();
        break;
    case SCI_LINEEND:
        lineEnd();
        break;
    case SCI_VCHOME:
        vcHome();
        break;
    default:
        break;
    }
    return 0;
}

// The send calls go past answerAdded, so m_recordingMacro stays set during the pause and the
// second test starts the recording again.
void CScintillaCtrl::moveCaret(int position)
{
    // The key command itself was recorded; the moves it is made of are not.
    if (m_recordingMacro)
        send(SCI_STOPRECORD);
    send(SCI_GOTOPOS, static_cast<unsigned long>(position));
    // Makes the new column the one that later up and down moves aim for.
    send(SCI_CHOOSECARETX);
    if (m_recordingMacro)
        send(SCI_STARTRECORD);
}

// Moves to the end of the line's visible text, or to the real line end when the caret is already
// there. For "foo();" with three blanks after it, starting at 0, the caret goes from 2 to 6, from
// 6 to 9 and from 9 back to 6.
void CScintillaCtrl::vcEnd()
{
    const int caret = static_cast<int>(send(SCI_GETCURRENTPOS));
    int line = lineFromPosition(caret);
    const bool collapsedHeader = (foldLevel(line) & EditMsg::FOLD_HEADER) && !send(SCI_GETFOLDEXPANDED, static_cast<unsigned long>(line));
    // For a collapsed block the end is that of its last line, which is hidden inside the fold.
    if (collapsedHeader)
        line = m_foldLabels->lastLineOfBlock(line);
    const int lineBegin = static_cast<int>(send(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    const int lineEnd = static_cast<int>(send(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    const char* text = reinterpret_cast<const char*>(send(SCI_GETCHARACTERPOINTER));
    int textEnd = lineEnd;
    // Stops at the line start, so a line of blanks has its text end there.
    while (textEnd > lineBegin && isBlank(text[textEnd - 1]))
        --textEnd;
    if (collapsedHeader)
        moveCaret(textEnd);
    else
        moveCaret(caret == textEnd ? lineEnd : textEnd);
}

// Scintilla's own command serves ordinary lines; on a collapsed header the caret goes behind the
// whole block.
void CScintillaCtrl::lineEnd()
{
    const int caret = static_cast<int>(send(SCI_GETCURRENTPOS));
    const int line = lineFromPosition(caret);
    const int level = foldLevel(line);
    if (!(level & EditMsg::FOLD_HEADER) || send(SCI_GETFOLDEXPANDED, static_cast<unsigned long>(line))) {
        send(SCI_LINEEND);
        return;
    }
    // The block's last line by level numbers alone.
    const int number = level & EditMsg::FOLD_NUMBER_MASK;
    const int lineCount = static_cast<int>(send(SCI_GETLINECOUNT));
    int last = line;
    // The block goes on while the lines lie deeper than the header: with levels 1 for the header
    // and 2, 3, 1 below it, the second line after the header is the last.
    while (last + 1 < lineCount && (foldLevel(last + 1) & EditMsg::FOLD_NUMBER_MASK) > number)
        ++last;
    moveCaret(static_cast<int>(send(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last))));
}

// The counterpart at the line start: when the caret belongs to a collapsed block, it goes to the
// first non-blank character of the header line, even from a line inside the fold.
void CScintillaCtrl::vcHome()
{
    const int caret = static_cast<int>(send(SCI_GETCURRENTPOS));
    const int header = m_labels->collapsedHeader(caret, *this);
    // All three tests are needed, because the header comes from the label data while the fold
    // state is Scintilla's. If either denies a collapsed block, the stock command runs.
    if (header < 0 || !(foldLevel(header) & EditMsg::FOLD_HEADER) || send(SCI_GETFOLDEXPANDED, static_cast<unsigned long>(header))) {
        send(SCI_VCHOME);
        return;
    }
    int position = static_cast<int>(send(SCI_POSITIONFROMLINE, static_cast<unsigned long>(header)));
    const int lineEnd = static_cast<int>(send(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(header)));
    const char* text = reinterpret_cast<const char*>(send(SCI_GETCHARACTERPOINTER));
    while (position < lineEnd && (text[position] == ' ' || text[position] == '\t'))
        ++position;
    moveCaret(position);
}
