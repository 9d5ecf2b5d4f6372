/*
 * Sends commands to the loaded project pane by number and checks their effects: a page written to
 * disk, a file handed to the browser, the page a web project is to run, and an Ant command line. A
 * command acts on the node selected in the tree, so each test selects one first. OnUpdateCmdUI
 * tells whether a command is enabled, OnCmdMsg carries it out. The host and the launcher record
 * what they are asked to do, and the tests read those records.
 */
#include "ProjectUiFixture.h"

#include "project/AdmFile.h"

namespace {

class PageCommandsTest : public LoadedPaneTest {
protected:
    // The files have to be on disk before the base class loads the pane, or the tree would have no
    // nodes for them. The launcher is set afterwards, on the host that is then ready.
    void SetUp() override
    {
        writeFixtureFile(fixture.root + "/Apt/output/a/b/Applet.class", "\xCA\xFE\xBA\xBE");
        writeFixtureFile(fixture.root + "/App/src/build.xml", "<project default=\"x\"><target name=\"x\"/></project>\n");
        writeFixtureFile(fixture.root + "/App/src/page.html", "<html/>\n");
        writeFixtureFile(fixture.root + "/Web/web/shop/cart.jsp", "<html/>\n");
        LoadedPaneTest::SetUp();
        host.launcherUsed = &launcher;
    }
    // The search covers all levels of the tree, so a name may occur more than once; occurrence
    // picks the match, counted from 0.
    void selectCaret(const QString& text, int occurrence = 0)
    {
        const QList<QTreeWidgetItem*> hits = pane->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_GT(hits.size(), occurrence);
        pane->tree()->selectOnly(hits[occurrence]);
    }
    RecordingLauncher launcher;
};

TEST_F(PageCommandsTest, GenerateHtmlWritesThePageOfTheQualifiedClass)
{
    selectCaret("Applet.class");
    ASSERT_TRUE(pane->OnCmdMsg(16279));
    const QString page = fixture.root + "/Apt/output/Applet.html";
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The class file is only four bytes long, so the qualified name comes from its place:
    // a/b/Applet.class below output gives a.b.Applet. The page itself goes to the output folder,
    // not next to the class.
    EXPECT_TRUE(f.readAll().contains("a.b.Applet"));
    EXPECT_TRUE(launcher.output.contains("0:>" + page + " is generated sucessfully.\r\n")) << launcher.output.join("|").toStdString();
    // A second run asks before overwriting; Cancel keeps the page.
    prompts.answers = { PromptService::IDNO };
    pane->OnCmdMsg(16279);
    EXPECT_EQ(prompts.texts, QStringList{ "Confirmation: Overwrite " + page + "? " });
}

TEST_F(PageCommandsTest, ViewAsStaticPageShowsTheFileInTheBrowser)
{
    selectCaret("page.html");
    CmdUI ui;
    ui.id = 16277;
    ASSERT_TRUE(pane->OnUpdateCmdUI(ui));
    EXPECT_TRUE(ui.enabled);
    ASSERT_TRUE(pane->OnCmdMsg(16277));
    EXPECT_EQ(host.browsed, QStringList{ fixture.root + "/App/src/page.html" });
}

TEST_F(PageCommandsTest, ViewAsDynamicPageRunsTheWebProjectWithThePageRelativeToTheWebFolder)
{
    auto* web = dynamic_cast<AdmJspProject*>(host.ws->findProject("Web"));
    ASSERT_NE(web, nullptr);
    // The page is given relative to the web folder with "./" in front: web/shop/cart.jsp becomes
    // "./shop/cart.jsp".
    const struct {
        const char* item;
        const char* page;
    } cases[] = { { "index.jsp", "./index.jsp" }, { "cart.jsp", "./shop/cart.jsp" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        selectCaret(c.item);
        CmdUI ui;
        ui.id = 16746;
        ASSERT_TRUE(pane->OnUpdateCmdUI(ui));
        EXPECT_TRUE(ui.enabled);
        ASSERT_TRUE(pane->OnCmdMsg(16746));
        EXPECT_EQ(web->pageToRun(), QString::fromLatin1(c.page));
    }
}

TEST_F(PageCommandsTest, ViewAsDynamicPageIsDisabledForEverythingButAPageOfAWebFolder)
{
    auto* web = dynamic_cast<AdmJspProject*>(host.ws->findProject("Web"));
    ASSERT_NE(web, nullptr);
    web->setPageToRun(QString());
    // A page outside any web folder, other files, a folder.
    for (const char* item : { "page.html", "build.xml", "Applet.class", "shop" }) {
        SCOPED_TRACE(item);
        selectCaret(item);
        CmdUI ui;
        ui.id = 16746;
        // Starts as enabled, so the check below passes only if the handler really switches it off.
        // The handler still returns true: the command is known, just not available.
        ui.enabled = true;
        ASSERT_TRUE(pane->OnUpdateCmdUI(ui));
        EXPECT_FALSE(ui.enabled);
    }
    EXPECT_TRUE(web->pageToRun().isEmpty());
}

TEST_F(PageCommandsTest, RunDefaultTargetBuildsTheAntCommandWithTheOptions)
{
    // The settings are one shared object, so all three switches are set here and the expected
    // command does not depend on earlier values.
    CGlobalSetting* settings = CGlobalSetting::getInstance();
    settings->quiet = true;
    settings->verbose = false;
    settings->keepgoing = true;
    selectCaret("build.xml");
    ASSERT_TRUE(pane->OnCmdMsg(16744));
    ASSERT_EQ(launcher.commands.size(), 1);
    const QString build = fixture.root + "/App/src/build.xml";
    EXPECT_TRUE(launcher.commands[0].startsWith("3:")) << launcher.commands[0].toStdString();
    // Quiet gives -q and keepgoing gives -k, in that order; verbose is off and leaves nothing
    // between them. The path is quoted so that blanks in it do no harm.
    EXPECT_TRUE(launcher.commands[0].endsWith(" -q -k -buildfile \"" + build + "\"")) << launcher.commands[0].toStdString();
    EXPECT_EQ(launcher.output.value(1), "3:>Start executing ant script [build] ...\r\n");
}

} // namespace
