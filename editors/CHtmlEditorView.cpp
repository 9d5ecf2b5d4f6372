/*
 * Fits the shared markup editor to HTML pages, where markup and JavaScript share one text. Set-up
 * loads the styles and keyword lists of both languages from the settings. Typing then reaches
 * OnTyped, which picks a list or tip from the character and the style before it, while
 * ShowMemberListNow decides from the styles around the caret. Both pass m_markup to the inherited
 * helpers that do the work.
 */
#include "editors/CHtmlEditorView.h"

#include "editors/BlockComment.h"
#include "editors/CHtmlEditorDoc.h"
#include "editors/CGenericEditorDoc.h"
#include "editors/LanguageStyles.h"
#include "editors/MarkupViewOps.h"
#include "editors/WebViewSetup.h"
#include "project/CGlobalSetting.h"
#include "project/EditorTextStyles.h"
#include "webmodel/HtmlSource.h"

#include <QFileInfo>

namespace {
using namespace MarkupTriggers;
constexpr int GenericKind = 0;
constexpr int HtmlKind = 2;
constexpr int JavaScriptKind = 5;
constexpr int EmbeddedScriptFamily = 7;
constexpr BlockCommentSyntax HtmlComments{ "<!--", "-->", true, StyleComment, true };
} // namespace

CHtmlEditorView::CHtmlEditorView(CHtmlEditorDoc* document, QWidget* parent) : CMarkupEditorView(document, HtmlKind, false, parent) {}

CHtmlEditorView::~CHtmlEditorView()
{
    // Called here because virtual calls made from a base destructor no longer reach this class's
    // overrides.
    OnDestroy();
}

void CHtmlEditorView::OnInitialUpdate()
{
    CMarkupEditorView::OnInitialUpdate();
    // The list entries of this view carry no pictures.
    SendMessage(SCI_CLEARREGISTEREDIMAGES);
    // A space or ">" typed while a list is open accepts the selected entry and is then added after
    // it.
    SendMessage(SCI_AUTOCSETFILLUPS, 0, " >");
}

void CHtmlEditorView::SetupStyles()
{
    if (!CGlobalSetting::hasInstance())
        return;
    const EditorTextStylesInDocuments& all = CGlobalSetting::getInstance()->textStyles;
    // The defaults go first, since a later call overwrites what an earlier one set for the same
    // style.
    WebViewSetup::applyDefaultStyle(*this, all, { { 0, 20 }, { 21, 31 }, { 55, 67 }, { 40, 52 }, { 118, 127 } });
    LanguageStyles::ApplyStylesOfKind(*this, HtmlKind, all);
    LanguageStyles::ApplyOwnStyles(*this, HtmlKind, all);
    // Entry 6 exists only from seven entries on; with fewer, style 20 keeps what the calls above
    // gave it.
    if (all.at(GenericKind).size() > 6)
        LanguageStyles::ApplyTextStyle(*this, 20, *all.at(GenericKind).at(6), all);
    LanguageStyles::ApplyStylesOfKind(*this, EmbeddedScriptFamily, all);
    LanguageStyles::ApplyOwnStyles(*this, JavaScriptKind, all);
    if (all.at(HtmlKind).size() > 0)
        LanguageStyles::ApplyTextStyle(*this, StyleTagEnd, *all.at(HtmlKind).at(0), all);
}

void CHtmlEditorView::SetupKeywords()
{
    const WebViewSetup::TextStyles all;
    WebViewSetup::setKeywords(*this, 0, LanguageStyles::JoinedKeywords(all.get(), HtmlKind, false));
    WebViewSetup::setKeywords(*this, 1, LanguageStyles::JoinedKeywords(all.get(), JavaScriptKind, false));
    WebViewSetup::setKeywords(*this, 6, "");
}

bool CHtmlEditorView::IsCodeStyle(int style) const
{
    return IsHtmlCodeStyle(style);
}

bool CHtmlEditorView::IsCommentAt(int position)
{
    return IsMarkupCommentStyle(lexStyleAt(position));
}

const BlockCommentSyntax& CHtmlEditorView::markupComments() const
{
    return HtmlComments;
}

bool CHtmlEditorView::isDefinitionStyle(int style) const
{
    return style == ClientIdentifier;
}

void CHtmlEditorView::OnTyped(int position, int ch, int styleBefore, bool deleted)
{
    // Tested before the script branch, so a dot inside an attribute value asks for the event
    // script list whatever the style before it.
    if (ch == '.' && InsideAttributeValue(m_markup, position - 1, position + 1)) {
        TriggerEventScriptList(false, m_markup);
    } else if (IsClientScript(styleBefore)) {
        // A dot or bracket in script text that is not code, by IsCodeStyle, opens nothing; the
        // comma below has no such check.
        if ((ch == '.' || ch == '(') && IsCodeStyle(styleBefore)) {
            if (ch == '.')
                TriggerMemberList(false, true);
            else
                TriggerParameterTip(false, '(', true);
        } else if (ch == ',') {
            TriggerParameterTip(false, ',', true);
        } else if (ch == '<') {
            TriggerTagList(m_markup, false);
        } else if (ch == ' ') {
            TriggerAttributeList(false, m_markup);
        }
    } else if (ch == '<') {
        TriggerTagList(m_markup, false);
    } else if (ch == ' ') {
        TriggerAttributeList(false, m_markup);
    }
    if (deleted)
        ShowParameterTip(0, true);
}

void CHtmlEditorView::ShowMemberListNow()
{
    const int caret = int(SendMessage(SCI_GETCURRENTPOS));
    CGenericEditorDoc* d = document();
    const QString suffix = d ? QFileInfo(d->documentPath()).suffix().toLower() : QString();
    // The cast of a null source gives null, so a view without a document counts as no HTML page.
    // The suffix was lowered, so "INDEX.HTML" passes.
    const bool htmlPage = dynamic_cast<HtmlSource*>(d ? d->GetSourceFileInfo() : nullptr)
        && (suffix == QLatin1String("html") || suffix == QLatin1String("htm"));
    SendMessage(SCI_SETCHARSDEFAULT);
    const bool lookAtTags = htmlPage && !CaretInJspElement(m_markup, false);
    const bool inScript = IsClientScript(lexStyleAt(caret));
    // Both sides of the caret must be code for the member list; at the edge of a non-code style
    // the markup completion runs instead.
    if (inScript && m_completionOn && IsCodeStyle(lexStyleAt(caret)) && IsCodeStyle(lexStyleAt(caret - 1)))
        TriggerMemberList(true, true);
    else if (m_completionOn)
        CompleteMarkupNow(m_markup, lookAtTags);
}

void CHtmlEditorView::GotoDefinition(int position)
{
    GoToJavaScriptDefinition(position);
}

void CHtmlEditorView::OnDwellStart(int position)
{
    if (!hasFocus() || position < 0)
        return;
    // The order matters: a collapsed block's tip wins, and script hover is tried only where no
    // error tip exists, so errors fall through to the base class.
    if (MarkupViewOps::ShowCollapsedBlockTip(*this, position) || (errorTipAt(position).isEmpty() && ShowScriptHover(position, false)))
        return;
    CJavaBaseView::OnDwellStart(position);
}

void CHtmlEditorView::AddContextMenuItems(QMenu* menu, QMenu* snippetMenu)
{
    (void)snippetMenu;
    WebViewSetup::addGoToDefinition(menu);
}
