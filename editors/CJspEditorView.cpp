/*
 * Edits pages that mix markup, server-side Java and client script by choosing an action from the
 * lexer style at a position. Typed characters reach OnTyped, which picks the list or tip to open,
 * while ShowMemberListNow chooses on request from what surrounds the caret. Definition jumps and
 * hot spot clicks split on ServerIdentifier against ClientIdentifier. SetupStyles layers the
 * page's styles in a fixed order, and hovering tries several tips in turn until one is shown. The
 * choices are only as good as the styling, so a freshly typed dot may need restyling first.
 */
#include "editors/CJspEditorView.h"

#include "editcontrol/LexDump.h"
#include "editors/BlockComment.h"
#include "editors/CJspEditorDoc.h"
#include "editors/DebugValueSource.h"
#include "editors/EditorHost.h"
#include "editors/LanguageStyles.h"
#include "editors/MarkupHelpers.h"
#include "editors/MarkupViewOps.h"
#include "editors/WebViewSetup.h"
#include "project/AdmFile.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "project/EditorTextStyles.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CommandTarget.h"
#include "webmodel/JspSource.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMenu>

namespace {
using namespace MarkupTriggers;
constexpr int GenericKind = 0;
constexpr int JavaKind = 1;
constexpr int HtmlKind = 2;
constexpr int JspKind = 4;
constexpr int JavaScriptKind = 5;
constexpr int EmbeddedScriptFamily = 7;
constexpr BlockCommentSyntax JspComments{ "<%--", "--%>", true, StyleJspComment, true };
// Bits of FoldAllOfKinds' mask for the kinds this view folds.
constexpr int FoldDefault = 2;
// The values are single bits and combine by OR: kinds = 12 picks comments and documentation
// comments and leaves default blocks alone.
constexpr int FoldComments = 4;
constexpr int FoldDocComments = 8;
} // namespace

CJspEditorView::CJspEditorView(CJspEditorDoc* document, QWidget* parent) : CMarkupEditorView(document, JspKind, true, parent)
{
    // Page comments, expressions and Java strings as a JSP page has them.
    setJspPages(true);
}

CJspEditorView::~CJspEditorView()
{
    // Called here, while the object is still a CJspEditorView; once this destructor ends, virtual
    // calls no longer reach this class's overrides.
    OnDestroy();
}

void CJspEditorView::OnInitialUpdate()
{
    CMarkupEditorView::OnInitialUpdate();
    // The control reports hot spot clicks only for styles marked this way, and OnHotSpotClick
    // relies on that for server names.
    SendMessage(SCI_STYLESETHOTSPOT, ServerIdentifier, 1);
}

QByteArray CJspEditorView::ServerKeywords(const EditorTextStylesInDocuments& all)
{
    // The whole modifier list, then each list followed by one blank.
    QByteArray words = QByteArray(LexDump::javaModifierWords()) + ' ';
    // The blank after each list keeps its last word from merging with the first word of the next.
    for (int kind : { JavaKind, JspKind, GenericKind })
        words += all.getKeywords(kind) + ' ';
    for (int kind : { JavaKind, JspKind, GenericKind })
        words += all.getCommentKeywords(kind) + ' ';
    words += all.getKeywords(JavaScriptKind) + ' ';
    return words;
}

void CJspEditorView::SetupKeywords()
{
    const WebViewSetup::TextStyles all;
    WebViewSetup::setKeywords(*this, 0, LanguageStyles::JoinedKeywords(all.get(), HtmlKind, false));
    WebViewSetup::setKeywords(*this, 1, ServerKeywords(all.get()));
}

void CJspEditorView::SetupStyles()
{
    // Without the settings object there is nothing to read, so the control keeps the styles it
    // has.
    if (!CGlobalSetting::hasInstance())
        return;
    const EditorTextStylesInDocuments& all = CGlobalSetting::getInstance()->textStyles;
    WebViewSetup::applyDefaultStyle(*this, all, { { 0, 20 }, { 21, 31 } });
    LanguageStyles::ApplyOwnStyles(*this, JspKind, all);
    const EditorTextStyles& jsp = all.at(JspKind);
    if (jsp.size() > 2)
        LanguageStyles::ApplyTextStyle(*this, StyleTagEnd, *jsp.at(2), all);
    // Collected once because the same styles are visited twice: first for their basic look, later
    // for the background.
    QList<int> embedded = { StyleJspBlock, StyleJspDirective };
    for (int style = ClientScriptFirst; style <= ServerScriptLast; ++style)
        embedded.append(style);
    // The basic look goes first, so the kinds applied next can override single styles and a style
    // they leave out still looks like page script.
    if (jsp.size() > 0)
        for (int style : embedded)
            LanguageStyles::ApplyTextStyle(*this, style, *jsp.at(0), all);
    for (int family : { HtmlKind, JspKind, EmbeddedScriptFamily })
        LanguageStyles::ApplyStylesOfKind(*this, family, all);
    // Every embedded block is one band of the page's script background.
    if (jsp.size() > 0)
        for (int style : embedded) {
            // Set after the per-kind styles, which may bring their own background. The filled line
            // end carries the band past the last character of a line.
            SendMessage(SCI_STYLESETBACK, style, long(jsp.at(0)->back));
            SendMessage(SCI_STYLESETEOLFILLED, style, 1);
        }
    if (all.at(GenericKind).size() > 6)
        LanguageStyles::ApplyTextStyle(*this, 20, *all.at(GenericKind).at(6), all);
}

bool CJspEditorView::IsCodeStyle(int style) const
{
    return IsJspCodeStyle(style);
}

bool CJspEditorView::IsCommentAt(int position)
{
    return IsJspCommentStyle(lexStyleAt(position));
}

bool CJspEditorView::dotAfterJavaString(int position, int styleBefore)
{
    // Typed after a Java block's string: the dot is code when the string was closed before it
    // ("abc".), text when it is inside the string.
    if (styleBefore != ServerString && styleBefore != ServerSingleString)
        return false;
    // The new dot may not be styled yet, so the text up to and including it is lexed before its
    // style is read.
    SendMessage(SCI_COLOURISE, 0, position + 1);
    return IsCodeStyle(lexStyleAt(position));
}

void CJspEditorView::OnTyped(int position, int ch, int styleBefore, bool deleted)
{
    // The style in front of the character decides whether lists and tips are asked for client
    // script or for Java.
    const bool client = IsClientScript(styleBefore);
    switch (ch) {
    case ' ': TriggerAttributeList(false, m_markup); break;
    case '(':
        if (IsCodeStyle(styleBefore))
            TriggerParameterTip(false, '(', client);
        break;
    case ',': TriggerParameterTip(false, ',', client); break;
    case '.':
        // Attribute values are tested first, so a dot inside one does not open the member list.
        // The two positions enclose the dot, which stands at position.
        if (InsideAttributeValue(m_markup, position - 1, position + 1))
            TriggerEventScriptList(false, m_markup);
        else if (IsCodeStyle(styleBefore) || dotAfterJavaString(position, styleBefore))
            TriggerMemberList(false, client);
        break;
    case '<': TriggerTagList(m_markup, false); break;
    default:
        // A deletion can remove a bracket or comma, so the parameter tip is requested again, with
        // 0 in place of a typed character.
        if (deleted)
            ShowParameterTip(0, true);
        break;
    }
}

const BlockCommentSyntax& CJspEditorView::markupComments() const
{
    return JspComments;
}

bool CJspEditorView::isDefinitionStyle(int style) const
{
    return style == ServerIdentifier || style == ClientIdentifier;
}

void CJspEditorView::ShowMemberListNow()
{
    const int caret = int(SendMessage(SCI_GETCURRENTPOS));
    // Both sides of the caret must be code, so a caret at the edge of a block does not count as
    // inside it.
    const bool code = IsCodeStyle(lexStyleAt(caret)) && IsCodeStyle(lexStyleAt(caret - 1));
    CGenericEditorDoc* d = document();
    // A missing document gives a null source and a failed cast, and && then stops before d is used
    // for the path.
    const bool jspPage = dynamic_cast<JspSource*>(d ? d->GetSourceFileInfo() : nullptr)
        && QFileInfo(d->documentPath()).suffix().compare(QLatin1String("jsp"), Qt::CaseInsensitive) == 0;
    if (!jspPage) {
        if (m_completionOn && code)
            TriggerMemberList(true, false);
        return;
    }
    // Resets the control's word characters, even when completion is switched off.
    SendMessage(SCI_SETCHARSDEFAULT);
    if (!m_completionOn)
        return;
    // The order matters: code inside a JSP element asks for server members, and only script
    // outside one asks for client members. What is left is treated as markup.
    if (CaretInJspElement(m_markup, true))
        TriggerAttributeList(true, m_markup);
    else if (CaretInJspElement(m_markup, false)) {
        if (code)
            TriggerMemberList(true, false);
    } else if (IsScript(lexStyleAt(caret))) {
        if (code)
            TriggerMemberList(true, true);
    } else {
        CompleteMarkupNow(m_markup, true);
    }
}

void CJspEditorView::GotoDefinition(int position)
{
    // A negative position stands for the caret.
    const int at = position < 0 ? int(SendMessage(SCI_GETCURRENTPOS)) : position;
    // The style one position back is tested too, so a caret right behind the last letter of a
    // client name still counts as on it.
    if (lexStyleAt(at) != ClientIdentifier && lexStyleAt(at - 1) != ClientIdentifier)
        GoToDefinitionAt(-1, ServerIdentifier);
    else
        GoToJavaScriptDefinition(at);
}

void CJspEditorView::OnHotSpotClick(int position, int modifiers)
{
    const int style = lexStyleAt(position);
    // Server names need Ctrl held down; client names follow a plain click.
    if (style == ServerIdentifier && (modifiers & SCMOD_CTRL))
        GotoDefinition(position);
    else if (style == ClientIdentifier)
        GoToJavaScriptDefinition(position);
}

bool CJspEditorView::ShowDebugValue(int position)
{
    DebugValueSource* values = host().debugValues();
    AdmWorkspace* workspace = host().workspace();
    AdmProject* project = workspace ? workspace->getActiveProject() : nullptr;
    // Values are shown only in debug states 1 and 3 of the active project. In other cases false
    // lets the hover go on to the next kind of tip.
    if (!values || !project || !(project->debugState == 1 || project->debugState == 3))
        return false;
    const QString expression = GetQualifiedWordAt(position);
    return !expression.isEmpty() && values->showValue(expression, this);
}

void CJspEditorView::OnDwellStart(int position)
{
    if (!hasFocus() || position < 0)
        return;
    const auto blockKinds = [](int kind) { return kind == EditMsg::FOLDLABEL_DEFAULT || kind == EditMsg::FOLDLABEL_IMPORTS; };
    // The first tip that succeeds ends the search. Script hover is skipped where an error tip
    // exists, so that the base class call below gets its turn there.
    if (MarkupViewOps::ShowCollapsedBlockTip(*this, position, blockKinds) || ShowDebugValue(position)
        || (errorTipAt(position).isEmpty() && ShowScriptHover(position, true)))
        return;
    CJavaBaseView::OnDwellStart(position);
}

void CJspEditorView::FoldAllOfKinds(bool collapse, int kinds, bool nested)
{
    const int lines = int(SendMessage(SCI_GETLINECOUNT));
    for (int line = 0; line < lines; ++line) {
        if (!(SendMessage(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG))
            continue;
        const int kind = int(SendMessage(EditMsg::SCI_GETLABELKIND, line));
        const bool chosen = (kind == EditMsg::FOLDLABEL_COMMENT && (kinds & FoldComments))
            || (kind == EditMsg::FOLDLABEL_DOCCOMMENT && (kinds & FoldDocComments)) || (kind == EditMsg::FOLDLABEL_DEFAULT && (kinds & FoldDefault));
        if (!chosen)
            continue;
        // Toggles only headers whose state differs from the wanted one: with collapse true an
        // expanded header is folded and a folded one stays as it is.
        if ((SendMessage(SCI_GETFOLDEXPANDED, line) != 0) == collapse)
            SendMessage(SCI_TOGGLEFOLD, line);
        if (!nested)
            line = std::max(line, int(SendMessage(SCI_GETLASTCHILD, line, -1)));
    }
}

void CJspEditorView::OnFindAllReferences()
{
    // Taken before the wait for background parsing, so time measured from it includes that wait.
    const qint64 started = QDateTime::currentSecsSinceEpoch();
    AdmFile* node = document() ? document()->GetAdmFile() : nullptr;
    AdmProject* project = node ? node->getProject() : nullptr;
    if (!project || !project->waitForBackgroundParsing())
        return;
    int position = int(SendMessage(SCI_GETCURRENTPOS));
    // A caret right behind a name is not on its style, so the lookup moves back one character, but
    // not below position 0.
    if (position > 0 && lexStyleAt(position) != ServerIdentifier)
        --position;
    host().findAllReferences(project, engine().symbolAt(lineOf(position, true), columnOf(position, true)), started);
}

bool CJspEditorView::OnCmdMsg(int id)
{
    if (id == JavaEditorIds::ID_FIND_ALL_REFERENCES) {
        OnFindAllReferences();
        return true;
    }
    return CMarkupEditorView::OnCmdMsg(id);
}

void CJspEditorView::AddContextMenuItems(QMenu* menu, QMenu* snippetMenu)
{
    (void)snippetMenu;
    WebViewSetup::addGoToDefinition(menu);
    // The action carries the command id that OnCmdMsg compares against.
    menu->addAction(QStringLiteral("Find All Reference"))->setData(JavaEditorIds::ID_FIND_ALL_REFERENCES);
}

