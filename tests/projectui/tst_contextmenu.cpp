/*
 * Checks which menu entries the project manager offers for a selection, when they are enabled and
 * what their commands do. Entries are first compared as bare id lists, in which 0 divides groups;
 * the later tests select tree items by text, send command ids to the pane and look at the
 * workspace, the tree and the project file. Prompt answers are queued before the command that
 * asks. The workspace model and the tree are separate: a node added straight to the model has to
 * be followed by a rebuild or refresh before it can be selected in the tree.
 */
#include "ProjectUiFixture.h"

#include "projectui/PanProperties.h"
#include "projectui/ProjectContextMenu.h"
#include "projectui/ProjectManagerCommands.h"

#include "project/AdmClasspath.h"
#include "project/AdmFile.h"
#include "project/AdmGroup.h"
#include "project/AdmLibrary.h"
#include "project/AdmSource.h"

#include <QMenu>

namespace {

using ProjectContextMenu::entriesFor;
using ProjectContextMenu::idsOf;

class ContextMenuTest : public LoadedPaneTest {
protected:
    AdmBase* object(const QString& text)
    {
        ProjectTreeItem* item = findItem(pane->tree(), text);
        EXPECT_NE(item, nullptr) << text.toStdString();
        return item ? item->object() : nullptr;
    }
    // Searches the model and not the tree, so it also finds nodes added after the tree was built.
    // A path that leads to something other than an AdmFile is passed over, and external files are
    // not reached, since they lie in no project's source folder.
    AdmFile* fileNode(const QString& relative)
    {
        AdmWorkspace* ws = host.ws.get();
        for (const auto& p : ws->projects())
            for (const auto& s : p->sourceFolders())
                if (auto* f = dynamic_cast<AdmFile*>(s->findByPath(fixture.root + "/" + relative)))
                    return f;
        return nullptr;
    }
    void select(const QStringList& texts)
    {
        pane->tree()->clearSelection();
        for (const QString& t : texts)
            findItem(pane->tree(), t)->setSelected(true);
    }
    bool enabled(int id)
    {
        CmdUI ui;
        ui.id = id;
        EXPECT_TRUE(pane->OnUpdateCmdUI(ui)) << id;
        return ui.enabled;
    }
};

TEST_F(ContextMenuTest, MenusBySelection)
{
    writeFixtureFile(fixture.root + "/App/src/page.html");
    writeFixtureFile(fixture.root + "/App/src/build.xml");
    // Differs from build.xml in case alone; the table expects 16744 for the lower-case name and
    // not for this one.
    writeFixtureFile(fixture.root + "/App/src/Build.xml");
    // Index 1 is App/test, so the table looks for the three new nodes below that folder.
    AdmSource* src = host.ws->findProject("App")->sourceFolders()[1].get();
    src->addFile("page.html", true, false);
    src->addFile("build.xml", true, false);
    src->addFile("Build.xml", true, false);
    AdmFile* external = host.ws->otherFiles().addFile(fixture.root + "/Ext/outside.txt");
    const QList<int> S{ 0 };
    // The ids shrink to what fits the whole selection: one Java file also gets 16101 and 16266,
    // two lose these, and adding an external file drops 16002 as well. A project together with a
    // folder leaves nothing, so the expected list is empty.
    const struct {
        const char* name;
        QList<AdmBase*> selection;
        QList<int> ids;
    } table[] = {
        { "workspace", { object("Workspace ws") }, { 16047, 16048, 0, 16046, 16045, 0, 16087, 16043, 0, 16086 } },
        { "loaded project", { object("Project App") },
          { 16099, 16100, 16205, 0, 16020, 16206, 16207, 1336, 16958, 0, 16015, 0, 16018, 16019, 16821, 0, 16267, 0, 16674, 16011 } },
        { "broken project", { object("Project NoJavac") }, { 16821 } },
        { "source", { object("Source ./src") }, { 16002, 0, 16003, 16098, 16099, 16100, 0, 16110, 16112, 0, 16076, 16077, 16004, 0, 16267 } },
        { "output", { object("Output ") }, { 16003, 16098, 0, 16110, 16112, 0, 16076 } },
        { "folder below a source", { object("acme") },
          { 16003, 16098, 16100, 0, 16110, 16112, 0, 16075, 16081, 16076, 16077, 16101, 0, 40107, 40108, 0, 16267 } },
        { "folder below the output", { object("classes") },
          { 16003, 16098, 0, 16110, 16112, 0, 16075, 16081, 16076, 16077, 16101, 0, 40107, 40108 } },
        { "class-path entry", { object(fixture.root + "/App/libs/a.jar") }, { 16042 } },
        { "one java file", { fileNode("App/test/TestMain.java") }, { 16002, 0, 16075, 16081, 16077, 16101, 0, 16266 } },
        { "two java files", { fileNode("App/test/TestMain.java"), fileNode("App/src/com/acme/Main.java") }, { 16002, 0, 16075, 16081, 16077 } },
        { "java and external", { fileNode("App/test/TestMain.java"), external }, { 16075, 16081, 16077 } },
        { "external file", { external }, { 16075, 16081, 16077, 0, 16004 } },
        { "html page", { fileNode("App/test/page.html") }, { 16277, 16310, 0, 16075, 16081, 16077, 16101, 0, 16266 } },
        { "build.xml", { fileNode("App/test/build.xml") }, { 16744, 0, 16075, 16081, 16077, 16101, 0, 16266 } },
        { "Build.xml", { fileNode("App/test/Build.xml") }, { 16075, 16081, 16077, 16101, 0, 16266 } },
        { "text file", { fileNode("App/src/readme.txt") }, { 16075, 16081, 16077, 16101 } },
        { "project and folder", { object("Project App"), object("acme") }, {} },
        { "external-files group", { &host.ws->otherFiles() }, { 16006 } },
    };
    for (const auto& row : table)
        EXPECT_EQ(idsOf(entriesFor(row.selection)), row.ids) << row.name;
    // Texts keep their trailing blanks.
    const auto ws = entriesFor({ object("Workspace ws") });
    // Positions count the dividers: 16047, 16048, 0, 16046 puts Save at index 3, and Close, 16043,
    // is at index 7.
    EXPECT_EQ(ws[3].text, "Save ");
    EXPECT_EQ(ws[7].text, "Close ");
}

TEST_F(ContextMenuTest, WizardCommandsStayDisabledAndRulesFollowTheSelection)
{
    select({ "Project App" });
    for (int id : { 16099, 16100, 16205, 16674, 16011, 16047 })
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(16020));  // build: loaded, not read-only, nothing running
    EXPECT_FALSE(enabled(16015)); // already active
    EXPECT_FALSE(enabled(16821)); // the active project cannot be removed
    EXPECT_TRUE(enabled(16019));
    // The flag is set on the model without a rebuild, and the next query already follows it: 16020
    // and 16018 go off, 16019 stays on.
    host.ws->findProject("App")->readOnly = true;
    EXPECT_FALSE(enabled(16020));
    EXPECT_FALSE(enabled(16018));
    EXPECT_TRUE(enabled(16019));
    select({ "Project Apt" });
    EXPECT_TRUE(enabled(16015));
    EXPECT_TRUE(enabled(16821));
    select({ "Source ./nowhere" });
    EXPECT_FALSE(enabled(16098)); // missing directory
    EXPECT_FALSE(enabled(16077));
    select({ "Source ./src" });
    EXPECT_TRUE(enabled(16098));
    select({ "Workspace ws" });
    EXPECT_TRUE(enabled(16087));
    CmdUI save;
    save.id = 16046;
    pane->OnUpdateCmdUI(save);
    EXPECT_EQ(save.text, "Save ws.cws");
    // The menu shows the disabled items disabled.
    select({ "Project App" });
    std::unique_ptr<QMenu> menu(pane->buildContextMenu());
    ASSERT_NE(menu, nullptr);
    QStringList disabled;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && !a->isEnabled())
            disabled.append(a->text());
    EXPECT_TRUE(disabled.contains("Create New Class"));
    EXPECT_TRUE(disabled.contains("Properties"));
}

TEST_F(ContextMenuTest, ExcludeLoopWithCancelAndNoToAll)
{
    AdmProject* app = host.ws->findProject("App");
    auto* third = new AdmClasspath(app);
    third->setEntryPath(fixture.root + "/App/libs/third.jar");
    app->containers().append(third);
    // third.jar was added to the model alone, so the tree needs a rebuild before the entry can be
    // selected.
    pane->RebuildTree();
    select({ fixture.root + "/App/libs/a.jar", fixture.root + "/App/libs/classes", fixture.root + "/App/libs/third.jar" });
    // IDNO keeps a.jar and goes on to the next entry; 100 ends the loop at classes. So two
    // questions are asked for three selected entries, third.jar is not among them, and all three
    // stay.
    prompts.answers = { PromptService::IDNO, 100 };
    pane->OnCmdMsg(16042);
    EXPECT_EQ(prompts.texts, (QStringList{ "Confirmation: Exclude " + fixture.root + "/App/libs/a.jar ?",
                                           "Confirmation: Exclude " + fixture.root + "/App/libs/classes ?" }));
    EXPECT_EQ(prompts.buttons.first(), "Exclude|Cancel|No to all");
    EXPECT_EQ(app->containers().size(), 3);
    // Now exclude the first: gone from the project, its file and the tree.
    select({ fixture.root + "/App/libs/a.jar" });
    prompts.answers = { PromptService::IDYES };
    pane->OnCmdMsg(16042);
    EXPECT_EQ(app->containers().size(), 2);
    EXPECT_EQ(findItem(pane->tree(), fixture.root + "/App/libs/a.jar"), nullptr);
    // Read from disk because the test calls no save itself: the exclude command has to have
    // written the project.
    QFile cpj(fixture.root + "/App/App.cpj");
    ASSERT_TRUE(cpj.open(QIODevice::ReadOnly));
    EXPECT_FALSE(cpj.readAll().contains("a.jar"));
}

TEST_F(ContextMenuTest, SetActiveRemoveAndHideExternalFiles)
{
    // The order matters: App is active at first and the active project can't be removed, so Apt
    // takes over before 16821 is sent for App.
    select({ "Project Apt" });
    pane->OnCmdMsg(16015);
    EXPECT_EQ(host.ws->getActiveProject(), host.ws->findProject("Apt"));
    EXPECT_TRUE(findItem(pane->tree(), "Project Apt")->bold());
    select({ "Project App" });
    pane->OnCmdMsg(16821);
    EXPECT_EQ(host.ws->findProject("App"), nullptr);
    EXPECT_EQ(findItem(pane->tree(), "Project App"), nullptr);
    host.ws->otherFiles().addFile(fixture.root + "/Ext/outside.txt");
    pane->RefreshExternalFiles();
    select({ "External Files" });
    pane->OnCmdMsg(16006);
    EXPECT_EQ(findItem(pane->tree(), "External Files"), nullptr);
    EXPECT_FALSE(CGlobalSetting::getInstance()->showExternalFiles);
    // The setting lives in one shared instance, so it is put back here; tests that run later in
    // the same process would otherwise find the group hidden.
    CGlobalSetting::getInstance()->showExternalFiles = true;
}

TEST_F(ContextMenuTest, RefreshRereadsTheWorkspace)
{
    select({ "Workspace ws" });
    pane->OnCmdMsg(16087);
    EXPECT_NE(findItem(pane->tree(), "Project App"), nullptr);
    EXPECT_EQ(pane->GetSelectedObject(), host.ws.get());
}

} // namespace
