/*
 * Adapts the generic editor view to style sheets. The constructor sets lexer and style kind;
 * OnInitialUpdate then runs the generic setup before turning on folding. Colours and keywords come
 * from the shared global settings, looked up by the same style kind, while commenting is delegated
 * to shared helpers.
 */
#include "editors/CCSSEditorView.h"

#include "editors/BlockComment.h"
#include "editors/CCSSEditorDoc.h"
#include "editors/LanguageStyles.h"
#include "editors/MarkupHelpers.h"
#include "project/CGlobalSetting.h"

namespace {

constexpr int CssKind = 6;
constexpr int CssComment = 9;
constexpr int LastCssStyle = 16;
constexpr BlockCommentSyntax CssComments{ "/*", "*/", false, CssComment, false };

} // namespace

CCSSEditorView::CCSSEditorView(CCSSEditorDoc* document, QWidget* parent) : CGenericEditorView(document, parent)
{
    m_lexerId = 38;
    m_styleKind = CssKind;
    connect(this, &QsciScintillaBase::SCN_DOUBLECLICK, this, [this](int position, int, int) { OnDoubleClick(position); });
}

void CCSSEditorView::OnInitialUpdate()
{
    CGenericEditorView::OnInitialUpdate();
    // Until this is set, OnDoubleClick does nothing.
    m_foldLabelsOn = true;
    SendMessage(SCI_SETFOLDFLAGS, 0);
    SendMessage(EditMsg::SCI_SETFOLDLABELMODE, 1);
    SendMessage(SCI_SETPROPERTY, reinterpret_cast<unsigned long>("fold"), "1");
    // With compact folding off, blank lines after a block stay visible when it is folded.
    SendMessage(SCI_SETPROPERTY, reinterpret_cast<unsigned long>("fold.compact"), "0");
    SendMessage(SCI_SETPROPERTY, reinterpret_cast<unsigned long>("fold.comment"), "1");
    SendMessage(EditMsg::SCI_SETFOLDLABELTEXT, EditMsg::FOLDLABEL_DEFAULT, "{ ... }");
    SendMessage(EditMsg::SCI_SETFOLDLABELTEXT, EditMsg::FOLDLABEL_COMMENT, "/*Comment*/");
    SendMessage(SCI_CLEARREGISTEREDIMAGES);
}

void CCSSEditorView::SetupStyles()
{
    if (!CGlobalSetting::hasInstance())
        return;
    const EditorTextStylesInDocuments& all = CGlobalSetting::getInstance()->textStyles;
    // Every style from 0 to LastCssStyle first gets the same base entry, so the order matters: the
    // two calls below refine it and would be overwritten if they ran earlier.
    for (int style = 0; style <= LastCssStyle; ++style)
        LanguageStyles::ApplyTextStyle(*this, style, *all.at(0).at(0), all);
    LanguageStyles::ApplyStylesOfKind(*this, CssKind, all);
    LanguageStyles::ApplyOwnStyles(*this, CssKind, all);
}

void CCSSEditorView::SetupKeywords()
{
    if (!CGlobalSetting::hasInstance())
        return;
    const EditorTextStylesInDocuments& all = CGlobalSetting::getInstance()->textStyles;
    // Only keyword sets 0 and 2 are filled here; each temporary byte array lives until its call
    // returns.
    SendMessage(SCI_SETKEYWORDS, 0, LanguageStyles::JoinedKeywords(all, CssKind, false).constData());
    SendMessage(SCI_SETKEYWORDS, 2, LanguageStyles::JoinedKeywords(all, CssKind, true).constData());
}

void CCSSEditorView::Comment()
{
    BlockComment::Comment(*this, CssComments);
}

void CCSSEditorView::Uncomment()
{
    BlockComment::Uncomment(*this, CssComments);
}

BraceStyleFilter CCSSEditorView::GetSkipStyleFilter() const
{
    return &MarkupHelpers::CssSkipStyle;
}

// Works from the start of the selection, not from the reported position.
void CCSSEditorView::OnDoubleClick(int position)
{
    (void)position;
    if (m_foldLabelsOn)
        MarkupHelpers::OpenCollapsedBlockAt(*this, SendMessage(SCI_GETSELECTIONSTART));
}
