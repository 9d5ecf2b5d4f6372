// The editing commands of a view, run through its command map on files from data/commands.
#include "EditorTestSupport.h"

#include "resources/ResourceIds.h"
#include "shell/kit/CommandTarget.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
using Sci = QsciScintillaBase;
using namespace EditorIds;

struct Selection { long start; long end; };
// A negative start tells run() to send no SCI_SETSEL, so the command works from the state in which
// the file was opened.
constexpr Selection NoSelection { -1, -1 };
// A command run on a data file, with a selection or none, and the text it leaves.
struct CommandCase { const char* file; Selection selection; int command; QByteArray text; };

class ViewEditCommandsTest : public ::testing::Test
{
protected:
    // Runs the case and checks the text; the view, for further checks.
    VemtoView* run(const CommandCase& c)
    {
        // Each case opens its own copy, so no row of a table sees the edits of the row before. A
        // failed open is recorded here and returned as null, which the callers must check before
        // they use the view.
        VemtoView* view = open(c.file);
        EXPECT_TRUE(view) << c.file;
        if (!view)
            return nullptr;
        if (c.selection.start >= 0)
            view->SendMessage(Sci::SCI_SETSEL, c.selection.start, c.selection.end);
        EXPECT_TRUE(view->OnCmdMsg(c.command)) << c.command;
        EXPECT_EQ(view->GetText(), c.text) << c.file << " " << c.command;
        return view;
    }
    VemtoView* open(const char* name, EditorHost& host = EditorHost::quiet())
    {
        // Assigning the new document destroys the one before it, so a view returned by an earlier
        // call must not be used after this.
        document = openDataCopy(dir, QStringLiteral("commands/") + QLatin1String(name), host);
        if (!document)
            return nullptr;
        VemtoView* view = document->GetView();
        // The expected texts of the tab and space commands count on this width: four spaces stand
        // for one tab.
        view->SendMessage(Sci::SCI_SETTABWIDTH, 4);
        return view;
    }
    // Reads the data file itself and not the copy in dir, so it gives the text as it was before
    // any command.
    static QByteArray original(const char* name) { return bytesOf(QStringLiteral(QUENDRAIL_TEST_DATA "/commands/") + QLatin1String(name)); }

    // Puts back the two settings that tests here change, so that their values do not reach the
    // next test.
    void TearDown() override
    {
        settings->includeTabSpace = includeTabSpace;
        settings->duplicateLineNum = duplicateLineNum;
    }

    QTemporaryDir dir;
    SettingsScope settings;
    // Members are initialized in the order of their declaration, so the two saved values must stay
    // below settings, which they read.
    const bool includeTabSpace = settings->includeTabSpace;
    const int duplicateLineNum = settings->duplicateLineNum;
    ScriptedPrompts prompts;
    // Declared last and so destroyed first, while the prompts, the settings and the folder still
    // exist.
    std::unique_ptr<CGenericEditorDoc> document;
};

} // namespace

TEST_F(ViewEditCommandsTest, CaseCommandsOnTheSelectionOrTheWholeText)
{
    // Positions count from 0 and the end is exclusive. In "hELLO wORLD" the range 0 to 5 covers
    // just the first word, so inverting gives "Hello" and leaves " wORLD" alone.
    const CommandCase cases[] = {
        { "capitalize.txt", NoSelection, ID_EDIT_CAPITALIZE, "Hello World" },
        // A selection that starts inside a word: its first character is upper-cased.
        { "capitalize.txt", { 2, 11 }, ID_EDIT_CAPITALIZE, "hELlo World" },
        { "capitalize.txt", NoSelection, ID_EDIT_UPPERCASE, "HELLO WORLD" },
        { "capitalize.txt", NoSelection, ID_EDIT_LOWERCASE, "hello world" },
        { "capitalize.txt", NoSelection, ID_EDIT_INVERT_CASE, "Hello World" },
        { "capitalize.txt", { 0, 5 }, ID_EDIT_INVERT_CASE, "Hello wORLD" },
        // The first letter stays lower case when no full stop comes before it.
        { "sentences.txt", NoSelection, ID_EDIT_SENTENSIZE, "one. Two. Three" },
        // A full stop just before the selection starts a sentence in it.
        { "sentences.txt", { 5, 9 }, ID_EDIT_SENTENSIZE, "one. Two. Three" },
    };
    for (const CommandCase& c : cases) {
        VemtoView* view = run(c);
        ASSERT_TRUE(view);
        // The range ends up selected.
        if (c.selection.start >= 0)
            EXPECT_EQ(view->SendMessage(Sci::SCI_GETSELECTIONEND), c.selection.end) << c.command;
    }
}

TEST_F(ViewEditCommandsTest, CancelInTheConfirmationLeavesTheTextUntouched)
{
    const int commands[] = { ID_EDIT_UPPERCASE, ID_EDIT_LOWERCASE, ID_EDIT_CAPITALIZE, ID_EDIT_SENTENSIZE, ID_EDIT_INVERT_CASE };
    for (int command : commands) {
        VemtoView* view = open("capitalize.txt");
        ASSERT_TRUE(view);
        // The prompts live as long as the test, so the requests of the previous command are
        // cleared; the count of 1 below then belongs to this command.
        prompts.asked.clear();
        prompts.answers = { PromptService::IDNO };
        // The command counts as handled even when the user declines it.
        ASSERT_TRUE(view->OnCmdMsg(command));
        EXPECT_EQ(view->GetText(), original("capitalize.txt")) << command;
        // Declining must not leave an empty undo step behind either.
        EXPECT_FALSE(view->SendMessage(Sci::SCI_CANUNDO)) << command;
        ASSERT_EQ(prompts.asked.size(), 1) << command;
        const PromptService::Request& asked = prompts.asked.first();
        EXPECT_TRUE(asked.text.contains(QLatin1String("whole document"))) << asked.text.toStdString();
        ASSERT_EQ(asked.buttons.size(), 2);
        EXPECT_EQ(asked.buttons[0].text, QStringLiteral("Convert"));
        EXPECT_EQ(asked.buttons[1].text, QStringLiteral("Cancel"));
    }
}

TEST_F(ViewEditCommandsTest, InvertCaseOnARectangleChangesEachCharacterInsideOnce)
{
    VemtoView* view = open("rectangle.txt");
    ASSERT_TRUE(view);
    // Columns 2 to 6 of all four lines, drawn from the bottom right to the top left; the
    // third line is too short to reach the rectangle.
    view->SendMessage(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, view->SendMessage(Sci::SCI_FINDCOLUMN, 3, 6));
    view->SendMessage(Sci::SCI_SETRECTANGULARSELECTIONCARET, view->SendMessage(Sci::SCI_FINDCOLUMN, 0, 2));
    ASSERT_TRUE(view->SendMessage(Sci::SCI_SELECTIONISRECTANGLE));
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_INVERT_CASE));
    // The first line was "abcDEFghi": columns 2 to 5 hold "cDEF" and become "Cdef". A part
    // inverted twice would come back as it was and fail here.
    EXPECT_EQ(view->GetText(), QByteArray("abCdefghi\nJKlMNOPQR\nxY\nstUvwxyz1\n"));
    EXPECT_TRUE(view->SendMessage(Sci::SCI_SELECTIONISRECTANGLE));
    // The confirmation is for the whole document; a selection is converted without a question.
    EXPECT_TRUE(prompts.asked.isEmpty());
    // One undo step.
    view->SendMessage(Sci::SCI_UNDO);
    EXPECT_EQ(view->GetText(), original("rectangle.txt"));

    // Capitalize works on each part as its own range.
    view->SendMessage(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, view->SendMessage(Sci::SCI_FINDCOLUMN, 0, 3));
    view->SendMessage(Sci::SCI_SETRECTANGULARSELECTIONCARET, view->SendMessage(Sci::SCI_FINDCOLUMN, 1, 6));
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_CAPITALIZE));
    // "DEF" becomes "Def" and "mno" becomes "Mno": the first character of each part is upper-cased
    // although a letter stands before it in the line.
    EXPECT_EQ(view->GetText(), QByteArray("abcDefghi\nJKLMnoPQR\nxY\nstuVWXyz1\n"));
}

TEST_F(ViewEditCommandsTest, LineCommandsOnTheWholeTextOrTheSelectedLines)
{
    // A tab is exchanged for four spaces whatever its column: "a    b" has four spaces after the
    // a, although the next tab stop is only three columns away.
    const CommandCase cases[] = {
        // Only the named kind goes: trimming spaces stops at a tab, and the other way round.
        { "trailing.txt", NoSelection, ID_EDIT_TRIM_TRAILING_SPACES, "a \t\nb\t \t\nc\n" },
        { "trailing.txt", NoSelection, ID_EDIT_TRIM_TRAILING_TABS, "a \t  \nb\t \nc  \n" },
        { "trailing.txt", { 12, 14 }, ID_EDIT_TRIM_TRAILING_SPACES, "a \t  \nb\t \t\nc\n" },
        // A selection that ends at a line start leaves that line out.
        { "trailing.txt", { 0, 11 }, ID_EDIT_TRIM_TRAILING_SPACES, "a \t\nb\t \t\nc  \n" },
        // Whole groups of tab-width spaces only; a tab ends the indentation's walk.
        { "leading.txt", NoSelection, ID_EDIT_SPACES_TO_LEADING_TABS, "\t  x\n\t  y\n   z\n\t\tw\n" },
        { "blanks.txt", NoSelection, ID_EDIT_REMOVE_BLANK_LINES, "a\nb\nc\n" },
        { "blanks.txt", NoSelection, ID_EDIT_REMOVE_DUPLICATE_BLANK_LINES, "a\n\nb\n\nc\n" },
        { "tabs.txt", NoSelection, ID_EDIT_TABS_TO_SPACES, "a    b        c\n    d    e\n" },
        { "tabs.txt", NoSelection, ID_EDIT_SPACES_TO_TABS, "a\tb\t\tc\n\td\te\n" },
        { "tabs.txt", { 0, 3 }, ID_EDIT_TABS_TO_SPACES, "a    b        c\n    d\te\n" },
        { "capitalize.txt", NoSelection, ID_EDIT_LINE_UP, "hELLO wORLD" },
        { "blanks.txt", NoSelection, ID_EDIT_LINE_DOWN, "\na\n\n\nb\n\nc\n" },
        { "blanks.txt", NoSelection, ID_EDIT_DUPLICATE_LINE, "a\na\n\n\n\nb\n\nc\n" },
    };
    // One copy per command: the expected text of the duplicate row holds the line "a" twice, not
    // more.
    settings->duplicateLineNum = 1;
    settings->includeTabSpace = true;
    for (const CommandCase& c : cases) {
        VemtoView* view = run(c);
        ASSERT_TRUE(view);
        // Each command is one undo step.
        if (view->SendMessage(Sci::SCI_CANUNDO)) {
            // Line Up on the single line of capitalize.txt changes nothing and need not leave a
            // step, hence the condition. For the other rows one undo must bring back all the
            // changed lines together.
            view->SendMessage(Sci::SCI_UNDO);
            EXPECT_EQ(view->GetText(), original(c.file)) << c.file << " " << c.command;
        }
    }
}

TEST_F(ViewEditCommandsTest, BlankLinesWithoutWhiteSpaceCountingAreExactlyALineEnd)
{
    settings->includeTabSpace = false;
    VemtoView* view = open("blanks.txt");
    ASSERT_TRUE(view);
    view->SendMessage(Sci::SCI_SETTEXT, 0, "a\n \n\n\t\nb");
    // The text above was set by hand with LF ends, so the line-end mode of the view is set to
    // match it.
    view->SendMessage(Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_REMOVE_BLANK_LINES));
    // Of the three lines between a and b only the empty one goes; those holding a space and a tab
    // stay.
    EXPECT_EQ(view->GetText(), QByteArray("a\n \n\t\nb"));
    // The setting is changed while the view is open and must take effect with the next command,
    // which now removes the two lines of white space as well.
    settings->includeTabSpace = true;
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_REMOVE_BLANK_LINES));
    EXPECT_EQ(view->GetText(), QByteArray("a\nb"));
}

TEST_F(ViewEditCommandsTest, InsertDateTimePutsTheCaretAfterTheText)
{
    VemtoView* view = open("capitalize.txt");
    ASSERT_TRUE(view);
    view->SendMessage(Sci::SCI_GOTOPOS, 5);
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_DATE_TIME0 + 2)); // "%d/%m/%y"
    const QByteArray text = view->GetText();
    // The pattern takes digits in place of a fixed date, so the test passes on any day.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^hELLO\\d\\d/\\d\\d/\\d\\d wORLD$")).match(QString::fromLatin1(text)).hasMatch()) << text.constData();
    // The caret was at 5 and the inserted date is 8 characters long, such as two digits, a slash,
    // two digits, a slash and two digits: 5 + 8 = 13.
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETCURRENTPOS), 13);
    view->SendMessage(Sci::SCI_UNDO);
    EXPECT_EQ(view->GetText(), original("capitalize.txt"));
}

namespace {
// Counts how often the view asks and gives the answer the test has set. True means that the host
// has dealt with Select All itself, false leaves it to the view.
class SelectingHost : public EditorHost
{
public:
    bool answer = false;
    int asked = 0;
    bool selectAllInFocus() override
    {
        ++asked;
        return answer;
    }
};
} // namespace

TEST_F(ViewEditCommandsTest, SelectAllAsksTheMainWindowFirst)
{
    // A local of the test, gone before the fixture's members are destroyed; that is why the
    // document, opened with this host, is reset at the end of the test.
    SelectingHost host;
    VemtoView* view = open("capitalize.txt", host);
    ASSERT_TRUE(view);
    host.answer = true;
    ASSERT_TRUE(view->OnCmdMsg(ShellIds::ID_EDIT_SELECT_ALL));
    EXPECT_EQ(host.asked, 1);
    // The host answered true, so the view must leave its own selection empty.
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETSELECTIONEND), 0);
    host.answer = false;
    ASSERT_TRUE(view->OnCmdMsg(ShellIds::ID_EDIT_SELECT_ALL));
    // With the answer false the view selects its whole text, the 11 characters of "hELLO wORLD".
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETSELECTIONEND), 11);
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETSELECTIONSTART), 0);    document.reset(); // before its host
}

TEST_F(ViewEditCommandsTest, ReadOnlyModeRefusesEditsAndShowsItsCheck)
{
    VemtoView* view = open("capitalize.txt");
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->OnCmdMsg(KitIds::CmdReadOnlyMode));
    CmdUI ui;
    ui.id = KitIds::CmdReadOnlyMode;
    ASSERT_TRUE(view->OnUpdateCmdUI(ui));
    EXPECT_TRUE(ui.checked);
    // The confirmation would be answered with yes, so an unchanged text is due to the read-only
    // mode and not to a declined question.
    prompts.answers = { PromptService::IDYES };
    view->OnCmdMsg(ID_EDIT_UPPERCASE);
    EXPECT_EQ(view->GetText(), original("capitalize.txt"));
    // The same command switches the mode off again.
    ASSERT_TRUE(view->OnCmdMsg(KitIds::CmdReadOnlyMode));
    // A fresh CmdUI, so that the check set by the earlier update cannot be carried over into this
    // one.
    ui = CmdUI();
    ui.id = KitIds::CmdReadOnlyMode;
    view->OnUpdateCmdUI(ui);
    EXPECT_FALSE(ui.checked);

    // Duplicate Selection needs a selection; the selection commands need text.
    view->SendMessage(Sci::SCI_GOTOPOS, 0);
    // SCI_GOTOPOS has just left a caret without a selection, so the update must disable the
    // command.
    ui = CmdUI();
    ui.id = ID_EDIT_DUPLICATE_SELECTION;
    view->OnUpdateCmdUI(ui);
    EXPECT_FALSE(ui.enabled);
    view->SendMessage(Sci::SCI_SETTEXT, 0, "");
    ui = CmdUI();
    ui.id = ID_EDIT_SELECT_WORD;
    view->OnUpdateCmdUI(ui);
    EXPECT_FALSE(ui.enabled);
}
