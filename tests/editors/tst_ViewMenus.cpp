// The editor view's menus and commands: snippets (menu, list, expansion), whole-line cut,
// go to line, the context and margin menus, and the line-comment helpers.
#include "MarkerTestSupport.h"

#include "editors/LineEnds.h"
#include "project/AdmSnippet.h"
#include "project/AdmSnippetsList.h"
#include "resources/ResourceIds.h"
#include "shell/kit/DlgGotoLine.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using Sci = QsciScintillaBase;

// Snippet lists of the test, for the plain-text lexer; the settings' lists come back afterwards.
class SnippetScope
{
public:
    // Swapping with the empty member leaves the shared settings without lists, so a test starts
    // from no snippets whatever the settings held.
    SnippetScope() { saved.swap(CGlobalSetting::getInstance()->snippetsLists); }
    // The second swap puts the settings' lists back. The lists the test added move into the member
    // and are deleted with it.
    ~SnippetScope() { saved.swap(CGlobalSetting::getInstance()->snippetsLists); }
    // The settings own the new list. The returned reference stays valid when further lists are
    // added, since the vector moves only the pointers, but it must not be used after the scope
    // ends.
    AdmSnippetsList& add(int language)
    {
        auto list = std::make_unique<AdmSnippetsList>();
        list->language = language;
        CGlobalSetting::getInstance()->snippetsLists.push_back(std::move(list));
        return *CGlobalSetting::getInstance()->snippetsLists.back();
    }
    // Snippets keep the order of these calls, and the menu's command ids depend on that order.
    static void snippet(AdmSnippetsList& list, const QString& name, const QString& abbreviation, const QString& code)
    {
        auto s = std::make_unique<AdmSnippet>();
        s->setName(name);
        s->setAbbreviation(abbreviation);
        s->setCode(code);
        list.append(std::move(s));
    }

private:
    std::vector<std::unique_ptr<AdmSnippetsList>> saved;
};

// Members are destroyed in reverse order, so the snippet lists and settings are put back while the
// workspace and its documents still exist.
class ViewMenusTest : public ::testing::Test
{
protected:
    // The counter gives each call its own file name, notes1.txt, then notes2.txt, so a second call
    // in one test does not reuse the first file. The result is null when the document does not
    // open.
    CGenericEditorView* open(const QByteArray& text)
    {
        CGenericEditorDoc* d = env.open(env.addSource(QStringLiteral("notes%1.txt").arg(++files), text));
        return d ? MarkerWorkspace::viewOf(d) : nullptr;
    }
    // Separators become "-", so a single list comparison checks the entries, their order and their
    // grouping.
    QStringList texts(QMenu* menu)
    {
        QStringList t;
        for (QAction* a : menu->actions())
            t << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return t;
    }
    long caret(VemtoView* v) { return v->SendMessage(Sci::SCI_GETCURRENTPOS); }

    MarkerWorkspace env;
    SettingsScope settings;
    SnippetScope snippets;
    ScriptedPrompts prompts;
    int files = 0;
};

TEST_F(ViewMenusTest, TheSnippetMenuShowsAtMostThirtyEntries)
{
    CGenericEditorView* v = open("text\n");
    // The list is added for the language the view reports, as the menu offers snippets by lexer.
    const int lexer = v->currentLexer();
    QMenu none;
    v->FillSnippetMenu(&none);
    ASSERT_EQ(none.actions().size(), 1);
    EXPECT_EQ(none.actions().front()->text(), QStringLiteral("(Not Available)"));
    EXPECT_FALSE(none.actions().front()->isEnabled());
    // The placeholder's id lies just below 10011, the id of the first real snippet.
    EXPECT_EQ(none.actions().front()->data().toInt(), 10010);

    AdmSnippetsList& list = snippets.add(lexer);
    // One snippet more than the menu takes: s0 to s29 get the ids 10011 to 10040, and s30 is left
    // out.
    for (int i = 0; i < 31; ++i)
        SnippetScope::snippet(list, QStringLiteral("s%1").arg(i), QStringLiteral("a%1").arg(i), QStringLiteral("<%1>").arg(i));
    QMenu menu;
    v->FillSnippetMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 30);
    EXPECT_EQ(menu.actions().front()->data().toInt(), 10011);
    EXPECT_EQ(menu.actions().back()->text(), QStringLiteral("s29"));
    EXPECT_EQ(menu.actions().back()->data().toInt(), 10040);
    // 10013 is 10011 + 2, so it inserts the code of s2. The caret is still at 0, which puts "<2>"
    // before the text.
    ASSERT_TRUE(v->OnCmdMsg(10013));
    EXPECT_EQ(v->GetText(), QByteArray("<2>text\n"));
}

TEST_F(ViewMenusTest, ACrLfSnippetInAnLfDocumentIsOneUndoStepWithLfEnds)
{
    CGenericEditorView* v = open("first\nsecond\n");
    // The expected text below holds only for an LF document, so the test stops here if the mode
    // differs.
    ASSERT_EQ(v->eolMode(), EolLf);
    AdmSnippetsList& list = snippets.add(v->currentLexer());
    SnippetScope::snippet(list, QStringLiteral("loop"), QStringLiteral("lp"), QStringLiteral("for (;;) {\r\n    body();\r\n}\r\n"));
    // "first" and its line end take positions 0 to 5, so 6 is the start of "second".
    v->SendMessage(Sci::SCI_GOTOPOS, 6);
    ASSERT_TRUE(v->OnCmdMsg(10011));
    EXPECT_EQ(v->GetText(), QByteArray("first\nfor (;;) {\n    body();\n}\nsecond\n"));
    // A single undo has to remove the whole body. If the insertion were split into several steps,
    // part of it would remain.
    v->SendMessage(Sci::SCI_UNDO);
    EXPECT_EQ(v->GetText(), QByteArray("first\nsecond\n"));
}

TEST_F(ViewMenusTest, ShiftEnterExpandsAMatchingAbbreviationOnly)
{
    CGenericEditorView* v = open("x sout y\n");
    AdmSnippetsList& list = snippets.add(v->currentLexer());
    SnippetScope::snippet(list, QStringLiteral("print"), QStringLiteral("sout"), QStringLiteral("System.out.println();"));
    // No match: the text stays as it was.
    v->SendMessage(Sci::SCI_GOTOPOS, 1);
    // The caret stands right after "x", which is no snippet's abbreviation.
    v->OnCmdMsg(EditorIds::ID_SNIPPET_COMPLETION);
    EXPECT_EQ(v->GetText(), QByteArray("x sout y\n"));
    // On the abbreviation: the body replaces it and the caret stands at its start.
    v->SendMessage(Sci::SCI_GOTOPOS, 4);
    // Position 4 is in the middle of "sout", which covers 2 to 5. The whole word is replaced, not
    // just the part before the caret.
    v->OnCmdMsg(EditorIds::ID_SNIPPET_COMPLETION);
    EXPECT_EQ(v->GetText(), QByteArray("x System.out.println(); y\n"));
    EXPECT_EQ(caret(v), 2);
}

TEST_F(ViewMenusTest, TheSuggestionListUsesItsOwnSeparatorAndReplacesTheTypedWord)
{
    CGenericEditorView* v = open("ab\n");
    AdmSnippetsList& list = snippets.add(v->currentLexer());
    SnippetScope::snippet(list, QStringLiteral("alpha"), QStringLiteral("a"), QStringLiteral("ALPHA"));
    SnippetScope::snippet(list, QStringLiteral("beta"), QStringLiteral("b"), QStringLiteral("BETA"));
    MarkerWorkspace::layOut(v);
    v->SendMessage(Sci::SCI_GOTOPOS, 2);
    v->OnCmdMsg(EditorIds::ID_SNIPPET_SUGGESTION);
    ASSERT_TRUE(v->SendMessage(Sci::SCI_AUTOCACTIVE));
    // The separator is a lasting setting of the view, so it has to return to 10 once a choice is
    // made, as checked below.
    EXPECT_EQ(v->SendMessage(Sci::SCI_AUTOCGETSEPARATOR), 11);
    // This only highlights the entry. The text changes when the selection signal is handled.
    v->SendMessage(Sci::SCI_AUTOCSELECT, 0, "beta");
    // The list reports the choice with the start of the typed word.
    emit v->SCN_AUTOCSELECTION("beta", 0, 0, 0);
    // The typed word runs from the reported start 0 to the caret at 2. It gives way to the
    // snippet's code, not to its name.
    EXPECT_EQ(v->GetText(), QByteArray("BETA\n"));
    EXPECT_EQ(v->SendMessage(Sci::SCI_AUTOCGETSEPARATOR), 10);
    v->SendMessage(Sci::SCI_UNDO);
    EXPECT_EQ(v->GetText(), QByteArray("ab\n"));
}

TEST_F(ViewMenusTest, CutWithoutASelectionTakesTheWholeLineWhenTheOptionIsOn)
{
    CGenericEditorView* v = open("one\ntwo\nthree\n");
    const int saved = settings->tabAndIndent.smartCopyCut;
    settings->tabAndIndent.smartCopyCut = 1;
    // Position 5 is inside "two", so the cut must find the line's start and end itself and take
    // the line end along.
    v->SendMessage(Sci::SCI_GOTOPOS, 5);
    v->OnCmdMsg(ShellIds::ID_EDIT_CUT);
    EXPECT_EQ(v->GetText(), QByteArray("one\nthree\n"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("two\n"));
    settings->tabAndIndent.smartCopyCut = 0;
    v->OnCmdMsg(ShellIds::ID_EDIT_CUT); // nothing selected: nothing cut
    EXPECT_EQ(v->GetText(), QByteArray("one\nthree\n"));
    settings->tabAndIndent.smartCopyCut = saved;
}

TEST_F(ViewMenusTest, GoToLineAsksWithTheLineCountAndMovesTheCaret)
{
    CGenericEditorView* v = open("a\nb\nc\nd\n");
    QString prompt;
    // The callback answers in place of a user. The cast holds only while the command opens a
    // DlgGotoLine.
    prompts.onDialog = [&prompt](QDialog* dialog) {
        auto* d = static_cast<DlgGotoLine*>(dialog);
        prompt = d->m_strPrompt;
        d->m_nLineNumber = 3;
        return int(QDialog::Accepted);
    };
    v->OnCmdMsg(EditorIds::ID_GOTO_LINE);
    // Four line ends make five lines, because the empty one after the last line end counts.
    EXPECT_EQ(prompt, QStringLiteral("Please enter line number:(1 - 5)"));
    EXPECT_EQ(v->GetCurrentLine(), 2);
    CmdUI ui;
    ui.id = EditorIds::ID_GOTO_LAST_CHANGE;
    v->OnUpdateCmdUI(ui);
    EXPECT_FALSE(ui.enabled);
    v->SendMessage(Sci::SCI_INSERTTEXT, 4, "x");
    // Moving the caret away first shows that the command itself brings it back to the change at 4.
    v->SendMessage(Sci::SCI_GOTOPOS, 0);
    v->OnUpdateCmdUI(ui);
    EXPECT_TRUE(ui.enabled);
    v->OnCmdMsg(EditorIds::ID_GOTO_LAST_CHANGE);
    EXPECT_EQ(caret(v), 4);
}

TEST_F(ViewMenusTest, TheContextMenuKeepsASelectionItWasOpenedIn)
{
    CGenericEditorView* v = open("alpha beta gamma\nsecond line\n");
    MarkerWorkspace::layOut(v);
    v->SendMessage(Sci::SCI_SETSEL, 6, 10);
    // The small offsets move the point off the character's edge and into its cell, so it maps back
    // to the same position.
    auto pointOf = [v](long position) {
        return QPoint(int(v->SendMessage(Sci::SCI_POINTXFROMPOSITION, 0, position)) + 1,
                      int(v->SendMessage(Sci::SCI_POINTYFROMPOSITION, 0, position)) + 2);
    };
    std::unique_ptr<QMenu> menu = v->BuildContextMenu(pointOf(8));
    EXPECT_EQ(texts(menu.get()), QStringList({ "Insert Snippet", "-", "Cut", "Copy", "Paste", "Select All" }));
    EXPECT_EQ(v->SendMessage(Sci::SCI_GETSELECTIONSTART), 6);
    EXPECT_EQ(v->SendMessage(Sci::SCI_GETSELECTIONEND), 10);
    // Outside the selection the caret moves there; the menu key opens it at the caret.
    menu = v->BuildContextMenu(pointOf(19));
    EXPECT_EQ(v->SendMessage(Sci::SCI_GETSELECTIONSTART), v->SendMessage(Sci::SCI_GETSELECTIONEND));
    EXPECT_EQ(v->GetCurrentLine(), 1);
    EXPECT_EQ(v->contextLine(), 1);
    v->SendMessage(Sci::SCI_GOTOPOS, 3);
    menu = v->BuildContextMenu(QPoint(-1, -1));
    EXPECT_EQ(v->contextLine(), 0);
    EXPECT_EQ(caret(v), 3);
    // Over the margins: the margin menu on the clicked line.
    menu = v->BuildContextMenu(QPoint(2, pointOf(19).y()));
    EXPECT_EQ(texts(menu.get()), QStringList({ "Toggle Bookmark", "Toggle Line Number" }));
    EXPECT_EQ(v->contextLine(), 1);
    QAction* lineNumbers = menu->actions().back();
    // The entry carries its command id as data. Sent through the view, it must reach the
    // workspace's command record.
    EXPECT_TRUE(v->OnCmdMsg(lineNumbers->data().toInt()));
    EXPECT_EQ(env.commands, QList<int>({ ShellIds::ID_VIEW_LINE_NUMBERS }));
}

TEST_F(ViewMenusTest, LineCommentHelpers)
{
    CGenericEditorView* v = open("    a();\n\n  //b();\n//c();\nd();\n");
    EXPECT_TRUE(v->AllLinesIndented(0, 0));
    EXPECT_FALSE(v->AllLinesIndented(0, 4));
    EXPECT_TRUE(v->AllLinesIndented(3, 2)); // an empty range
    // With true the marker goes after the indentation, so "    a();" becomes "    //a();".
    v->InsertLineComment(0, true);
    v->InsertLineComment(1, true); // blank: untouched
    v->InsertLineComment(4, false);
    EXPECT_EQ(v->GetText(), QByteArray("    //a();\n\n  //b();\n//c();\n//d();\n"));
    EXPECT_TRUE(v->RemoveLineComment(2));
    EXPECT_TRUE(v->RemoveLineComment(3));
    EXPECT_FALSE(v->RemoveLineComment(1));
    EXPECT_EQ(v->GetText(), QByteArray("    //a();\n\n  b();\nc();\n//d();\n"));
}

} // namespace
