/*
 * Implements a text editor view on the Scintilla component: loading and saving with an encoding,
 * line ends, margins, typing over closing characters, status texts, commands and printing.
 * LoadText fills the component and OnInitialUpdate then sets up margins and settles the line ends;
 * from there on the component's notifications reach OnModified and OnSavePointReached, which keep
 * the document's save state. The flags m_initialised and m_loading hold those notifications back
 * while a text is being put in. Commands and their enabled state go first to the editing and
 * matching helpers and then to the switches here. The component holds UTF-8 throughout, and
 * m_encoding matters when bytes are written.
 */
#include "editors/VemtoView.h"

#include "editors/EditorHost.h"
#include "editors/LineEnds.h"
#include "foundation/ClosedFileText.h"
#include "editors/OccurrenceMarks.h"
#include "editors/VemtoDoc.h"
#include "editors/ViewEditCommands.h"
#include "editors/ViewFolding.h"
#include "editors/ViewMatching.h"
#include "editors/ViewSearch.h"
#include "editors/VemtoPrinter.h"
#include "foundation/TextConversions.h"
#include "platform/TickClock.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/DlgEOLConversion.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

namespace {
// Null when no settings instance exists, so each caller needs its own fallback.
CGlobalSetting* settings()
{
    return CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance() : nullptr;
}
} // namespace

// Subscribes to the component before anything is loaded. The document may be null; if there is
// one, the view takes on its shared text before the editing set-up runs.
VemtoView::VemtoView(VemtoDoc* document, QWidget* parent)
    : CScintillaCtrl(parent), m_document(document)
{
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int linesAdded, int line, int, int, int, int) {
                // Filling the component also raises this notification. Without the two flags a
                // freshly opened file would be marked as changed.
                if (m_initialised && !m_loading)
                    OnModified(position, type, length, linesAdded, line);
            });
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, [this] {
        if (m_initialised && !m_loading)
            OnSavePointReached();
    });
    // Needs no such guard, since it touches only the margin width and not the document's save
    // state.
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] { UpdateLineNumberMargin(); });
    if (m_document)
        m_document->ShareEditDocument(this);
    setUpEditing();
}

VemtoView::~VemtoView()
{
    DetachMarkerRecords();
}

bool VemtoView::OnBeforeLoad(const char* block, qsizetype length, int encoding)
{
    (void)block, (void)length, (void)encoding;
    return true;
}

bool VemtoView::LoadText(const QByteArray& bytes, const QString& path)
{
    // Decoded as every text file is: the whole file decides, UTF-8 only when every byte of it
    // is, else the 8-bit code page.
    const ClosedFileText file = ClosedFileText::decode(bytes);
    const int encoding = file.encoding();
    // Asked only for the first load, with at most the first TextBlockSize bytes. A refusal returns
    // before anything in the view has changed; a reload of an initialised view skips the question.
    if (!m_initialised && !OnBeforeLoad(bytes.constData(), qMin<qsizetype>(bytes.size(), TextBlockSize), encoding))
        return false;
    m_encoding = encoding;
    // Stays set until the save point and caret are in place, so neither the clearing, the
    // insertion nor the save point reaches the document.
    m_loading = true;
    m_autoClose.clear();
    // A read-only component ignores changes, so the state left by an earlier load must be lifted
    // before the old text can be cleared.
    SendMessage(SCI_SETREADONLY, 0);
    SendMessage(SCI_CANCEL);
    // Collection is off during the replacement and the buffer is emptied after it, so undo can't
    // lead back to an empty or earlier text.
    SendMessage(SCI_SETUNDOCOLLECTION, 0);
    SendMessage(SCI_CLEARALL);
    // The component holds UTF-8 for every encoding; ANSI bytes become their characters.
    SendMessage(SCI_SETCODEPAGE, SC_CP_UTF8);
    m_loadReplaced = file.lossy();
    // The length is passed explicitly, so a zero byte within the text does not cut it short.
    SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(file.text().size()), file.text().constData());
    // Read-only means the file cannot be written here, or not back unchanged: bytes that the
    // decoding replaced (a lone surrogate, an odd last byte of UCS-2) would be lost.
    const QFileInfo info(path);
    SendMessage(SCI_SETREADONLY, (!path.isEmpty() && info.exists() && !info.isWritable()) || m_loadReplaced ? 1 : 0);
    SendMessage(SCI_SETUNDOCOLLECTION, 1);
    SendMessage(SCI_EMPTYUNDOBUFFER);
    SendMessage(SCI_SETSAVEPOINT);
    SendMessage(SCI_GOTOPOS, 0);
    m_loading = false;
    return true;
}

// Encodes the component's UTF-8 text into m_encoding. The optional flag is true if this encoding
// lost characters, or if the load had already replaced bytes, so a caller learns that the result
// is not a faithful copy either way.
QByteArray VemtoView::SaveText(bool* replaced) const
{
    auto* self = const_cast<VemtoView*>(this);
    const long length = self->SendMessage(SCI_GETLENGTH);
    QByteArray text(length, Qt::Uninitialized);
    if (length > 0)
        copyRange(0, length, text.data());
    bool lost = false;
    QByteArray out = ClosedFileText::encode(text, m_encoding, &lost);
    if (replaced)
        *replaced = lost || m_loadReplaced;
    return out;
}

// Changes the encoding of the next save and leaves the text alone. Nothing happens for the current
// code, a code outside 0 to 4, a read-only text or a view without a document.
void VemtoView::SetTextEncoding(int code)
{
    if (code == m_encoding || code < 0 || code > 4 || SendMessage(SCI_GETREADONLY) || !m_document)
        return;
    // Only a switch to or from ANSI asks and clears the undo buffer; between the Unicode encodings
    // the change goes straight through.
    if (code == EncodingAnsi || m_encoding == EncodingAnsi) {
        const int answer = PromptService::messageBox(QStringLiteral("Warning: The Undo Buffer will be cleared. "),
                                                     PromptService::MB_ICONWARNING,
                                                     { { PromptService::IDYES, LoadResourceString(StringIds::Continue) },
                                                       { PromptService::IDNO, LoadResourceString(StringIds::Cancel) } },
                                                     QStringLiteral("Warning"));
        if (answer != PromptService::IDYES)
            return;
        // The component holds the characters as UTF-8 either way: only the bytes of the
        // next save change.
        SendMessage(SCI_EMPTYUNDOBUFFER);
    }
    m_encoding = code;
    // The component sees no edit here, so the document has to be told itself that it now differs
    // from its file.
    m_document->SetSaveState(1);
}

// Sets the component's line end mode from the text and converts a mixed text if the settings or
// the user say so. A document without an existing file is left as it is.
void VemtoView::DetectLineEndings()
{
    if (!m_document || m_document->path().isEmpty() || !QFileInfo::exists(m_document->path()))
        return;
    // A further view of a split frame shows a text whose line ends were settled already.
    if (m_document->view() != this)
        return;
    CGlobalSetting* s = settings();
    const int defaultEol = s ? s->defaultEOL : EolLf;
    const long lines = SendMessage(SCI_GETLINECOUNT);
    int seen = -1;
    bool mixed = false;
    // Only the first 100 lines decide: a different line end further down goes unnoticed and leaves
    // the text unconverted.
    const long scan = qMin<long>(lines, 100);
    for (long line = 0; line < scan && !mixed; ++line) {
        const long end = SendMessage(SCI_GETLINEENDPOSITION, line);
        // The end position is where the line end begins. A last line without one gives neither
        // character and is passed over, while a carriage return needs a look at the next character
        // to tell CR from CRLF.
        const int c = int(SendMessage(SCI_GETCHARAT, end));
        int kind = -1;
        if (c == '\n')
            kind = EolLf;
        else if (c == '\r')
            kind = SendMessage(SCI_GETCHARAT, end + 1) == '\n' ? EolCrLf : EolCr;
        if (kind < 0)
            continue;
        // With CRLF on the first line and LF on the second, seen holds EolCrLf when EolLf arrives,
        // and the scan stops as mixed.
        if (seen >= 0 && kind != seen)
            mixed = true;
        else
            seen = kind;
    }
    if (!mixed && seen >= 0) {
        SendMessage(SCI_SETEOLMODE, seen);
    } else if (mixed && lines > 1) {
        // Without settings a mixed text is converted unasked, to LF.
        if (!s || s->autoConvert) {
            SendMessage(SCI_SETEOLMODE, defaultEol);
            ConvertLoadedLineEnds(defaultEol);
        } else {
            // The dialog hands back the chosen mode and whether to convert. The mode is set in
            // either case, so new line ends follow it even if the existing ones stay mixed.
            DlgEOLConversion dialog(defaultEol, [this](int mode, bool convert) {
                SendMessage(SCI_SETEOLMODE, mode);
                if (convert)
                    ConvertLoadedLineEnds(mode);
            }, this);
            PromptService::execDialog(&dialog);
        }
    } else {
        // Reached when no line end was found, as in an empty or one-line file.
        SendMessage(SCI_SETEOLMODE, defaultEol);
    }
}

void VemtoView::ConvertLoadedLineEnds(int mode)
{
    // The text just loaded has no marks yet: it is converted in one pass and replaced as one
    // change (the component's own conversion changes it one line end at a time, which takes
    // a time that grows with the square of the line count on a mixed file).
    const QByteArray text = GetText();
    const QByteArray converted = ConvertAllLineEnds(text, mode);
    // Leaving early keeps an unchanged text from counting as an edit.
    if (converted == text)
        return;
    SendMessage(SCI_BEGINUNDOACTION);
    // The target covers the whole text, measured in bytes, so the replacement is a single deletion
    // and insertion that one undo takes back.
    SendMessage(SCI_SETTARGETSTART, 0);
    SendMessage(SCI_SETTARGETEND, long(text.size()));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(converted.size()), converted.constData());
    SendMessage(SCI_ENDUNDOACTION);
    SendMessage(SCI_GOTOPOS, 0);
}

// Converts on the user's command, when lines may already carry markers, so it uses the component's
// own conversion rather than replacing the whole text. The mode is set as well so that line ends
// typed later match.
void VemtoView::ConvertLineEndsTo(int mode)
{
    if (SendMessage(SCI_GETREADONLY))
        return;
    SendMessage(SCI_CONVERTEOLS, mode);
    SendMessage(SCI_SETEOLMODE, mode);
}

void VemtoView::applyEditorSettings()
{
    CGlobalSetting* s = settings();
    if (!s)
        return;
    const CGlobalSetting::TabAndIndent& t = s->tabAndIndent;
    SendMessage(SCI_SETTABWIDTH, t.tabWidth);
    // With tabs, one indent step equals one tab. For a tab width of 4 and an indent width of 2, a
    // step is 2 columns with spaces and 4 with tabs.
    SendMessage(SCI_SETINDENT, t.useSpace ? t.indentWidth : t.tabWidth);
    SendMessage(SCI_SETUSETABS, t.useSpace ? 0 : 1);
    SendMessage(SCI_SETBACKSPACEUNINDENTS, t.backspaceUnindent);
    SendMessage(SCI_SETTABINDENTS, t.smartIndent);
    // Reassigns only the plain Home and End keys; combinations with modifiers keep their bindings.
    SendMessage(SCI_ASSIGNCMDKEY, SCK_HOME, t.smartHome ? SCI_VCHOME : SCI_HOME);
    SendMessage(SCI_ASSIGNCMDKEY, SCK_END, t.smartEnd ? EditMsg::SCI_VCEND : SCI_LINEEND);
    SendMessage(SCI_SETSELEOLFILLED, s->selEOLFilled);
    SendMessage(SCI_SETVIEWEOL, s->showLineBreak);
    SendMessage(SCI_SETVIEWWS, s->showTabsAndSpace ? 1 : 0);
    SendMessage(SCI_SETINDENTATIONGUIDES, s->indentationGuides ? 3 : 0);
    SendMessage(SCI_SETWRAPMODE, s->wrapFile);
}

// Runs once the text is loaded. The symbol and fold margins are set up only for a view with a
// document.
void VemtoView::OnInitialUpdate()
{
    SendMessage(SCI_SETMARGINWIDTHN, 0, 32);
    SendMessage(SCI_SETMARGINTYPEN, 0, SC_MARGIN_NUMBER);
    SendMessage(SCI_SETMARGINSENSITIVEN, 0, 0);
    if (m_document) {
        SendMessage(SCI_SETMARGINWIDTHN, 1, 16);
        SendMessage(SCI_SETMARGINTYPEN, 1, SC_MARGIN_SYMBOL);
        SendMessage(SCI_SETMARGINSENSITIVEN, 1, 1);
        SendMessage(SCI_SETMARGINMASKN, 1, 0x00AAAAAA); // odd markers 1..23
        SendMessage(SCI_SETMARGINWIDTHN, 2, 11);
        SendMessage(SCI_SETMARGINTYPEN, 2, SC_MARGIN_SYMBOL);
        SendMessage(SCI_SETMARGINSENSITIVEN, 2, 1);
        // Shares no marker with the mask of margin 1, so no marker is shown in both margins.
        SendMessage(SCI_SETMARGINMASKN, 2, long(SC_MASK_FOLDERS | (1u << 22) | (1u << 24)));
    }
    SendMessage(SCI_SETFOLDFLAGS, 16);
    // The component reads colours as blue, green, red, so this is yellow.
    SendMessage(SCI_INDICSETFORE, 8, 0x00FFFF);
    SendMessage(SCI_INDICSETSTYLE, 8, INDIC_ROUNDBOX);
    applyEditorSettings();
    UpdateLineNumberMargin();
    if (!settings() || !settings()->showOccurrenceMarker)
        ClearOccurrenceMarks();
    // Must come before the line ends are settled: a conversion made there then reaches OnModified
    // and marks the document as changed, which it is compared with its file.
    m_initialised = true;
    DetectLineEndings();
}

// Fits margin 0 to the digits of the line count. It has to run again whenever that count, the zoom
// or the setting changes, since the width is fixed in pixels.
void VemtoView::UpdateLineNumberMargin()
{
    CGlobalSetting* s = settings();
    if (s && !s->showLineNumber) {
        SendMessage(SCI_SETMARGINWIDTHN, 0, 0);
        return;
    }
    int digits = 1;
    for (long n = SendMessage(SCI_GETLINECOUNT); n >= 10; n /= 10)
        ++digits;
    const long nine = SendMessage(SCI_TEXTWIDTH, STYLE_LINENUMBER, "9");
    const long zoom = SendMessage(SCI_GETZOOM);
    // For 1234 lines, a digit 8 pixels wide and no zoom, this gives 4 * 8 + 2 + 4 = 38.
    SendMessage(SCI_SETMARGINWIDTHN, 0, digits * nine + (zoom > 1 ? zoom : 2) + 4);
}

void VemtoView::GotoLineEnsureVisible(int line, bool direct)
{
    (void)direct; // SendMessage reaches the UI thread from any thread
    // Unfolds first, so that the caret does not land on a line hidden in a closed fold. Lines
    // count from 0.
    SendMessage(SCI_ENSUREVISIBLEENFORCEPOLICY, line);
    SendMessage(SCI_GOTOLINE, line);
}

void VemtoView::ReindentLinesLikePrevious(int firstLine, int lastLine, bool direct)
{
    (void)direct;
    const long indent = firstLine > 0 ? SendMessage(SCI_GETLINEINDENTATION, firstLine - 1) : 0;
    for (int line = firstLine; line <= lastLine; ++line)
        SendMessage(SCI_SETLINEINDENTATION, line, indent);
    SendMessage(SCI_GOTOPOS, SendMessage(SCI_GETLINEINDENTPOSITION, lastLine));
}

QByteArray VemtoView::GetText() const
{
    QByteArray text(length(), Qt::Uninitialized);
    if (!text.isEmpty())
        copyRange(0, text.size(), text.data());
    return text;
}

int VemtoView::GetCurrentLine() const
{
    auto* self = const_cast<VemtoView*>(this);
    return int(self->SendMessage(SCI_LINEFROMPOSITION, self->SendMessage(SCI_GETCURRENTPOS)));
}

void VemtoView::OnModified(int position, int type, int length, int linesAdded, int line)
{
    (void)position, (void)length, (void)line;
    // An undone or redone step takes the closing characters with it, or brings back others.
    if (type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO))
        m_autoClose.clear();
    // The component also reports changes of styles, markers and folds here; only a change of the
    // text itself may mark the document as changed.
    if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) {
        SendMessage(EditMsg::SCI_SETANCHORMODE, 0);
        m_matching->OnTextChanged();
        m_occurrences->noteEdit(TickClock::now());
        m_lastCaretPosition = -1;
        if (m_document)
            m_document->SetSaveState(1);
        if (linesAdded != 0)
            UpdateLineNumberMargin();
    }
}

// Sees a key before the component does. True means the key is used up; false lets the component
// handle it as usual, even where the pending closing characters were dropped.
bool VemtoView::PreTranslateKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_autoClose.clear();
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A line end typed in front of the closing characters takes them along to the new
        // line (a tag's attributes go on there): they stay to be typed over. Anywhere else the
        // line end ends them.
        if (m_autoClose.empty() || SendMessage(SCI_GETSELECTIONSTART) != SendMessage(SCI_GETSELECTIONEND)
            || char(SendMessage(SCI_GETCHARAT, SendMessage(SCI_GETCURRENTPOS))) != m_autoClose.next())
            m_autoClose.clear();
        return false;
    default:
        break;
    }
    const QString text = event->text();
    // Only a single ASCII character typed without Ctrl, Alt or Meta can type over a closing
    // character. Other keys pass through and leave the pending ones as they are.
    if (m_autoClose.empty() || text.size() != 1 || text.at(0).unicode() >= 0x80
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // Typing over a selection replaces it, so the character has to reach the component.
    if (SendMessage(SCI_GETSELECTIONSTART) != SendMessage(SCI_GETSELECTIONEND)) {
        m_autoClose.clear();
        return false;
    }
    const int caret = int(SendMessage(SCI_GETCURRENTPOS));
    const char typed = char(text.at(0).unicode());
    if (!m_autoClose.typeOver(typed, char(SendMessage(SCI_GETCHARAT, caret))))
        return false;
    // The component never sees this key, so an open completion list must be closed here.
    SendMessage(SCI_AUTOCCANCEL);
    OnTypedOver(caret, typed);
    // The character is ASCII and takes one byte in UTF-8, so the next position is the next
    // character.
    SendMessage(SCI_GOTOPOS, caret + 1);
    return true;
}

void VemtoView::focusOutEvent(QFocusEvent* event)
{
    m_autoClose.clear();
    CScintillaCtrl::focusOutEvent(event);
}

// A click may put the caret elsewhere, where the pending closing characters no longer apply, so
// they go before the component handles it.
void VemtoView::mousePressEvent(QMouseEvent* event)
{
    m_autoClose.clear();
    CScintillaCtrl::mousePressEvent(event);
}

// When undo or redo returns to the saved text, the component reports the modification first and
// the save point afterwards, so the state set to 1 by OnModified ends at 0.
void VemtoView::OnSavePointReached()
{
    if (m_document)
        m_document->SetSaveState(0);
}

void VemtoView::OnIdle()
{
    CGlobalSetting* s = settings();
    // Brings an open view in line with a changed wrap setting. Comparing first avoids setting the
    // mode on every idle call.
    if (s && SendMessage(SCI_GETWRAPMODE) != s->wrapFile)
        SendMessage(SCI_SETWRAPMODE, s->wrapFile);
    m_occurrences->OnIdle();
}

QString VemtoView::statusPaneText(int paneId) const
{
    auto* self = const_cast<VemtoView*>(this);
    switch (paneId) {
    case ShellIds::StatusPosition: {
        const long pos = self->SendMessage(SCI_GETCURRENTPOS);
        const long line = self->SendMessage(SCI_LINEFROMPOSITION, pos);
        const long column = self->SendMessage(SCI_GETCOLUMN, pos);
        QString text = LoadResourceString(StringIds::PositionFormat);
        // Each pass fills the first placeholder left, so the format must hold three of them, in
        // the order line, column, position. Line and column are shown from 1 and the position from
        // 0: the start of the text gives 1, 1 and 0.
        for (long value : { line + 1, column + 1, pos })
            text.replace(text.indexOf(QLatin1String("%ld")), 3, QString::number(value));
        return text;
    }
    case ShellIds::StatusReadOnly: return self->SendMessage(SCI_GETREADONLY) ? QStringLiteral("RO") : QStringLiteral("RW");
    case ShellIds::StatusLineEnds: return LineEndName(int(self->SendMessage(SCI_GETEOLMODE)));
    case ShellIds::StatusEncoding: return TextEncodingName(m_encoding);
    case ShellIds::StatusLevel: {
        const long line = self->SendMessage(SCI_LINEFROMPOSITION, self->SendMessage(SCI_GETCURRENTPOS));
        // The mask strips the flag bits and the subtraction makes the outermost level 0, so a
        // level two above the base shows as "lv: 2".
        return QStringLiteral("lv: %1").arg((self->SendMessage(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELNUMBERMASK) - SC_FOLDLEVELBASE);
    }
    // The edit component's overtype mode stands for the keyboard's Insert toggle.
    case ShellIds::StatusOverwrite: return self->SendMessage(SCI_GETOVERTYPE) ? QStringLiteral("OVR") : QStringLiteral("INS");
    case ShellIds::StatusZoom: {
        const long zoom = self->SendMessage(SCI_GETZOOM);
        // The sign is written separately: -3 gives "-3" and 0 gives "+0".
        return (zoom < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(zoom));
    }
    default: return QString();
    }
}

// The helpers are asked in order and the first to take the command ends the search. True means the
// command was recognised, not that it changed anything: a read-only text refuses a conversion and
// still gives true.
bool VemtoView::OnCmdMsg(int id)
{
    if (ViewEditCommands(*this).OnCommand(id) || ViewFolding(*this).OnCommand(id) || m_matching->OnCommand(id))
        return true;
    switch (id) {
    case EditorIds::ID_EOL_DOS: ConvertLineEndsTo(EolCrLf); return true;
    case EditorIds::ID_EOL_UNIX: ConvertLineEndsTo(EolLf); return true;
    case EditorIds::ID_EOL_MAC: ConvertLineEndsTo(EolCr); return true;
    case EditorIds::ID_ENCODING_ANSI: SetTextEncoding(EncodingAnsi); return true;
    case EditorIds::ID_ENCODING_UTF8_BOM: SetTextEncoding(EncodingUtf8Bom); return true;
    case EditorIds::ID_ENCODING_UTF8: SetTextEncoding(EncodingUtf8); return true;
    case EditorIds::ID_ENCODING_UCS2_BE: SetTextEncoding(EncodingUcs2BE); return true;
    case EditorIds::ID_ENCODING_UCS2_LE: SetTextEncoding(EncodingUcs2LE); return true;
    case ShellIds::ID_EDIT_CUT: SendMessage(SCI_CUT); return true;
    case ShellIds::ID_EDIT_COPY: SendMessage(SCI_COPY); return true;
    case ShellIds::ID_EDIT_PASTE: SendMessage(SCI_PASTE); return true;
    case ShellIds::ID_EDIT_UNDO: SendMessage(SCI_UNDO); return true;
    case ShellIds::ID_EDIT_REDO: SendMessage(SCI_REDO); return true;
    case ShellIds::ID_ZOOM_IN: SendMessage(SCI_ZOOMIN); return true;
    case ShellIds::ID_ZOOM_OUT: SendMessage(SCI_ZOOMOUT); return true;
    case ShellIds::ID_ZOOM_RESTORE: SendMessage(SCI_SETZOOM, 0); return true;
    default: return false;
    }
}

int VemtoView::eolMode() const
{
    return int(const_cast<VemtoView*>(this)->SendMessage(SCI_GETEOLMODE));
}

void VemtoView::OnStatusCommand(int id)
{
    OnCmdMsg(id);
}

int VemtoView::currentLexer() const
{
    return int(const_cast<VemtoView*>(this)->SendMessage(SCI_GETLEXER));
}

void VemtoView::insertSnippet(const QString& code)
{
    if (SendMessage(SCI_GETREADONLY))
        return;
    // The snippet's line ends follow the document's, as all inserted text does.
    QString text = code;
    // Everything is brought to LF first; otherwise the later step to CRLF would turn an existing
    // CRLF into CR, CR, LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const int mode = eolMode();
    if (mode == EolCrLf)
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    else if (mode == EolCr)
        text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QByteArray bytes = ViewSearch::encodedFor(*this, text);
    // Groups the insertion and the re-indentation, so one undo takes back both.
    SendMessage(SCI_BEGINUNDOACTION);
    // Has to be read before the replacement, which moves the selection. Together with the byte
    // count it marks the inserted stretch.
    const long start = SendMessage(SCI_GETSELECTIONSTART);
    SendMessage(SCI_REPLACESEL, 0, reinterpret_cast<long>(bytes.constData()));
    // The lines the snippet brought take the indentation of where they landed.
    ReindentPositions(int(start), int(start + bytes.size()));
    SendMessage(SCI_ENDUNDOACTION);
}

// True means the item's state was settled here or by a helper; false leaves it to the caller.
bool VemtoView::OnUpdateCmdUI(CmdUI& ui)
{
    if (ViewEditCommands(*this).OnUpdate(ui) || m_matching->OnUpdate(ui))
        return true;
    const bool readOnly = SendMessage(SCI_GETREADONLY) != 0;
    switch (ui.id) {
    case ShellIds::StatusPosition:
    case ShellIds::StatusReadOnly:
    case ShellIds::StatusLineEnds:
    case ShellIds::StatusEncoding:
    case ShellIds::StatusLevel:
    case ShellIds::StatusOverwrite:
    case ShellIds::StatusZoom:
        ui.SetText(statusPaneText(ui.id));
        ui.Enable(true);
        return true;
    case EditorIds::ID_EOL_DOS:
    case EditorIds::ID_EOL_UNIX:
    case EditorIds::ID_EOL_MAC: {
        const int mode = ui.id == EditorIds::ID_EOL_DOS ? EolCrLf : ui.id == EditorIds::ID_EOL_UNIX ? EolLf : EolCr;
        ui.Enable(!readOnly);
        // Checks the one item that matches the mode for new line ends, which says nothing about
        // line ends already in the text.
        ui.SetCheck(SendMessage(SCI_GETEOLMODE) == mode);
        return true;
    }
    case EditorIds::ID_ENCODING_ANSI:
    case EditorIds::ID_ENCODING_UTF8_BOM:
    case EditorIds::ID_ENCODING_UTF8:
    case EditorIds::ID_ENCODING_UCS2_BE:
    case EditorIds::ID_ENCODING_UCS2_LE: ui.Enable(!readOnly); return true;
    case ShellIds::ID_EDIT_CUT:
    case ShellIds::ID_EDIT_COPY: ui.Enable(SendMessage(SCI_GETSELECTIONSTART) != SendMessage(SCI_GETSELECTIONEND)); return true;
    case ShellIds::ID_EDIT_PASTE: ui.Enable(!readOnly); return true;
    case ShellIds::ID_EDIT_SELECT_ALL:
    case ShellIds::ID_ZOOM_IN:
    case ShellIds::ID_ZOOM_OUT:
    case ShellIds::ID_ZOOM_RESTORE: ui.Enable(true); return true;
    case ShellIds::ID_EDIT_UNDO: ui.Enable(SendMessage(SCI_CANUNDO) != 0); return true;
    case ShellIds::ID_EDIT_REDO: ui.Enable(SendMessage(SCI_CANREDO) != 0); return true;
    default: return false;
    }
}

// Hands the range to the free function of the same name, along with the view's comment styles. The
// leading :: is needed, because the bare name would find this member instead.
void VemtoView::ReindentRange(int firstLine, int lastLine, bool skipBlankReference, bool keepBlank)
{
    // Plain text has no fold levels: re-indenting it would strip every indentation.
    if (SendMessage(SCI_GETLEXER) == SCLEX_NULL)
        return;
    ::ReindentRange(*this, firstLine, lastLine, skipBlankReference, keepBlank, GetCommentStyles());
}

void VemtoView::ReindentPositions(int start, int end)
{
    const int first = int(SendMessage(SCI_LINEFROMPOSITION, start)) + 1;
    const int last = int(SendMessage(SCI_LINEFROMPOSITION, end));
    if (first <= last)
        ReindentRange(first, last, false, false);
}

// Settings and names are read on every call and must be in place before printRange, which has the
// pages formatted with them. Without a document the names are empty.
void VemtoView::PrintTo(VemtoPrinter& printer)
{
    printer.LoadMarginSettings();
    printer.LoadSectionSettings();
    printer.setDocumentNames(m_document ? m_document->path() : QString(), m_document ? m_document->title() : QString());
    printer.printRange(this);
}

void VemtoView::OnFilePrint()
{
    VemtoPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (PromptService::execDialog(&dialog) == QDialog::Accepted)
        PrintTo(printer);
}

void VemtoView::OnFilePrintPreview()
{
    VemtoPrinter printer;
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    // The preview may ask for its pages repeatedly. The captured printer is the one the dialog was
    // given, and it outlives the dialog because it was declared first.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, &printer](QPrinter*) { PrintTo(printer); });
    PromptService::execDialog(&dialog);
}
