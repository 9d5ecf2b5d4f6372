/*
 * Drives the project tree pane over a workspace loaded from fixture files and checks what its tree
 * shows: texts, image numbers, order, expansion and the bold mark. RebuildTree fills the tree from
 * the host's workspace, so tests that look at nodes call it first and then find nodes by their
 * text. Folder contents appear only once a node is expanded, so a test that needs a file expands
 * the nodes above it. Effects outside the tree are read from the host's records of parsed and
 * opened files, or from a sink for posted messages. The settings singleton is shared by the whole
 * process, so it is set up before and removed after each test.
 */
#include "ProjectUiFixture.h"

#include "platform/MessageEvent.h"
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "project/AdmFile.h"
#include "project/AdmGroup.h"
#include "project/AdmSource.h"
#include "shell/kit/VemtoDialog.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

namespace {

class ProjectManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both options change which nodes the tree shows and tests switch them, so they get fixed
        // values before the pane exists.
        CGlobalSetting::getInstance()->showCompatibleFiles = true;
        CGlobalSetting::getInstance()->showExternalFiles = true;
        ASSERT_TRUE(host.load(fixture.workspacePath()));
        pane = std::make_unique<PanProjectManager>(host);
        pane->resize(400, 600);
    }
    void TearDown() override
    {
        // The workspace goes first, while the pane still exists. The settings instance goes last,
        // when neither workspace nor pane is left, and takes the options changed by this test with
        // it.
        host.ws.reset();
        pane.reset();
        CGlobalSetting::removeInstance();
    }
    QString dump() const
    {
        // Library nodes show absolute paths. With the fixture's root written as ROOT, the expected
        // texts do not depend on where the fixture lies.
        QString text = DumpProjectTree(*pane->tree());
        return text.replace(fixture.root, QStringLiteral("ROOT"));
    }

    ProjectFixture fixture;
    TestHost host;
    std::unique_ptr<PanProjectManager> pane;
};

TEST_F(ProjectManagerTest, WithoutWorkspaceTheTreeHoldsOnlyNoWorkspace)
{
    host.ws.reset();
    pane->RebuildTree();
    // A dumped line is the image number followed by the node's text, here image 0 for the root.
    EXPECT_EQ(dump(), "0 No Workspace\n");
    EXPECT_EQ(pane->tree()->rootItem()->object(), nullptr);
}

TEST_F(ProjectManagerTest, RebuildShowsProjectsFoldersAndLibrariesWithTheirImages)
{
    pane->RebuildTree();
    // Two blanks of indent stand for one level, a star marks a bold node, and the number is the
    // image. So "  *1 Project App" is a bold node one level below the root with image 1. App's
    // source nodes stand in reverse of the project's own order, where src comes first and test
    // second. The missing folder ./nowhere has image 5 instead of the 12 of the other source
    // nodes.
    EXPECT_EQ(dump(),
              "0 Workspace ws\n"
              "  *1 Project App\n"
              "    12 Source ./test\n"
              "    12 Source ./src\n"
              "    13 Output \n"
              "    17 ROOT/App/libs/a.jar\n"
              "    16 ROOT/App/libs/classes\n"
              "  9 Project Apt\n"
              "    12 Source ./src\n"
              "    13 Output \n"
              "  10 Project Web\n"
              "    12 Source ./src\n"
              "    13 Output \n"
              "    14 Webpages \n"
              "  5 Project NoJavac\n"
              "  1 Project Gone\n"
              "    5 Source ./nowhere\n"
              "    13 Output \n");
    EXPECT_TRUE(host.ws->findProject("App")->loaded);
    // A project without a usable compile target still gets its node, but it stays unloaded and has
    // no children.
    EXPECT_FALSE(host.ws->findProject("NoJavac")->loaded);
    // The tree lists five projects, yet the rebuild asks the host to parse just one of them.
    EXPECT_EQ(host.parsed, QStringList{ "App" });
    EXPECT_TRUE(pane->tree()->rootItem()->isExpanded());
    EXPECT_TRUE(findItem(pane->tree(), "Project App")->isExpanded());
}

TEST_F(ProjectManagerTest, ValidProjectFileNeedsACompileTargetWithJavac)
{
    EXPECT_TRUE(PanProjectManager::IsValidProjectFile(fixture.root + "/App/App.cpj"));
    EXPECT_FALSE(PanProjectManager::IsValidProjectFile(fixture.root + "/NoJavac/NoJavac.cpj"));
    EXPECT_FALSE(PanProjectManager::IsValidProjectFile(fixture.root + "/nowhere.cpj"));
    // The target and its javac are both there, so the root element's name alone makes the file
    // invalid.
    writeFixtureFile(fixture.root + "/other.cpj", "<other><target name=\"compile_project\"><javac/></target></other>");
    EXPECT_FALSE(PanProjectManager::IsValidProjectFile(fixture.root + "/other.cpj"));
    // The wanted target comes fourth, after an unrelated element, another target and a further
    // element. A check that stops at the first child or the first target would refuse this file.
    writeFixtureFile(fixture.root + "/late.cpj",
                     "<project><x/><target name=\"a\"/><y/><target name=\"compile_project\"><javac/></target></project>");
    EXPECT_TRUE(PanProjectManager::IsValidProjectFile(fixture.root + "/late.cpj"));
}

TEST_F(ProjectManagerTest, FoldersFillOnFirstExpansionAndEmptyOnesLoseTheirButton)
{
    pane->RebuildTree();
    ProjectTreeItem* src = findItem(pane->tree(), "Source ./src");
    ASSERT_NE(src, nullptr);
    // The folder is read on first expansion. Until then the node has no children and only a mark
    // that makes the expand button appear, so code that walks the tree cannot take a count of 0
    // for an empty folder.
    EXPECT_EQ(src->childCount(), 0); // only an expand button so far
    EXPECT_TRUE(ProjectManagerTreeCtrl::hasChildrenMark(src));
    src->setExpanded(true);
    QString text;
    // Builds one line for each child, the image number and then the name, so that order, names and
    // images are compared in one go.
    for (int i = 0; i < src->childCount(); ++i)
        text += QString::number(src->child(i)->parent() ? ProjectManagerTreeCtrl::asItem(src->child(i))->image() : -1) + " "
            + src->child(i)->text(0) + "\n";
    // Folders first, then files by name without case; "data.bin" is of no known type.
    EXPECT_EQ(text, "2 com\n2 empty\n8 lib.JAR\n4 readme.txt\n");
    ProjectTreeItem* empty = findItem(pane->tree(), "empty");
    ASSERT_NE(empty, nullptr);
    // The button is already gone although this node was never expanded: filling the parent is
    // enough to find out that the folder has nothing to show.
    EXPECT_FALSE(ProjectManagerTreeCtrl::hasChildrenMark(empty));
    ProjectTreeItem* com = findItem(pane->tree(), "com");
    com->setExpanded(true);
    // An open folder has image 6 and a closed one image 2; collapsing com below brings the 2 back.
    EXPECT_EQ(com->image(), 6);
    ProjectTreeItem* acme = ProjectManagerTreeCtrl::asItem(com->child(0));
    acme->setExpanded(true);
    ASSERT_EQ(acme->childCount(), 1);
    EXPECT_EQ(acme->child(0)->text(0), "Main.java");
    EXPECT_EQ(ProjectManagerTreeCtrl::asItem(acme->child(0))->image(), 3);
    com->setExpanded(false);
    EXPECT_EQ(com->image(), 2);
    // An expanded empty folder resets: no button, closed image.
    QDir().rmdir(fixture.root + "/App/src/empty"); // stays in the model, empty on disk
    QDir().mkpath(fixture.root + "/App/src/empty");
    empty->setExpanded(true);
    // Expansion was asked for, but with nothing to show the node falls back to closed, so the
    // state read afterwards differs from the one just set.
    EXPECT_FALSE(empty->isExpanded());
    EXPECT_EQ(empty->image(), 2);
}

TEST_F(ProjectManagerTest, CompatibleFilesOffShowsEveryFileAndSwitchingBackHidesThem)
{
    pane->RebuildTree();
    ProjectTreeItem* src = findItem(pane->tree(), "Source ./src");
    // The three nodes are filled before the option changes. Applying it must therefore add files
    // to and remove them from nodes that are already filled, not only affect later expansions.
    src->setExpanded(true);
    findItem(pane->tree(), "com")->setExpanded(true);
    findItem(pane->tree(), "acme")->setExpanded(true);
    EXPECT_EQ(findItem(pane->tree(), "data.bin"), nullptr);
    pane->setCompatibleFiles(false);
    // The setter is followed by this call, which brings the nodes in line with the new option.
    pane->ApplyCompatibleFilesOption();
    ProjectTreeItem* bin = findItem(pane->tree(), "data.bin");
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->image(), 4);
    // The children are now com at 0, empty at 1, data.bin at 2 and lib.JAR at 3, so the new node
    // is put in its sorted place and not at the end.
    EXPECT_EQ(src->indexOfChild(bin), 2); // after the folders, before lib.JAR
    ProjectTreeItem* notes = findItem(pane->tree(), "notes.md");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->parent()->indexOfChild(notes), 1); // after Main.java
    pane->setCompatibleFiles(true);
    pane->ApplyCompatibleFilesOption();
    EXPECT_EQ(findItem(pane->tree(), "data.bin"), nullptr);
    EXPECT_EQ(findItem(pane->tree(), "notes.md"), nullptr);
    // Its type is a known one, so it stays when the unknown types are hidden again.
    EXPECT_NE(findItem(pane->tree(), "readme.txt"), nullptr);
}

TEST_F(ProjectManagerTest, TwoSourcesAddedInOnePassStandReversedAboveTheOthers)
{
    pane->RebuildTree();
    AdmProject* apt = host.ws->findProject("Apt");
    QDir().mkpath(fixture.root + "/Apt/gen1");
    QDir().mkpath(fixture.root + "/Apt/gen2");
    // gen1 is added before gen2, and both before the next rebuild, so a single pass finds two new
    // folders.
    apt->addSourceFolder(fixture.root + "/Apt/gen1");
    apt->addSourceFolder(fixture.root + "/Apt/gen2");
    pane->RebuildTree();
    ProjectTreeItem* item = findItem(pane->tree(), "Project Apt");
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts.append(item->child(i)->text(0));
    // The folder added last stands above the one added before it. Both come below src, which
    // already had its node, and above Output.
    EXPECT_EQ(texts, (QStringList{ "Source ./src", "Source ./gen2", "Source ./gen1", "Output " }));
}

TEST_F(ProjectManagerTest, RebuildForTheSameWorkspaceKeepsExpansion)
{
    pane->RebuildTree();
    findItem(pane->tree(), "Source ./src")->setExpanded(true);
    findItem(pane->tree(), "com")->setExpanded(true);
    ProjectTreeItem* before = findItem(pane->tree(), "com");
    pane->RebuildTree();
    // The pointer itself is compared: a rebuild for the same workspace keeps its items instead of
    // making equal new ones, which is why the expansion survives.
    EXPECT_EQ(findItem(pane->tree(), "com"), before);
    EXPECT_TRUE(before->isExpanded());
    // Another workspace replaces everything.
    host.load(fixture.workspacePath());
    // The same file was loaded again, but into a new workspace object, and that is enough for the
    // old nodes to go. The node com is missing because its source folder has not been expanded in
    // the new tree.
    pane->RebuildTree();
    EXPECT_EQ(findItem(pane->tree(), "com"), nullptr);
}

TEST_F(ProjectManagerTest, ActiveProjectIsBoldAndFollowsSetActive)
{
    pane->RebuildTree();
    host.ws->setActiveProject(host.ws->findProject("Web"));
    // The bold mark is checked after a rebuild, which has to take it from the old active project
    // as well as give it to the new one.
    pane->RebuildTree();
    EXPECT_FALSE(findItem(pane->tree(), "Project App")->bold());
    EXPECT_TRUE(findItem(pane->tree(), "Project Web")->bold());
}

TEST_F(ProjectManagerTest, ExternalFilesShowOnlyFilesThatExist)
{
    AdmGroup& group = host.ws->otherFiles();
    group.addFile(fixture.root + "/Ext/outside.txt");
    group.addFile(fixture.root + "/Ext/gone.txt");
    pane->RebuildTree();
    ProjectTreeItem* item = findItem(pane->tree(), "External Files");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->image(), 2);
    // Two files are in the group but only outside.txt gets a node; gone.txt stays in the group
    // without one.
    ASSERT_EQ(item->childCount(), 1);
    EXPECT_EQ(item->child(0)->text(0), "outside.txt");
    CGlobalSetting::getInstance()->showExternalFiles = false;
    pane->RefreshExternalFiles();
    EXPECT_EQ(findItem(pane->tree(), "External Files"), nullptr);
    // Removing the node also clears the handle kept in the file, so the file does not go on
    // pointing at a deleted item. The file itself stays in the group.
    EXPECT_EQ(group.files().front()->getTreeItem(), 0u);
}

TEST_F(ProjectManagerTest, ErrorStateSwitchesTheFileImage)
{
    pane->RebuildTree();
    findItem(pane->tree(), "Source ./test")->setExpanded(true);
    ProjectTreeItem* java = findItem(pane->tree(), "TestMain.java");
    ASSERT_NE(java, nullptr);
    // The item is named by its handle and not by a pointer. The error image depends on the kind of
    // file: a Java file goes from 3 to 7 and back, while readme.txt, shown with 4, goes to 11.
    pane->OnSetTreeItemError(java->handle(), true);
    EXPECT_EQ(java->image(), 7);
    pane->OnSetTreeItemError(java->handle(), false);
    EXPECT_EQ(java->image(), 3);
    ProjectTreeItem* text = findItem(pane->tree(), "Source ./src");
    text->setExpanded(true);
    ProjectTreeItem* readme = findItem(pane->tree(), "readme.txt");
    pane->OnSetTreeItemError(readme->handle(), true);
    EXPECT_EQ(readme->image(), 11);
    pane->OnSetTreeItemError(0, true); // no item: nothing
}

// Receives the application-thread messages as the application object does.
class ThreadMessageSink : public QObject {
public:
    // The message number and its wParam, in order of arrival.
    QList<QPair<int, quintptr>> received;
    bool event(QEvent* e) override
    {
        // The conversion gives null for an event of another kind, which goes on to QObject.
        // Returning true marks a message as handled.
        if (MessageEvent* m = MessageEvent::from(e)) {
            received.append({ m->message(), m->wParam() });
            return true;
        }
        return QObject::event(e);
    }
};

TEST_F(ProjectManagerTest, DoubleClickOnAFilePostsTheOpenMessageAndEnterOpensIt)
{
    ThreadMessageSink sink;
    // The target is a raw pointer to a local object, so it is taken back at the end of the test
    // before the sink is destroyed.
    MessageLayer::setThreadMessageTarget(&sink);
    pane->RebuildTree();
    findItem(pane->tree(), "Source ./test")->setExpanded(true);
    ProjectTreeItem* java = findItem(pane->tree(), "TestMain.java");
    pane->tree()->selectOnly(java);
    pane->OnDoubleClick();
    // The double click posts its message instead of delivering it at once, so nothing reaches the
    // sink until the event loop has run.
    QCoreApplication::processEvents();
    ASSERT_EQ(sink.received.size(), 1);
    EXPECT_EQ(sink.received[0].first, 0x8002);
    // The message carries the address of the file object behind the node, so that object must
    // still exist when the message is handled.
    EXPECT_EQ(sink.received[0].second, reinterpret_cast<quintptr>(java->object()));
    // Enter takes another way than the double click: the host is asked directly to open the path,
    // and no second message is posted.
    QTest::keyClick(pane->tree(), Qt::Key_Return);
    EXPECT_EQ(host.opened, QStringList{ fixture.root + "/App/test/TestMain.java" });
    // A folder: no message, no opening.
    pane->tree()->selectOnly(findItem(pane->tree(), "Source ./test"));
    pane->OnDoubleClick();
    QTest::keyClick(pane->tree(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // Events were processed before this check, so a message posted for the folder would have
    // arrived and made the count 2.
    EXPECT_EQ(sink.received.size(), 1);
    EXPECT_EQ(host.opened.size(), 1);
    MessageLayer::setThreadMessageTarget(nullptr);
}

TEST_F(ProjectManagerTest, SelectionLookupsFollowTheNodeKind)
{
    pane->RebuildTree();
    findItem(pane->tree(), "Source ./test")->setExpanded(true);
    AdmProject* app = host.ws->findProject("App");
    pane->tree()->selectOnly(pane->tree()->rootItem());
    // The root belongs to no single project, so the lookup falls back to the active one and, for
    // the folder, to that project's first source folder.
    EXPECT_EQ(pane->GetSelectedProject(), app);
    EXPECT_EQ(pane->GetSelectedFolder(), app->sourceFolders().front().get());
    pane->tree()->selectOnly(findItem(pane->tree(), "TestMain.java"));
    EXPECT_EQ(pane->GetSelectedProject(), app);
    // Index 1 is the test folder, although the tree shows it first, because the source nodes stand
    // in reverse order.
    EXPECT_EQ(pane->GetSelectedFolder(), app->sourceFolders()[1].get());
    pane->tree()->selectOnly(findItem(pane->tree(), "ROOT/App/libs/a.jar"));
    // The library node stands below App, yet neither lookup climbs to that project. Callers have
    // to be ready for null.
    EXPECT_EQ(pane->GetSelectedProject(), nullptr);
    EXPECT_EQ(pane->GetSelectedFolder(), nullptr);
    AdmFile* main = app->findSourceFile(fixture.root + "/App/test/TestMain.java");
    ASSERT_NE(main, nullptr);
    pane->tree()->clearSelection();
    // Starts from an empty selection, so the object read back can only come from this call finding
    // the file's node.
    pane->SelectFileNode(main);
    EXPECT_EQ(pane->GetSelectedObject(), main);
}

TEST_F(ProjectManagerTest, F1OpensThePanesHelpTopic)
{
    QStringList pages;
    VemtoDialog::setHelpOpener([&](const QString& page) { pages.append(page); });
    pane->show();
    QTest::keyClick(pane->tree(), Qt::Key_F1);
    // The opener is static and holds a reference to the local list, so it is removed before the
    // list goes out of scope, and ahead of the assertion that may leave the test early.
    VemtoDialog::setHelpOpener(nullptr);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].endsWith("/help/ProManView.html")) << pages[0].toStdString();
}

} // namespace
