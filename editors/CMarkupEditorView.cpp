/*
 * Turns edits, hovers and commands in a page of mixed markup and script into completion triggers,
 * tips, folds and outline refreshes. A text change passes through OnModified, which feeds the tag
 * watch before and after it and, if the change arms triggers, hands the typed character and the
 * style before it to OnTyped in the subclass. Lexer styles decide whether a tip, hover or
 * definition command applies at a position. Idle time and reloads refresh the outline with the
 * same stamp, while focus only shows it.
 */
#include "editors/CMarkupEditorView.h"

#include "editors/CLikeIndenter.h"

#include "editors/BlockComment.h"
#include "editors/CGenericEditorDoc.h"
#include "editors/MarkupHelpers.h"
#include "editors/MarkupViewOps.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CommandTarget.h"

using namespace MarkupTriggers;

CMarkupEditorView::CMarkupEditorView(CJavaBaseDoc* document, int styleKind, bool jspPage, QWidget* parent)
    : CJavaBaseView(document, parent)
{
    m_lexerId = EditMsg::SCLEX_HTML;
    m_styleKind = styleKind;
    m_styleMask = 0xFF;
    // The context keeps the addresses of this view and its members, so it must not be used after
    // the view is gone.
    m_markup = { jspPage, this, &m_requests, &engine(), &m_tagWatch };
    // The lambda calls a virtual method, so a subclass's OnHotSpotClick receives the click.
    connect(this, &QsciScintillaBase::SCN_HOTSPOTCLICK, this, [this](int position, int modifiers) { OnHotSpotClick(position, modifiers); });
    connect(this, &QsciScintillaBase::SCN_DOUBLECLICK, this, [this](int, int, int) { MarkupViewOps::OpenCollapsedBlock(*this); });
}

void CMarkupEditorView::OnInitialUpdate()
{
    CJavaBaseView::OnInitialUpdate();
    MarkupViewOps::SetUpFolding(*this);
    // Scintilla reports hotspot clicks only for styles marked like this; without it a click on a
    // client-script name would not reach OnHotSpotClick.
    SendMessage(SCI_STYLESETHOTSPOT, ClientIdentifier, 1);
}

void CMarkupEditorView::OnHotSpotClick(int position, int modifiers)
{
    (void)modifiers;
    GoToJavaScriptDefinition(position);
}

bool CMarkupEditorView::IsStopStyle(int style) const
{
    return IsMarkupStopStyle(style);
}

BraceStyleFilter CMarkupEditorView::GetSkipStyleFilter() const
{
    return &MarkupHelpers::MarkupSkipStyle;
}

int CMarkupEditorView::FindCompletionAnchor(int position)
{
    return StepBackToCodeCharacter(position, ServerString);
}

void CMarkupEditorView::ShowParameterTipNow()
{
    // The style before the caret settles both whether a tip is asked for and whether it is one for
    // client script.
    const int before = lexStyleAt(int(SendMessage(SCI_GETCURRENTPOS)) - 1);
    if (m_completionOn && IsCodeStyle(before))
        TriggerParameterTip(true, ' ', IsClientScript(before));
}

void CMarkupEditorView::OnModified(int position, int type, int length, int linesAdded, int line)
{
    if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) {
        // Both calls run while the old text is still in place, so the watch can look at what the
        // change is about to replace.
        MarkupViewOps::OpenFoldBeforeEdit(*this);
        m_tagWatch.beforeChange(*this, position, length, type);
    }
    CJavaBaseView::OnModified(position, type, length, linesAdded, line);
    if ((type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) && document())
        m_tagWatch.afterChange(*this, position, length, type, document()->lastEditTick());
    if (!ChangeArmsTriggers(type))
        return;
    SendMessage(SCI_SETCHARSDEFAULT);
    // Typing "a" gives that character; pasting three characters or deleting one gives 0. The style
    // passed on is that of the character before the change.
    const int ch = (type & SC_MOD_INSERTTEXT) && length == 1 ? charAt(position, true) : 0;
    OnTyped(position, ch, lexStyleAt(position - 1), (type & SC_MOD_DELETETEXT) != 0);
}

void CMarkupEditorView::OnTypedOver(int position, int ch)
{
    // The flags stand for an insertion by the user, so typing over passes the same test as real
    // typing in OnModified.
    if (!ChangeArmsTriggers(SC_MOD_INSERTTEXT | SC_PERFORMED_USER))
        return;
    SendMessage(SCI_SETCHARSDEFAULT);
    OnTyped(position, ch, lexStyleAt(position - 1), false);
}

bool CMarkupEditorView::ShowScriptHover(int position, bool withJava)
{
    int at = position;
    int s = lexStyleAt(at);
    const int named[] = { withJava ? ServerIdentifier : ClientIdentifier, ClientIdentifier, ClientDefault };
    // A mouse just behind a name still counts as on it: with a name at 10 to 13 and the mouse on
    // the bracket at 14, the hover moves back to 13.
    for (int style : named)
        if (s != style && at > 0 && lexStyleAt(at - 1) == style) {
            --at;
            s = style;
            break;
        }
    const bool inValue = s == StyleDoubleString || s == StyleSingleString;
    const bool java = withJava && s == ServerIdentifier;
    if (!(inValue || java || s == ClientDefault || s == ClientIdentifier) || !boundToProjectFile())
        return false;
    const bool script = IsClientScript(s);
    engine().requestTip(lineOf(at, true), columnOf(at, true), !java);
    if (inValue)
        engine().setJsAttributeScope(true);
    // With a current model the tip is computed and shown in this call; the other branches return
    // false even though they have started work.
    if (engine().isModelCurrent()) {
        m_requests.tipAnchor = at;
        if (java)
            engine().computeSymbolTip(true);
        else
            engine().computeJsHoverTip();
        const std::string tip = engine().getTipText();
        // An open completion list keeps its place: the tip is dropped, and the caller learns that
        // none was shown.
        if (!tip.empty() && !SendMessage(SCI_AUTOCACTIVE)) {
            ShowCallTip(at, QByteArray::fromStdString(tip));
            return true;
        }
    } else if (script || inValue) {
        // Brings the parse up to date; the tip shows at the next rest of the mouse (an event
        // handler's value as a script's name).
        m_requests.tipAnchor = at;
        engine().computeJsHoverTip();
    } else if (java) {
        // The task gets the position as it came in, not the one moved back above.
        m_requests.tipShowPosition = position;
        startTask(&CJavaBaseView::HoverTipTask);
    }
    return false;
}

void CMarkupEditorView::Comment()
{
    // The base command goes along as a callback; its qualified name keeps the virtual call from
    // coming back here.
    MarkupViewOps::Comment(*this, markupComments(), [this] { CJavaBaseView::Comment(); });
}

void CMarkupEditorView::ReindentLinesLikePrevious(int firstLine, int lastLine, bool direct)
{
    (void)direct; // SendMessage reaches the UI thread from anywhere
    CLikeIndenter(*this, [this](int p) { return IsCommentAt(p); }, CLikeIndenter::ServerScriptStyles).reindentLines(firstLine, lastLine);
}

void CMarkupEditorView::Uncomment()
{
    MarkupViewOps::Uncomment(*this, markupComments(), [this] { CJavaBaseView::Uncomment(); });
}

bool CMarkupEditorView::OnUpdateCmdUI(CmdUI& ui)
{
    if (ui.id == JavaEditorIds::ID_GOTO_DEFINITION || (m_markup.isJspPage && ui.id == JavaEditorIds::ID_FIND_ALL_REFERENCES)) {
        const int caret = int(SendMessage(SCI_GETCURRENTPOS));
        // Testing both sides lets a caret at the end of a name count: for a name at 20 to 24 and
        // the caret at 25, position 24 enables the command.
        ui.Enable(boundToProjectFile() && (isDefinitionStyle(lexStyleAt(caret)) || isDefinitionStyle(lexStyleAt(caret - 1))));
        return true;
    }
    return CJavaBaseView::OnUpdateCmdUI(ui);
}

void CMarkupEditorView::OnIdle()
{
    if (document())
        MarkupViewOps::RefreshOutlineWhenIdle(*this, m_lastOutlineStamp, m_outline);
    CJavaBaseView::OnIdle();
}

void CMarkupEditorView::OnTextReloaded()
{
    CJavaBaseView::OnTextReloaded();
    MarkupViewOps::RefreshOutlineNow(*this, m_lastOutlineStamp, m_outline);
}

void CMarkupEditorView::UpdateOutline()
{
    MarkupViewOps::ShowTagOutline(*this, m_outline);
}

void CMarkupEditorView::focusInEvent(QFocusEvent* event)
{
    CJavaBaseView::focusInEvent(event);
    UpdateOutline();
}
