/*
 * Types paths into the class path list box with real key presses and checks which entries it
 * keeps, rewrites or refuses. The fixture puts the list in a shown dialog whose page kind the test
 * picks; a path goes into the in-place editor, and Enter makes the list judge it. Questions and
 * messages land in a scripted prompt object that records them and hands back prepared answers, so
 * an answer must be set before the key press that needs it.
 */
#include "ShellTestSupport.h"

#include "shell/kit/CLBQJavaEditorWnd.h"
#include "shell/kit/ClassPathPageRole.h"
#include "shell/kit/VemtoQJavaListBox.h"

#include "project/CGlobalSetting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Serves as both the list's parent dialog and the source of the page kind. The list is given
// nothing but this parent, yet its new-entry mode and its context menu change with the kind.
class Page : public QDialog, public ClassPathPageRole
{
public:
    explicit Page(Kind kind) : m_kind(kind) {}
    Kind classPathPageKind() const override { return m_kind; }
private:
    Kind m_kind;
};

class ClassPathListTest : public ::testing::Test
{
protected:
    void make(ClassPathPageRole::Kind kind)
    {
        // A second call to make() destroys the old dialog together with its list and buttons. The
        // three pointers are therefore set anew below, and an editor fetched before the call must
        // not be used after it.
        page = std::make_unique<Page>(kind);
        auto* layout = new QVBoxLayout(page.get());
        list = new VemtoQJavaListBox(page.get());
        layout->addWidget(list);
        ok = new QPushButton("OK", page.get());
        cancel = new QPushButton("Cancel", page.get());
        layout->addWidget(ok);
        layout->addWidget(cancel);
        page->resize(400, 300);
        page->show();
        QApplication::setActiveWindow(page.get());
    }
    void SetUp() override { make(ClassPathPageRole::ProjectClasspathPage); }
    QLineEdit* editor() const { return list->activeEditor(); }
    // Types the text into a new entry and presses Enter.
    void enter(const QString& text, int mode = 0)
    {
        list->AddAndEdit(QString(), mode);
        ASSERT_TRUE(editor());
        editor()->setText(text);
        QTest::keyClick(editor(), Qt::Key_Return);
    }
    QStringList lines() const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->GetItemText(i);
        return out;
    }
    QString makeDir(const QString& relative)
    {
        QDir().mkpath(temp.path() + "/" + relative);
        return temp.path() + "/" + relative;
    }
    QString makeFile(const QString& relative)
    {
        QFile f(temp.path() + "/" + relative);
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. The folder
        // must already exist; the empty file is closed when f goes out of scope.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }
    ScriptedPrompts prompts;
    QTemporaryDir temp;
    std::unique_ptr<Page> page;
    VemtoQJavaListBox* list = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

TEST_F(ClassPathListTest, ExistingFolderGetsItsTrailingSlash)
{
    const QString lib = makeDir("lib");
    enter(lib);
    EXPECT_EQ(lines(), QStringList({ lib + "/" }));
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_FALSE(editor());
}

TEST_F(ClassPathListTest, FolderHoldingAListedJarIsRefusedAndASubfolderAccepted)
{
    makeDir("lib/sub");
    const QString listedJar = makeFile("lib/a.jar");
    list->addItem(listedJar);
    enter(temp.path() + "/lib");
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.at(0).text, "Error: Cannot add the folder as its content intersect with existing classpath.");
    ASSERT_TRUE(editor()); // still editing
    // The refusal left the same editor open, so the correction goes into it and not into a new
    // entry. lib/sub does not hold a.jar and is accepted.
    editor()->setText(temp.path() + "/lib/sub");
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(lines(), QStringList({ listedJar, temp.path() + "/lib/sub/" }));
    // The same entry again (compared with case) conflicts; another case of it does not exist.
    enter(temp.path() + "/lib/sub/");
    // The record is not cleared in between: one refusal came from lib, the other from the repeated
    // lib/sub/.
    EXPECT_EQ(prompts.asked.size(), 2);
    EXPECT_TRUE(editor());
}

TEST_F(ClassPathListTest, MissingJarIsKeptWithItsMessageAndNoFolderIsOffered)
{
    // The parent folder libs is missing too, which lets the last check show that nothing was
    // created on the way to the jar.
    const QString jar = temp.path() + "/libs/missing.jar";
    enter(jar);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.at(0).text, "JAR file not exist.");
    EXPECT_EQ(lines(), QStringList({ jar }));
    EXPECT_FALSE(QFileInfo::exists(temp.path() + "/libs"));
}

TEST_F(ClassPathListTest, MissingFolderIsOfferedForCreationAndKeptEitherWay)
{
    const QString made = temp.path() + "/made/deep";
    prompts.answers = { PromptService::IDYES };
    enter(made);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.at(0).text, "Specific path does not exist, Create directory?");
    ASSERT_EQ(prompts.asked.at(0).buttons.size(), 2);
    EXPECT_EQ(prompts.asked.at(0).buttons.at(0).text, "Create Directory");
    EXPECT_TRUE(QFileInfo(made).isDir());
    const QString declined = temp.path() + "/declined";
    prompts.answers = { PromptService::IDCANCEL };
    enter(declined);
    EXPECT_FALSE(QFileInfo::exists(declined));
    // Declining skips the creation but not the entry, and the slash is added even though that
    // folder does not exist.
    EXPECT_EQ(lines(), QStringList({ made + "/", declined + "/" }));
}

TEST_F(ClassPathListTest, InvalidNamesAreRefused)
{
    // Two kinds of bad name: 256 characters, one past the usual limit of 255 for a file name, and
    // a null character in the middle.
    for (const QString& bad : { temp.path() + "/" + QString(256, QLatin1Char('x')), temp.path() + "/a" + QChar(0) + "b" }) {
        prompts.asked.clear();
        list->AddAndEdit(QString(), 0);
        editor()->setText(bad);
        QTest::keyClick(editor(), Qt::Key_Return);
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_EQ(prompts.asked.at(0).text, "Error: Invaild path.");
        EXPECT_TRUE(editor());
        QTest::keyClick(editor(), Qt::Key_Escape); // an emptied entry is valid and goes away
        EXPECT_FALSE(editor());
    }
    EXPECT_EQ(list->count(), 0);
}

TEST_F(ClassPathListTest, SourceFolderModeCreatesAnyMissingPathAndUsesTheSourcesMessage)
{
    const QString src = makeDir("src");
    list->addItem(src + "/");
    prompts.answers = { PromptService::IDYES };
    enter(temp.path() + "/gen.jar", 1); // in source mode a ".jar" name is a folder like any other
    EXPECT_TRUE(QFileInfo(temp.path() + "/gen.jar").isDir());
    // The temporary folder contains both listed folders, src/ and gen.jar/, so adding it overlaps
    // them.
    enter(temp.path(), 1);
    ASSERT_FALSE(prompts.asked.isEmpty());
    EXPECT_EQ(prompts.asked.last().text, "Error: Cannot add the folder as its content intersect with existing sources.");
}

TEST_F(ClassPathListTest, CancelWhileEditingClosesTheDialogWithoutChecking)
{
    list->AddAndEdit(QString(), 0);
    // A name of 300 characters would be refused if it were checked, so the empty prompt record
    // proves that moving the focus to Cancel skips the check.
    editor()->setText(temp.path() + "/" + QString(300, QLatin1Char('y')));
    cancel->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(ClassPathListTest, NewOnTheSourcePageEditsTheDefaultPathInSourceFolderMode)
{
    const QString defaults = makeDir("defaults");
    CGlobalSetting::getInstance()->setDefaultPath(defaults);
    make(ClassPathPageRole::ProjectSourcePage);
    list->NewEntry();
    ASSERT_TRUE(list->activeEditor());
    EXPECT_EQ(list->activeEditor()->mode(), 1);
    EXPECT_EQ(list->activeEditor()->text(), CGlobalSetting::getInstance()->getDefaultPath());
    EXPECT_FALSE(list->noEditRunning());
    make(ClassPathPageRole::CompilerClassPage);
    list->NewEntry();
    EXPECT_EQ(list->activeEditor()->mode(), 0);
}

TEST_F(ClassPathListTest, ContextMenuOnlyOnTheOwningPagesAndWhileNoEditRuns)
{
    EXPECT_NE(list->ShowContextMenu(QPoint(10, 10)), nullptr);
    list->NewEntry();
    EXPECT_EQ(list->ShowContextMenu(QPoint(10, 10)), nullptr);
    // The new list has no edit running, so the missing menu can come only from the page kind.
    make(ClassPathPageRole::OtherPage);
    EXPECT_EQ(list->ShowContextMenu(QPoint(10, 10)), nullptr);
}

TEST_F(ClassPathListTest, AddFolderStoresTheChoiceAsTheLastBrowseFolder)
{
    // Constructed after the fixture's prompts, this object is the one the list asks. It notes the
    // folder the chooser starts in and returns the prepared choice at once.
    struct FolderPrompts : ScriptedPrompts
    {
        QString chosen;
        QString start;
        QString chooseFolder(QWidget*, const QString&, const QString& from, bool) override
        {
            start = from;
            return chosen;
        }
    } folders;
    folders.chosen = makeDir("picked");
    CGlobalSetting::getInstance()->setLastBrowseFolder(temp.path());
    list->AddFolder();
    EXPECT_EQ(folders.start, temp.path());
    // A folder picked this way is listed as chosen, without the trailing slash a typed one gets.
    EXPECT_EQ(lines(), QStringList({ folders.chosen }));
    EXPECT_EQ(CGlobalSetting::getInstance()->getLastVisitPath(), folders.chosen);
}

} // namespace
