/*
 * Edits JavaScript with the C++ lexer and shares the code, string and identifier styles of the
 * Java view. Typed characters and explicit commands open the member list or the parameter tip,
 * after a check that the text around them is code. A resting mouse shows a collapsed block first,
 * then the engine's hover tip, then whatever the base offers. The outline pane, which may be null,
 * is refreshed when idle, after a reload and when the editor gets the focus.
 */
#include "editors/CJavaScriptEditorView.h"

#include "editors/CJavaEditorView.h"
#include "editors/CJavaScriptEditorDoc.h"
#include "editors/LanguageStyles.h"
#include "editors/MarkupHelpers.h"
#include "editors/MarkupViewOps.h"
#include "editors/OutlineRefresher.h"
#include "editors/WebViewSetup.h"
#include "project/AdmFile.h"
#include "project/CGlobalSetting.h"
#include "project/EditorTextStyles.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CommandTarget.h"
#include "shell/kit/StringTable.h"

#include <QMenu>

namespace {
constexpr int JavaScriptKind = 5;
constexpr int CLikeFamily = 1;
} // namespace

CJavaScriptEditorView::CJavaScriptEditorView(CJavaScriptEditorDoc* document, QWidget* parent) : CJavaBaseView(document, parent)
{
    m_lexerId = EditMsg::SCLEX_CPP;
    m_styleKind = JavaScriptKind;
    // The click's modifiers are dropped here, so the jump does not depend on Ctrl as it does in
    // the Java view.
    connect(this, &QsciScintillaBase::SCN_HOTSPOTCLICK, this, [this](int position, int) { GoToJavaScriptDefinition(position); });
}

CJavaScriptEditorView::~CJavaScriptEditorView()
{
    // Must run in this destructor's body: once it has ended, virtual calls on the object reach
    // only the base versions.
    OnDestroy();
}

void CJavaScriptEditorView::OnInitialUpdate()
{
    CJavaBaseView::OnInitialUpdate();
    WebViewSetup::setFoldLabelling(*this, { { "fold", "1" }, { "fold.compact", "0" }, { "fold.comment", "1" }, { "fold.at.else", "1" },
                                            { "fold.preprocessor", "0" } },
                                   { { EditMsg::FOLDLABEL_DEFAULT, "{ ... }" }, { EditMsg::FOLDLABEL_COMMENT, "/*Comment*/" },
                                     { EditMsg::FOLDLABEL_DOCCOMMENT, "{ ... }" }, { EditMsg::FOLDLABEL_IMPORTS, "{ ... }" },
                                     { EditMsg::FOLDLABEL_CLASS, "{ ... }" }, { EditMsg::FOLDLABEL_METHOD, "{ ... }" } });
    SendMessage(SCI_STYLESETHOTSPOT, CJavaEditorView::CLikeIdentifierStyle, 1);
    SendMessage(SCI_CLEARREGISTEREDIMAGES);
}

void CJavaScriptEditorView::SetupStyles()
{
    if (!CGlobalSetting::hasInstance())
        return;
    const EditorTextStylesInDocuments& all = CGlobalSetting::getInstance()->textStyles;
    // The order matters, since a later call can override an earlier one: the default look first,
    // then the styles of the C-like family, then JavaScript's own.
    WebViewSetup::applyDefaultStyle(*this, all, { { 0, 19 } });
    LanguageStyles::ApplyStylesOfKind(*this, CLikeFamily, all);
    LanguageStyles::ApplyOwnStyles(*this, JavaScriptKind, all);
}

void CJavaScriptEditorView::SetupKeywords()
{
    const WebViewSetup::TextStyles all;
    WebViewSetup::setKeywords(*this, 0, LanguageStyles::JoinedKeywords(all.get(), JavaScriptKind, false));
    // Sets 0 and 2 come from the user's styles, while set 1 is a fixed list. Set 3 is cleared
    // explicitly so that no earlier words stay in it.
    WebViewSetup::setKeywords(*this, 1, FixedKeywords);
    WebViewSetup::setKeywords(*this, 2, LanguageStyles::JoinedKeywords(all.get(), JavaScriptKind, true));
    WebViewSetup::setKeywords(*this, 3, "");
}

bool CJavaScriptEditorView::IsCodeStyle(int style) const
{
    return CJavaEditorView::IsCLikeCodeStyle(style);
}

bool CJavaScriptEditorView::IsStopStyle(int style) const
{
    return CJavaEditorView::IsCLikeStopStyle(style);
}

int CJavaScriptEditorView::FindCompletionAnchor(int position)
{
    return StepBackToCodeCharacter(position, CJavaEditorView::CLikeStringStyle);
}

void CJavaScriptEditorView::OnModified(int position, int type, int length, int linesAdded, int line)
{
    CJavaBaseView::OnModified(position, type, length, linesAdded, line);
    if (!ChangeArmsTriggers(type))
        return;
    if ((type & SC_MOD_INSERTTEXT) && length == 1) {
        const int ch = charAt(position, true);
        // Asks for the style before the typed character, so a dot after a closed string or inside
        // a comment opens no list. At position 0 there is nothing before it and the answer is
        // false. The comma is not tested this way.
        const bool afterCode = position > 0 && IsCodeStyle(lexStyleAt(position - 1));
        if (ch == '.' && afterCode)
            TriggerMemberList(false, true);
        else if (ch == '(' && afterCode)
            TriggerParameterTip(false, '(', true);
        else if (ch == ',')
            TriggerParameterTip(false, ',', true);
    } else if (type & SC_MOD_DELETETEXT) {
        ShowParameterTip(0, true);
    }
}

void CJavaScriptEditorView::ShowMemberListNow()
{
    const int caret = int(SendMessage(SCI_GETCURRENTPOS));
    // Both sides of the caret must be code, so the list does not open at the edge of a string or
    // comment. At position 0 there is no left side to test.
    if (m_completionOn && IsCodeStyle(lexStyleAt(caret)) && (caret == 0 || IsCodeStyle(lexStyleAt(caret - 1))))
        TriggerMemberList(true, true);
}

void CJavaScriptEditorView::ShowParameterTipNow()
{
    const int caret = int(SendMessage(SCI_GETCURRENTPOS));
    // Only the character before the caret counts, as a parameter tip belongs to text already
    // typed; at position 0 there is none.
    if (m_completionOn && caret > 0 && IsCodeStyle(lexStyleAt(caret - 1)))
        TriggerParameterTip(true, ' ', true);
}

void CJavaScriptEditorView::GotoDefinition(int position)
{
    GoToJavaScriptDefinition(position);
}

void CJavaScriptEditorView::OnDwellStart(int position)
{
    if (hasFocus() && position >= 0) {
        long labelStart = -1;
        const QByteArray block = MarkupHelpers::CollapsedBlockTextAt(*this, position, labelStart);
        if (!block.isEmpty()) {
            ShowCallTip(int(labelStart), block);
            return;
        }
        int at = position;
        // Steps back one character when the mouse rests just behind a word: for an identifier at
        // 10 to 12, position 13 becomes 12.
        if (lexStyleAt(at) != CJavaEditorView::CLikeIdentifierStyle && at > 0
            && lexStyleAt(at - 1) == CJavaEditorView::CLikeIdentifierStyle)
            --at;
        if (lexStyleAt(at) == CJavaEditorView::CLikeIdentifierStyle && boundToProjectFile() && errorTipAt(position).isEmpty()) {
            engine().requestTip(lineOf(at, true), columnOf(at, true), true);
            m_requests.tipAnchor = at;
            // Read before the tip is computed, so that a tip built on an outdated model is not
            // shown; the base then takes over. Unlike the Java view, no task is started here.
            const bool current = engine().isModelCurrent();
            engine().computeJsHoverTip();
            const std::string tip = engine().getTipText();
            if (current && !tip.empty() && !SendMessage(SCI_AUTOCACTIVE)) {
                ShowCallTip(at, QByteArray::fromStdString(tip));
                return;
            }
        }
    }
    CJavaBaseView::OnDwellStart(position);
}

bool CJavaScriptEditorView::identifierNearCaret()
{
    const int caret = int(SendMessage(SCI_GETCURRENTPOS));
    // Accepts an identifier on either side, so the command stays enabled with the caret right
    // behind the last letter.
    return lexStyleAt(caret) == CJavaEditorView::CLikeIdentifierStyle
        || (caret > 0 && lexStyleAt(caret - 1) == CJavaEditorView::CLikeIdentifierStyle);
}

bool CJavaScriptEditorView::OnUpdateCmdUI(CmdUI& ui)
{
    if (ui.id == JavaEditorIds::ID_GOTO_DEFINITION) {
        ui.Enable(boundToProjectFile() && identifierNearCaret());
        return true;
    }
    return CJavaBaseView::OnUpdateCmdUI(ui);
}

void CJavaScriptEditorView::AddContextMenuItems(QMenu* menu, QMenu* snippetMenu)
{
    (void)snippetMenu;
    WebViewSetup::addGoToDefinition(menu);
}

void CJavaScriptEditorView::UpdateOutline()
{
    CGenericEditorDoc* d = document();
    AdmFile* file = d ? d->GetAdmFile() : nullptr;
    // Needs a pane, a project file and a parsed source for it; if one is missing, the outline is
    // left as it is.
    if (m_outline && file && file->getJavaSource())
        m_outline->showOutline(OutlineRefresher::ScriptView, *file);
}

void CJavaScriptEditorView::OnIdle()
{
    if (document())
        MarkupViewOps::RefreshOutlineWhenIdle(*this, m_lastOutlineStamp, m_outline);
    CJavaBaseView::OnIdle();
}

void CJavaScriptEditorView::OnTextReloaded()
{
    CJavaBaseView::OnTextReloaded();
    MarkupViewOps::RefreshOutlineNow(*this, m_lastOutlineStamp, m_outline);
}

void CJavaScriptEditorView::focusInEvent(QFocusEvent* event)
{
    CJavaBaseView::focusInEvent(event);
    // The pane may be showing another editor's file, so it is set to this script when the focus
    // arrives.
    UpdateOutline();
}
