/*
 * Edits XML text and keeps the file's model and outline following it from idle time. OnModified
 * only notes that text changed; OnIdle later starts a model refresh on a detached thread and, once
 * typing has paused, refreshes the outline. A running flag admits one refresh at a time, and the
 * monitor brackets each task's use of the view, so closing and destruction both go through
 * StopTasks. Styles and keywords come from the global settings and are left alone when there are
 * none.
 */
#include "editors/CXmlEditorView.h"

#include "editors/BlockComment.h"
#include "editors/CXmlEditorDoc.h"
#include "editors/DocumentModelRefresher.h"
#include "editors/LanguageStyles.h"
#include "editors/MarkupHelpers.h"
#include "editors/OutlineRefresher.h"
#include "foundation/ThreadStart.h"
#include "platform/TickClock.h"
#include "project/AdmFile.h"
#include "project/CGlobalSetting.h"

namespace {

constexpr int XmlKind = 3;
constexpr int XmlComment = 9;
constexpr int XmlTagEnd = 11;
constexpr uint32_t ModelCheckIntervalMs = 3000;
constexpr uint32_t OutlineQuietMs = 1000;
constexpr BlockCommentSyntax XmlComments{ "<!--", "-->", true, XmlComment, true };

} // namespace

CXmlEditorView::CXmlEditorView(CXmlEditorDoc* document, DocumentModelRefresher& refresher, OutlineRefresher& outline,
                               QWidget* parent)
    : CGenericEditorView(document, parent), m_refresher(refresher), m_outline(outline)
{
    m_lexerId = 5;
    m_styleKind = XmlKind;
    connect(this, &QsciScintillaBase::SCN_DOUBLECLICK, this, [this](int, int, int) { OnDoubleClick(); });
    connect(this, &QsciScintillaBase::SCN_DWELLSTART, this, [this](int position, int, int) { OnDwellStart(position); });
}

CXmlEditorView::~CXmlEditorView()
{
    // Done while the members still exist, because a refresh task uses the view's refresher and
    // monitor.
    StopTasks();
}

void CXmlEditorView::StopTasks()
{
    m_monitor.stopThreading(true);
}

void CXmlEditorView::closeEvent(QCloseEvent* event)
{
    StopTasks();
    CGenericEditorView::closeEvent(event);
}

void CXmlEditorView::OnInitialUpdate()
{
    CGenericEditorView::OnInitialUpdate();
    // Double click and dwell both test this flag, so neither opens nor previews a collapsed block
    // before this point.
    m_foldLabelsOn = true;
    SendMessage(SCI_SETFOLDFLAGS, 0);
    SendMessage(EditMsg::SCI_SETFOLDLABELMODE, 1);
    for (const char* name : { "fold", "fold.comment", "fold.html", "fold.html.preprocessor" })
        SendMessage(SCI_SETPROPERTY, reinterpret_cast<unsigned long>(name), "1");
    // Keeps blank lines after a block out of its fold.
    SendMessage(SCI_SETPROPERTY, reinterpret_cast<unsigned long>("fold.compact"), "0");
    SendMessage(EditMsg::SCI_SETFOLDLABELTEXT, EditMsg::FOLDLABEL_DEFAULT, "...");
    SendMessage(EditMsg::SCI_SETFOLDLABELTEXT, EditMsg::FOLDLABEL_IMPORTS, "<% ... %>");
    SendMessage(EditMsg::SCI_SETFOLDLABELTEXT, EditMsg::FOLDLABEL_COMMENT, "<!-- ... -->");
    SendMessage(EditMsg::SCI_SETFOLDLABELTEXT, EditMsg::FOLDLABEL_EXTRA1, " CDATA ");
    SendMessage(SCI_CLEARREGISTEREDIMAGES);
    // Makes the first model check due without waiting for an earlier one.
    m_lastModelCheckTick = 0;
}

void CXmlEditorView::SetupStyles()
{
    if (!CGlobalSetting::hasInstance())
        return;
    const EditorTextStylesInDocuments& all = CGlobalSetting::getInstance()->textStyles;
    // Needs at least one style of kind 0 in the settings, as it is read without a test.
    const EditorTextStyle& base = *all.at(0).at(0);
    // The ranges include both ends. Styles between them are not touched here, among them
    // Scintilla's predefined ones from 32 to 39.
    for (const auto& [from, to] : { std::pair{ 0, 31 }, std::pair{ 55, 67 }, std::pair{ 118, 127 } })
        for (int style = from; style <= to; ++style)
            LanguageStyles::ApplyTextStyle(*this, style, base, all);
    // These calls must follow the loop above, which would otherwise put the base style over them.
    LanguageStyles::ApplyStylesOfKind(*this, XmlKind, all);
    LanguageStyles::ApplyOwnStyles(*this, XmlKind, all);
    if (all.at(XmlKind).size() > 0)
        LanguageStyles::ApplyTextStyle(*this, XmlTagEnd, *all.at(XmlKind).at(0), all);
}

void CXmlEditorView::SetupKeywords()
{
    if (!CGlobalSetting::hasInstance())
        return;
    const EditorTextStylesInDocuments& all = CGlobalSetting::getInstance()->textStyles;
    SendMessage(SCI_SETKEYWORDS, 0, LanguageStyles::JoinedKeywords(all, XmlKind, false).constData());
    SendMessage(SCI_SETKEYWORDS, 6, "");
}

void CXmlEditorView::Comment()
{
    BlockComment::Comment(*this, XmlComments);
}

void CXmlEditorView::Uncomment()
{
    BlockComment::Uncomment(*this, XmlComments);
}

BraceStyleFilter CXmlEditorView::GetSkipStyleFilter() const
{
    return &MarkupHelpers::MarkupSkipStyle;
}

void CXmlEditorView::OnDoubleClick()
{
    if (m_foldLabelsOn)
        MarkupHelpers::OpenCollapsedBlockAt(*this, SendMessage(SCI_GETSELECTIONSTART));
}

void CXmlEditorView::OnDwellStart(int position)
{
    if (!hasFocus() || position < 0 || !m_foldLabelsOn)
        return;
    long labelStart = -1;
    const QByteArray text = MarkupHelpers::CollapsedBlockTextAt(*this, position, labelStart);
    // Empty text means the mouse is not on a collapsed block; a tip already open is then left
    // alone.
    if (text.isEmpty())
        return;
    if (SendMessage(SCI_CALLTIPACTIVE))
        SendMessage(SCI_CALLTIPCANCEL);
    // The tip is anchored at the start of the fold label, not at the mouse.
    SendMessage(SCI_CALLTIPSHOW, static_cast<unsigned long>(labelStart), text.constData());
}

void CXmlEditorView::ReindentLinesLikePrevious(int firstLine, int lastLine, bool direct)
{
    (void)direct; // SendMessage reaches the UI thread from any thread
    const long caret = SendMessage(SCI_GETCURRENTPOS);
    long caretColumn = -1;
    long oldIndent = -1;
    // Column and indentation are read before any line changes, since afterwards the old distance
    // between them could not be worked out.
    if (SendMessage(SCI_LINEFROMPOSITION, caret) == lastLine) {
        caretColumn = SendMessage(SCI_GETCOLUMN, caret);
        oldIndent = SendMessage(SCI_GETLINEINDENTATION, lastLine);
    }
    const long lastStart = SendMessage(SCI_POSITIONFROMLINE, lastLine);
    const long styleTo = std::max(caret, lastStart);
    const long styled = SendMessage(SCI_GETENDSTYLED);
    if (styleTo > styled)
        SendMessage(SCI_COLOURISE, static_cast<unsigned long>(SendMessage(SCI_POSITIONFROMLINE, SendMessage(SCI_LINEFROMPOSITION, styled))),
                    SendMessage(SCI_POSITIONFROMLINE, SendMessage(SCI_LINEFROMPOSITION, styleTo) + 1));
    const long indent = firstLine > 0 ? SendMessage(SCI_GETLINEINDENTATION, firstLine - 1) : 0;
    for (int line = firstLine; line <= lastLine; ++line)
        SendMessage(SCI_SETLINEINDENTATION, line, indent);
    long target = SendMessage(SCI_GETLINEINDENTPOSITION, lastLine);
    // The caret keeps its distance behind the indentation.
    if (firstLine == lastLine && caretColumn != -1 && caretColumn > oldIndent)
        target += caretColumn - oldIndent;
    SendMessage(SCI_GOTOPOS, target);
}

void CXmlEditorView::OnIdle()
{
    CGenericEditorView::OnIdle();
    CGenericEditorDoc* d = document();
    if (!d)
        return;
    const uint32_t now = uint32_t(TickClock::now());
    const uint32_t edit = d->lastEditTick();
    if (now > m_lastModelCheckTick + ModelCheckIntervalMs) {
        // Set before the tests below, so a refresh that could not start is tried again only after
        // another interval.
        m_lastModelCheckTick = now;
        AdmFile* file = d->GetAdmFile();
        // The same text again would change nothing: an idle window starts no task.
        if (d->GetParsedTextTick() < edit && m_editedSinceRefresh && file && file->getProject() && startModelRefresh())
            m_editedSinceRefresh = false;
    }
    // An edit at tick 10000 refreshes the outline at the first idle after 11000, and the stamp
    // keeps later idles from repeating it. The unsigned difference stays right when the tick
    // counter wraps.
    if (now - edit > OutlineQuietMs && edit != m_lastOutlineStamp) {
        m_outline.refreshOutline();
        m_lastOutlineStamp = edit;
    }
}

void CXmlEditorView::OnModified(int position, int type, int length, int linesAdded, int line)
{
    // Style and fold notifications do not count, so recolouring alone starts no refresh.
    if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
        m_editedSinceRefresh = true;
    CGenericEditorView::OnModified(position, type, length, linesAdded, line);
}

bool CXmlEditorView::startModelRefresh()
{
    // One task at a time: overlapping refreshes of one file would race for its model.
    if (m_refreshRunning->load())
        return false;
    // OnIdle has already found the document and file to be there; neither is tested again here.
    CGenericEditorDoc* d = document();
    AdmFile* file = d->GetAdmFile();
    // From here on, each way out needs exactly one leave() to match this enter().
    if (!m_monitor.enter())
        return false;
    m_refreshRunning->store(true);
    // Text and tick are taken before the thread starts, so the task works on a fixed copy and
    // typing can go on. The file is passed by pointer and must live until the task ends.
    const QByteArray text = GetText();
    // The refresh parses the document: the parse threads' stack.
    if (!startDetachedThread([this, running = m_refreshRunning, file, text, tick = d->lastEditTick()] {
            m_refresher.refreshModel(*file, text, tick);
            running->store(false);
            // Comes last because it is the task's final use of the view; the flag is reached
            // through the task's own copy of its handle.
            m_monitor.leave();
        })) {
        // The task will not run, so its two closing steps are done here; otherwise the flag would
        // block later refreshes.
        m_refreshRunning->store(false);
        m_monitor.leave();
        return false;
    }
    return true;
}

void CXmlEditorView::UpdateOutline()
{
    CGenericEditorDoc* d = document();
    AdmFile* file = d ? d->GetAdmFile() : nullptr;
    if (!file)
        return;
    // An Ant build file gets its own kind of outline, other XML the tag tree.
    m_outline.showOutline(file->isAntBuildFile() ? OutlineRefresher::AntView : OutlineRefresher::TagView, *file);
}

void CXmlEditorView::focusInEvent(QFocusEvent* event)
{
    CGenericEditorView::focusInEvent(event);
    // Brings up this file's outline when the user moves to this view from another.
    UpdateOutline();
}
