// The generic editor view's context menus (text and margins), its snippets (menu, suggestion
// list, expansion of an abbreviation) and the line-comment helpers of the language views.
#include "editors/CGenericEditorView.h"

#include "editcontrol/TipWindows.h"
#include "editors/EditorHost.h"
#include "project/AdmSnippet.h"
#include "project/AdmSnippetsList.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>

using namespace EditorIds;

namespace {

// At most this many menu entries take the ids from ID_SNIPPET_FIRST up. OnCmdMsg hands 39 such ids
// to InsertSnippet, so a limit above 39 would give entries that it doesn't route there.
constexpr int MaxSnippetEntries = 30;
// The separator also tells whose list is open: OnSnippetChosen takes a choice when the control's
// separator has this value, so it must differ from OtherListSeparator.
constexpr int SnippetSeparator = 11;
constexpr int OtherListSeparator = 10;
constexpr int MarginCount = 3;

// Null when the settings don't exist, or when the lookup for the lexer gives null; callers test
// for it before using the list.
AdmSnippetsList* snippetsOf(int lexer)
{
    return CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance()->findSnippetsList(lexer) : nullptr;
}

// The command id travels in the action's data, where BuildContextMenu reads it to set the enabled
// state and contextMenuEvent reads it to run the choice.
QAction* addCommand(QMenu* menu, const QString& text, int id)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

} // namespace

// An entry's id is ID_SNIPPET_FIRST plus its index in the list, which InsertSnippet looks up
// again, so the list's order has to stay the same while the menu is open. The entry for a missing
// or empty list is disabled here, because the update pass of BuildContextMenu doesn't go down into
// submenus.
void CGenericEditorView::FillSnippetMenu(QMenu* menu)
{
    AdmSnippetsList* list = snippetsOf(currentLexer());
    if (!list || list->snippets().empty()) {
        addCommand(menu, QStringLiteral("(Not Available)"), ID_SNIPPET_NOT_AVAILABLE)->setEnabled(false);
        return;
    }
    const auto& snippets = list->snippets();
    for (int i = 0; i < int(snippets.size()) && i < MaxSnippetEntries; ++i)
        addCommand(menu, snippets[i]->getName(), ID_SNIPPET_FIRST + i);
}

// Builds the menu for a point in the view; a negative x stands for the keyboard and puts the
// menu's context at the caret. Besides building, it records the context line and may move the
// caret, so the commands chosen later act on the clicked place.
std::unique_ptr<QMenu> CGenericEditorView::BuildContextMenu(QPoint point)
{
    auto menu = std::make_unique<QMenu>(this);
    if (point.x() < 0) {
        const long caret = SendMessage(SCI_GETCURRENTPOS);
        point = QPoint(int(SendMessage(SCI_POINTXFROMPOSITION, 0, caret)), int(SendMessage(SCI_POINTYFROMPOSITION, 0, caret)));
    }
    const long position = SendMessage(SCI_POSITIONFROMPOINT, point.x(), point.y());
    // The line is kept before the caret can move; the fold and next/previous bookmark commands in
    // OnCmdMsg start from it.
    setContextLine(int(SendMessage(SCI_LINEFROMPOSITION, position)));
    int margins = 0;
    // The widths add up to where the text begins: with margins of 40, 16 and 14 pixels, x = 70
    // still gets the margin menu and x = 71 the text menu.
    for (int m = 0; m < MarginCount; ++m)
        margins += int(SendMessage(SCI_GETMARGINWIDTHN, m));
    if (point.x() > margins) {
        const long start = SendMessage(SCI_GETSELECTIONSTART);
        const long end = SendMessage(SCI_GETSELECTIONEND);
        // A click within the selection, both ends included, keeps it for Cut and Copy. With 10 to
        // 20 selected, a click at 20 keeps the selection, while one at 21 moves the caret there
        // and drops it.
        if (position < start || position > end)
            SendMessage(SCI_GOTOPOS, position);
        // Without a document the menu is left with the two commands that don't change text.
        if (document()) {
            QMenu* snippetMenu = menu->addMenu(QStringLiteral("Insert Snippet"));
            FillSnippetMenu(snippetMenu);
            menu->addSeparator();
            addCommand(menu.get(), QStringLiteral("Cut"), ShellIds::ID_EDIT_CUT);
            addCommand(menu.get(), QStringLiteral("Copy"), ShellIds::ID_EDIT_COPY);
            addCommand(menu.get(), QStringLiteral("Paste"), ShellIds::ID_EDIT_PASTE);
            addCommand(menu.get(), QStringLiteral("Select All"), ShellIds::ID_EDIT_SELECT_ALL);
            AddContextMenuItems(menu.get(), snippetMenu);
        } else {
            addCommand(menu.get(), QStringLiteral("Copy"), ShellIds::ID_EDIT_COPY);
            addCommand(menu.get(), QStringLiteral("Select All"), ShellIds::ID_EDIT_SELECT_ALL);
        }
    } else if (document()) {
        SendMessage(SCI_GOTOPOS, position);
        AddMarginMenuItems(menu.get());
        addCommand(menu.get(), QStringLiteral("Toggle Bookmark"), ID_MARGIN_TOGGLE_BOOKMARK);
        addCommand(menu.get(), QStringLiteral("Toggle Line Number"), ID_MARGIN_TOGGLE_LINE_NUMBER);
    }
    // Entries follow their commands' update rules.
    for (QAction* action : menu->actions()) {
        // Separators and the snippet submenu carry no id and keep their state. So does an entry
        // whose id OnUpdateCmdUI doesn't know.
        if (!action->data().isValid())
            continue;
        CmdUI ui;
        ui.id = action->data().toInt();
        if (OnUpdateCmdUI(ui))
            action->setEnabled(ui.enabled);
    }
    return menu;
}

void CGenericEditorView::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint point = event->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : event->pos();
    std::unique_ptr<QMenu> menu = BuildContextMenu(point);
    if (menu->isEmpty())
        return;
    // A tip showing stays under or over the menu otherwise.
    TipWindows::hide(*this);
    // The view may be closed while its menu is open (the debug session ends and takes its
    // source along): the menu then went with it.
    QPointer<CGenericEditorView> self(this);
    QAction* chosen = menu->exec(event->globalPos());
    // The menu is a child of the view, so the view's destructor has deleted it. The unique_ptr has
    // to let go, or leaving the function would delete it twice, and no member may be used from
    // here on.
    if (!self) {
        (void)menu.release();
        return;
    }
    if (!chosen || !chosen->data().isValid())
        return;
    const int id = chosen->data().toInt();
    // The view gets the command first; what it doesn't handle goes to the host.
    if (!OnCmdMsg(id))
        m_host.runCommand(id);
}

// An index outside the list is ignored, which matters because OnCmdMsg passes on its whole id
// range however short the list is.
void CGenericEditorView::InsertSnippet(int index)
{
    AdmSnippetsList* list = snippetsOf(currentLexer());
    if (!list || index < 0 || index >= int(list->snippets().size()))
        return;
    insertSnippet(list->snippets()[index]->getCode());
}

// Shows the snippet names in list order, joined by SnippetSeparator, since OnSnippetChosen finds
// the snippet by its index. With "For" and "If" in the list, choosing "If" gives index 1.
void CGenericEditorView::OnSnippetSuggestion()
{
    AdmSnippetsList* list = snippetsOf(currentLexer());
    if (!list)
        return;
    SendMessage(SCI_AUTOCSETSEPARATOR, SnippetSeparator);
    QByteArray text;
    for (const auto& snippet : list->snippets()) {
        if (!text.isEmpty())
            text += char(SnippetSeparator);
        text += snippet->getName().toUtf8();
    }
    if (text.isEmpty())
        return;
    SendMessage(SCI_AUTOCSETFILLUPS, 0, "");
    SendMessage(EditMsg::SCI_AUTOCSETHEIGHT, 100, CGlobalSetting::getInstance()->autoCompleteHeight);
    SendMessage(SCI_AUTOCSETIGNORECASE, 1);
    // The list stays open even when what is typed matches no name.
    SendMessage(SCI_AUTOCSETAUTOHIDE, 0);
    // The length of 0 says that nothing of the name has been typed before the caret.
    SendMessage(SCI_AUTOCSHOW, 0, text.constData());
}

void CGenericEditorView::OnSnippetChosen(int startPosition)
{
    // Only the snippet list is this view's; other lists belong to the language views.
    if (SendMessage(SCI_AUTOCGETSEPARATOR) != SnippetSeparator)
        return;
    const long caret = SendMessage(SCI_GETCURRENTPOS);
    // The index has to be read while the list is open, so the cancel comes after it.
    const long index = SendMessage(SCI_AUTOCGETCURRENT);
    SendMessage(SCI_AUTOCCANCEL);
    // Later lists must not be taken for the snippet list, so the separator changes back before the
    // checks that may return.
    SendMessage(SCI_AUTOCSETSEPARATOR, OtherListSeparator);
    AdmSnippetsList* list = snippetsOf(currentLexer());
    if (!list || index < 0 || index >= long(list->snippets().size()))
        return;
    // Removing the typed text and inserting the snippet undo as one step. The group opens after
    // the last early return, so it is closed on every path.
    SendMessage(SCI_BEGINUNDOACTION);
    long start = startPosition;
    // Text typed since the list opened gives way to the snippet: with a start of 100 and the caret
    // at 103, three bytes are removed and the snippet goes in at 100.
    if (start < caret) {
        SendMessage(SCI_SETSEL, start, caret);
        SendMessage(SCI_REPLACESEL, 0, "");
    } else {
        start = caret;
        SendMessage(SCI_SETSEL, start, start);
    }
    insertSnippet(list->snippets()[index]->getCode());
    SendMessage(SCI_ENDUNDOACTION);
}

// Expands the word around the caret, not just the part before it: with the caret after "fo" in
// "for", the abbreviation looked up is "for". Where the caret touches no word, start equals end
// and nothing happens.
void CGenericEditorView::OnSnippetCompletion()
{
    const long caret = SendMessage(SCI_GETCURRENTPOS);
    const long start = SendMessage(SCI_WORDSTARTPOSITION, caret, 1);
    const long end = SendMessage(SCI_WORDENDPOSITION, caret, 1);
    if (start >= end)
        return;
    SendMessage(SCI_SETSEL, start, end);
    // Positions count bytes, so the difference is the buffer's size in bytes and not in
    // characters.
    QByteArray word(int(end - start), Qt::Uninitialized);
    copyRange(start, end, word.data());
    AdmSnippetsList* list = snippetsOf(currentLexer());
    if (!list)
        return;
    const QString body = list->findCodeByAbbreviation(QString::fromUtf8(word));
    if (body.isEmpty()) {
        // No snippet has this abbreviation: the selection made above is dropped and the caret
        // returns to its place.
        SendMessage(SCI_SETSEL, caret, caret);
        return;
    }
    insertSnippet(body);
    SendMessage(SCI_SETSEL, start, start);
}

// A line whose indentation ends where the line begins isn't indented, and that includes an empty
// line. Both ends of the range count; a range with lastLine below firstLine gives true.
bool CGenericEditorView::AllLinesIndented(int firstLine, int lastLine)
{
    for (int line = firstLine; line <= lastLine; ++line) {
        if (SendMessage(SCI_POSITIONFROMLINE, line) == SendMessage(SCI_GETLINEINDENTPOSITION, line))
            return false;
    }
    return true;
}

// Puts the slashes before the first non-blank character or at the line's start. For a line that
// starts at 50 with four spaces, that is position 54 or 50.
void CGenericEditorView::InsertLineComment(int line, bool atIndentation)
{
    const long indent = SendMessage(SCI_GETLINEINDENTPOSITION, line);
    if (indent == SendMessage(SCI_GETLINEENDPOSITION, line))
        return; // a blank line stays blank
    SendMessage(SCI_INSERTTEXT, atIndentation ? indent : SendMessage(SCI_POSITIONFROMLINE, line), "//");
}

// Looks for the slashes at the line's start and then at its indentation, so it takes back either
// placement of InsertLineComment. False means that neither place had them and the text is
// unchanged.
bool CGenericEditorView::RemoveLineComment(int line)
{
    auto commentAt = [this](long p) {
        return SendMessage(SCI_GETCHARAT, p) == '/' && SendMessage(SCI_GETCHARAT, SendMessage(SCI_POSITIONAFTER, p)) == '/';
    };
    long at = SendMessage(SCI_POSITIONFROMLINE, line);
    if (!commentAt(at)) {
        at = SendMessage(SCI_GETLINEINDENTPOSITION, line);
        if (!commentAt(at))
            return false;
    }
    // Anchor and caret enclose the two slashes, which the delete then removes as a selection: for
    // slashes at 54 the caret goes to 56 and the anchor to 54. The user's selection is lost, so a
    // caller that needs it has to keep it.
    SendMessage(SCI_SETCURRENTPOS, SendMessage(SCI_POSITIONAFTER, SendMessage(SCI_POSITIONAFTER, at)));
    SendMessage(SCI_SETANCHOR, at);
    SendMessage(SCI_DELETEBACK);
    return true;
}
