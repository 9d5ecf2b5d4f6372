// The snippet editor on a scratch per-user folder: what is typed reaches the snippet file
// and reads back; languages, abbreviation checks and a failed write.
#include "options/DlgSnippet.h"

#include "project/AdmSnippetsList.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/VemtoListBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the snippet dialog on a temporary user folder and program folder and checks what reaches
// the user's snippet file. The fixture writes a small default file and loads it; a test then edits
// through the dialog's widgets, applies, and calls loadSnippets again, so that its checks read the
// file and not the lists in memory. Lists are looked up by language number and snippets by
// abbreviation. Questions go to a backend that records them and gives the answers a test has
// queued beforehand.
class RecordingPrompts : public PromptService::Backend
{
public:
    RecordingPrompts() { PromptService::setBackend(this); }
    ~RecordingPrompts() override { PromptService::setBackend(nullptr); }
    // Used up from the front, one for each question, so they are queued in the order in which the
    // questions will come.
    QList<int> answers;
    QStringList asked;
    int ask(QWidget*, const PromptService::Request& r) override
    {
        asked << r.text;
        if (!answers.isEmpty())
            return answers.takeFirst();
        // Without a queued answer the first button counts as pressed, or OK if the request names
        // no buttons.
        return r.buttons.isEmpty() ? PromptService::IDOK : r.buttons.first().result;
    }
    QStringList chooseFiles(QWidget*, const PromptService::FileRequest&) override { return {}; }
    int exec(QDialog*) override { return QDialog::Rejected; }
};

// googletest builds a new fixture for each test, so folders, recorded questions and queued answers
// do not carry over.
class SnippetEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old instance goes before the paths change, so the one that s() creates below starts
        // with the new folders.
        CGlobalSetting::removeInstance();
        CGlobalSetting::setSettingsFilePath(dir.path() + QStringLiteral("/user/settings.xml"));
        CGlobalSetting::setSnippetFolders(dir.path() + QStringLiteral("/user"), dir.path() + QStringLiteral("/program"));
        // Only the program's folder is made here. A test that puts something in the user's folder
        // makes it itself; otherwise saving has to cope without it.
        QDir().mkpath(dir.path() + QStringLiteral("/program/config"));
        QFile defaults(dir.path() + QStringLiteral("/program/config/snippet.xml"));
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write("<settings version=\"030001\">"
                       "<snippets lang=\"4\" langName=\"HTML\"><Snippet name=\"p\" abbr=\"p\"><![CDATA[<p>]]></Snippet></snippets>"
                       "<snippets lang=\"89\" langName=\"Java\"><Snippet name=\"main\" abbr=\"m\"><![CDATA[main()]]></Snippet></snippets>"
                       "</settings>");
        // Closing flushes the text to disk; loadSnippets on the next line could otherwise read a
        // file that is still empty.
        defaults.close();
        s().loadSnippets(false);
    }
    // The dialogs are locals of the test bodies and are gone by now, so none outlives the settings
    // it works on. The temporary folder is a member and goes later.
    void TearDown() override
    {
        CGlobalSetting::removeInstance();
        CGlobalSetting::setSettingsFilePath(QString());
        CGlobalSetting::setSnippetFolders(QString(), QString());
    }
    // Fetched anew at each call, because a reference kept across removeInstance would dangle.
    CGlobalSetting& s() { return *CGlobalSetting::getInstance(); }

    QTemporaryDir dir;
    RecordingPrompts prompts;
};

} // namespace

TEST_F(SnippetEditorTest, TypedSnippetReachesTheFileAndReadsBack)
{
    DlgSnippet dialog;
    // HTML stands first in the default file, so this is a choice of the dialog and not simply the
    // first entry.
    ASSERT_EQ(dialog.languages()->currentText(), QStringLiteral("Java")) << "the Java list is chosen first";
    EXPECT_EQ(dialog.codeEdit()->toPlainText(), QStringLiteral("main()"));
    dialog.OnAddSnippet();
    QListWidgetItem* item = dialog.snippetList()->currentItem();
    ASSERT_NE(item, nullptr);
    item->setText(QStringLiteral("loop")); // the name typed in place
    // Picked to be hard to store: a tab, a backslash followed by n that must not become a line
    // break, a letter outside ASCII, and ]]>, which would end a CDATA section early if written as
    // it is.
    const QString typed = QStringLiteral("for (;;) {\n\tx(\"\\n\"); // ]]> ü\n}");
    dialog.codeEdit()->setPlainText(typed);
    // Key clicks act as a user's typing does; QLineEdit::setText would not emit textEdited.
    QTest::keyClicks(dialog.abbreviationEdit(), QStringLiteral("fo"));
    ASSERT_TRUE(dialog.OnApply());
    EXPECT_FALSE(dialog.modified());

    s().loadSnippets(false);
    const AdmSnippetsList* java = s().findSnippetsList(89);
    ASSERT_NE(java, nullptr);
    QString expected = typed;
    // The editor separates lines with \n and the stored code with \r\n. The two real line breaks
    // change; the backslash and n inside the quotes do not.
    expected.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    EXPECT_EQ(java->findCode(QStringLiteral("fo")), expected);
    EXPECT_EQ(java->findCode(QStringLiteral("m")), QStringLiteral("main()"));
    ASSERT_EQ(s().snippetsLists.size(), 2u) << "every language is written";
}

TEST_F(SnippetEditorTest, AbbreviationWithZeroIsReportedAndStoredAsTyped)
{
    DlgSnippet dialog;
    // Empties the field of the shown snippet's "m", so that the two keys make up the whole
    // abbreviation.
    dialog.abbreviationEdit()->clear();
    QTest::keyClicks(dialog.abbreviationEdit(), QStringLiteral("a0"));
    // Two keys but one message: the letter passes without a report.
    ASSERT_EQ(prompts.asked, QStringList{QStringLiteral("Invalid abbreviation.")});
    // The message is only a warning; the abbreviation stays in the field and Apply still saves it.
    ASSERT_TRUE(dialog.OnApply());
    s().loadSnippets(false);
    EXPECT_EQ(s().findSnippetsList(89)->findCode(QStringLiteral("a0")), QStringLiteral("main()"));
}

TEST_F(SnippetEditorTest, ChangingTheLanguageAndAnsweringNoDropsTheChanges)
{
    DlgSnippet dialog;
    dialog.codeEdit()->setPlainText(QStringLiteral("changed"));
    // Queued beforehand, because the question comes up inside setCurrentIndex.
    prompts.answers = {PromptService::IDNO};
    dialog.languages()->setCurrentIndex(dialog.languages()->findText(QStringLiteral("HTML")));
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("Save modified snippets?")});
    EXPECT_EQ(dialog.codeEdit()->toPlainText(), QStringLiteral("<p>"));
    // Checked without a reload, so this shows that the lists in memory were left alone as well.
    EXPECT_EQ(s().findSnippetsList(89)->findCode(QStringLiteral("m")), QStringLiteral("main()"));
    dialog.reject();
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/user/snippet3.0.1.xml"))) << "Cancel writes nothing";
}

TEST_F(SnippetEditorTest, AFailedWriteIsReportedAndTheDialogStaysOpen)
{
    // A folder where the file should be: nothing can replace it.
    QDir().mkpath(dir.path() + QStringLiteral("/user/snippet3.0.1.xml"));
    DlgSnippet dialog;
    // Shown first, since a dialog that was never opened would not be visible later whatever
    // accept() did.
    dialog.show();
    dialog.accept();
    ASSERT_EQ(prompts.asked.size(), 1);
    // The path in the middle belongs to a temporary folder and differs from run to run, so only
    // the start and the end of the message are compared.
    EXPECT_TRUE(prompts.asked[0].startsWith(QStringLiteral("Cannot write "))) << prompts.asked[0].toStdString();
    // With the system's reason.
    EXPECT_TRUE(prompts.asked[0].endsWith(QStringLiteral(".\nIs a directory"))) << prompts.asked[0].toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// Restore to Default while a snippet of the user's list is shown: the rows of the old list go
// before the list they point into, and the program's list is shown.
TEST_F(SnippetEditorTest, RestoreToDefaultWhileASnippetIsShownShowsTheProgramsList)
{
    QDir().mkpath(dir.path() + QStringLiteral("/user"));
    QFile user(dir.path() + QStringLiteral("/user/snippet3.0.1.xml"));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    // Two snippets, so that the one shown can be other than the first, and abbreviations that the
    // program's list does not have.
    user.write("<settings version=\"030001\"><snippets lang=\"89\" langName=\"Java\">"
               "<Snippet name=\"first\" abbr=\"f\"><![CDATA[a user's snippet long enough to live on the heap]]></Snippet>"
               "<Snippet name=\"second\" abbr=\"s\"><![CDATA[another one]]></Snippet></snippets></settings>");
    user.close();
    // The fixture loaded the lists before this file existed, so they are read again.
    s().loadSnippets(false);
    DlgSnippet dialog;
    dialog.snippetList()->setCurrentRow(1);
    ASSERT_EQ(dialog.codeEdit()->toPlainText(), QStringLiteral("another one"));
    // Leaves an unsaved change on a snippet that the reset is about to remove.
    dialog.codeEdit()->setPlainText(QStringLiteral("typed, then reset"));
    prompts.answers = {PromptService::IDYES};
    dialog.OnRestoreDefault();
    // The confirmation is the only question: the unsaved text is dropped without an offer to save
    // it.
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("Are you sure you want to reset all snippets?")});
    EXPECT_EQ(dialog.languages()->currentText(), QStringLiteral("Java"));
    ASSERT_EQ(dialog.snippetList()->count(), 1);
    EXPECT_EQ(dialog.snippetAt(0)->getName(), QStringLiteral("main"));
    EXPECT_EQ(dialog.codeEdit()->toPlainText(), QStringLiteral("main()"));
    EXPECT_EQ(dialog.abbreviationEdit()->text(), QStringLiteral("m"));
    EXPECT_FALSE(dialog.modified());
    // After Apply and a reload the program's list comes back, and "f" finds nothing, which
    // findCode reports as an empty string.
    ASSERT_TRUE(dialog.OnApply());
    s().loadSnippets(false);
    EXPECT_EQ(s().findSnippetsList(89)->findCode(QStringLiteral("m")), QStringLiteral("main()"));
    EXPECT_EQ(s().findSnippetsList(89)->findCode(QStringLiteral("f")), QString());
}

// A new user: no snippet file of their own, the program's shipped defaults in its "config"
// folder. Every language of the program is there, Java chosen, and "+" adds a Java snippet
// that the first Apply writes to the user's file.
TEST_F(SnippetEditorTest, ANewUserFindsTheShippedLanguagesAndAddsAJavaSnippet)
{
    const QString shipped = dir.path() + QStringLiteral("/program/config/snippet.xml");
    // QFile::copy does not overwrite, so the fixture's small default file has to go first.
    QFile::remove(shipped);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDRAIL_SOURCE_DIR "/config/snippet.xml"), shipped));
    s().loadSnippets(false);
    DlgSnippet dialog;
    QStringList languages;
    for (int i = 0; i < dialog.languages()->count(); ++i)
        languages << dialog.languages()->itemText(i);
    EXPECT_EQ(languages, (QStringList{"CSS", "HTML", "Java", "JavaScript", "XML"}));
    // The numbers are the "lang" values of the snippet file, under which the lists are found; each
    // has to lead to the language of that name.
    struct Case {
        const char* language;
        int lexer;
    } cases[] = {{"Java", 89}, {"JavaScript", 3}, {"HTML", 4}, {"XML", 5}, {"CSS", 38}};
    for (const Case& c : cases) {
        const AdmSnippetsList* list = s().findSnippetsList(c.lexer);
        ASSERT_NE(list, nullptr) << c.language;
        EXPECT_EQ(list->languageName, QString::fromLatin1(c.language));
    }
    ASSERT_EQ(dialog.languages()->currentText(), QStringLiteral("Java"));
    // Counted at run time, so the test holds when the shipped Java list grows.
    const int before = dialog.snippetList()->count();
    dialog.OnAddSnippet();
    QListWidgetItem* item = dialog.snippetList()->currentItem();
    ASSERT_NE(item, nullptr);
    item->setText(QStringLiteral("mine"));
    dialog.codeEdit()->setPlainText(QStringLiteral("int x;"));
    QTest::keyClicks(dialog.abbreviationEdit(), QStringLiteral("mi"));
    ASSERT_TRUE(dialog.OnApply());
    EXPECT_EQ(dialog.snippetList()->count(), before + 1);
    s().loadSnippets(false);
    ASSERT_NE(s().findSnippetsList(89), nullptr);
    EXPECT_EQ(s().findSnippetsList(89)->findCode(QStringLiteral("mi")), QStringLiteral("int x;"));
    // A shipped snippet is still found beside the new one, so saving the user's first snippet does
    // not cost them the defaults.
    EXPECT_EQ(s().findSnippetsList(89)->findCode(QStringLiteral("sysout")), QStringLiteral("System.out.println();"));
}
