// Windows, panes, sessions and posted messages that show a model object while it goes: the
// file deleted from the tree or by another program, the project removed, the workspace closed.
// Each holder is driven afterwards (timer step, refresh, resize, close).

#include "OffscreenApp.h"
#include "ShellTestSupport.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameDebugger.h"

#include "assist/ui/PackageViewItem.h"
#include "assist/ui/PanClassView.h"
#include "assist/ui/PanOutlines.h"
#include "codemodel/PackageManager.h"
#include "codemodel/TagLibraryRegistry.h"
#include "editors/CGenericEditorDoc.h"
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmJspProject.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWorkspace.h"
#include "projectui/PanProjectManager.h"
#include "projectui/PanProperties.h"
#include "projectui/ProjectDirectoryChanges.h"
#include "projectui/ProjectFileOperations.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 30000);
}

class ModelLifetimesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = startOffscreen(app, programDir.path());
        ASSERT_NE(frame, nullptr);
        addDefaultJdkProfile(kJdkHome);
        root = work.path() + QStringLiteral("/P");
        writeFile(root + QStringLiteral("/src/demo/Main.java"), "package demo;\n\npublic class Main {\n    void run() {\n    }\n}\n");
        writeFile(root + QStringLiteral("/src/demo/Other.java"), "package demo;\n\npublic class Other {\n}\n");
        const QString workspace = writeOneProjectWorkspace(work.path(), QStringLiteral("P"));
        ASSERT_FALSE(workspace.isEmpty());
        ASSERT_TRUE(frame->openWorkspaceOrProject(workspace));
        project = frame->activeProject();
        ASSERT_NE(project, nullptr);
        project->waitForBackgroundParsing();
        ASSERT_TRUE(waitUntil([&] { return project->parseDoneEvent().isSet(); }));
        outlines = frame->outlinePane();
        pane = frame->projectManager();
        ASSERT_TRUE(outlines && pane);
        mainPath = root + QStringLiteral("/src/demo/Main.java");
        main = project->findSourceFile(mainPath);
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override { endOffscreen(app); }

    // The node's item, its folders expanded down to it.
    ProjectTreeItem* showInTree(AdmCustomFile* node)
    {
        std::vector<AdmBase*> chain;
        for (AdmBase* b = node; b;) {
            chain.push_back(b);
            auto* f = dynamic_cast<AdmCustomFile*>(b);
            b = f ? f->getParent() : nullptr;
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            if (ProjectTreeItem* item = pane->itemOf(*it); item && *it != node)
                item->setExpanded(true);
        return pane->itemOf(node);
    }
    void select(ProjectTreeItem* item)
    {
        pane->tree()->clearSelection();
        item->setSelected(true);
    }
    // Everything that reads the outline's file again: the code-model step, a refresh, a resize.
    void driveOutline()
    {
        frame->OnTimer();
        frame->ProcessCodeModelDeltas();
        outlines->RefreshOutline();
        outlines->resize(outlines->width() + 10, outlines->height() + 10);
        QTest::qWait(50);
    }

    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
    AdmProject* project = nullptr;
    PanOutlines* outlines = nullptr;
    PanProjectManager* pane = nullptr;
    QString root;
    QString mainPath;
    AdmFile* main = nullptr;
};

// The outlined file goes with its node, whichever way it is deleted: the outline and the
// properties pane show nothing of it, and the next steps read nothing freed.
TEST_F(ModelLifetimesTest, OutlinedFileDeletedFromTheTreeOrByAnotherProgram)
{
    for (const bool fromTree : { true, false }) {
        SCOPED_TRACE(fromTree ? "deleted from the tree" : "deleted by another program");
        const QString path = root + (fromTree ? QStringLiteral("/src/demo/Main.java") : QStringLiteral("/src/demo/Other.java"));
        AdmFile* file = project->findSourceFile(path);
        ASSERT_NE(file, nullptr);
        ProjectTreeItem* item = showInTree(file);
        ASSERT_NE(item, nullptr);
        select(item);
        pane->ShowItemProperties(item);
        ASSERT_EQ(frame->propertiesPane()->selectedObject(), file);
        outlines->ShowOutline(PanOutlines::ModeClassView, file);
        ASSERT_TRUE(waitUntil([&] { return !outlines->classView()->isLoading(); }));
        ASSERT_EQ(outlines->GetOutlinedFile(), file);

        if (fromTree) {
            prompts.answers = { PromptService::IDYES };
            pane->fileOperations().OnDelete();
        } else {
            ASSERT_TRUE(QFile::remove(path));
        }
        // Another program's deletion reaches the tree through the directory watcher.
        ASSERT_TRUE(waitUntil([&] { return !project->findSourceFile(path); }));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(outlines->mode(), PanOutlines::ModeNone);
        EXPECT_EQ(outlines->GetOutlinedFile(), nullptr);
        EXPECT_EQ(frame->propertiesPane()->selectedObject(), nullptr);
        driveOutline();
        frame->propertiesPane()->resize(frame->propertiesPane()->width() + 5, 200);
        frame->propertiesPane()->ShowProperties();
    }
}

// Remove Project with the project in the properties pane and a debug session on it: the pane
// shows its placeholder, the session is over and gone, and closing the workspace later
// touches neither.
TEST_F(ModelLifetimesTest, RemoveProjectShownInThePropertiesPaneAndUnderADebugSession)
{
    // The active project cannot be removed: a second one is.
    {
        const QString file = work.path() + QStringLiteral("/Q/Q.cpj");
        auto q = createProjectOfType(0);
        q->setName(QStringLiteral("Q"));
        q->setPath(file);
        ASSERT_TRUE(q->createFile(file));
        project = q.get();
        ASSERT_TRUE(frame->workspace()->addProject(std::move(q), false));
        pane->RebuildTree();
    }
    ProjectTreeItem* item = pane->itemOf(project);
    ASSERT_NE(item, nullptr);
    select(item);
    pane->ShowItemProperties(item);
    ASSERT_EQ(frame->propertiesPane()->selectedObject(), project);
    FrameDebugger* debugger = frame->debugger();
    ASSERT_NE(debugger, nullptr);
    ASSERT_NE(debugger->sessionOf(project), nullptr);
    ASSERT_TRUE(debugger->hasSessionOf(project));

    // A package view item of the project, kept past its removal.
    const PackageViewItem packageItem(project);
    ASSERT_EQ(packageItem.project(), project);

    prompts.answers = { PromptService::IDYES, PromptService::IDYES };
    ASSERT_TRUE(pane->OnCmdMsg(ProjectUiIds::ID_PM_REMOVE_PROJECT));
    ASSERT_EQ(frame->workspace()->projects().size(), 1u);
    EXPECT_NE(frame->workspace()->projects().front().get(), project);
    EXPECT_EQ(frame->propertiesPane()->selectedObject(), nullptr);
    EXPECT_FALSE(debugger->hasSessionOf(project)) << "the session ends with its project";
    EXPECT_EQ(packageItem.project(), nullptr);
    frame->propertiesPane()->resize(frame->propertiesPane()->width() + 5, 220);
    frame->propertiesPane()->ShowProperties();
    EXPECT_TRUE(frame->propertiesPane()->placeholderShown());
    driveOutline();
    prompts.answers = { PromptService::IDNO, PromptService::IDNO };
    EXPECT_TRUE(frame->CloseWorkspace());
}

// The model drops a file node before the tree hears of it: the item answers no object and no
// text, paints, and the tree's refill passes over it.
TEST_F(ModelLifetimesTest, TreeItemOutlivesItsFileNode)
{
    AdmFile* other = project->findSourceFile(root + QStringLiteral("/src/demo/Other.java"));
    ASSERT_NE(other, nullptr);
    ProjectTreeItem* item = showInTree(other);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->object(), other);
    ASSERT_EQ(item->text(0), QStringLiteral("Other.java"));
    auto* folder = dynamic_cast<AdmFolder*>(other->getParent());
    ASSERT_NE(folder, nullptr);
    project->pauseParserThreads();
    folder->takeChild(other).reset();
    project->resumeParserThreads(false);

    EXPECT_EQ(item->object(), nullptr);
    EXPECT_TRUE(item->text(0).isEmpty()) << "its text came from the node";
    pane->tree()->viewport()->repaint();
    pane->RefillProject(project);
    EXPECT_EQ(project->findSourceFile(root + QStringLiteral("/src/demo/Other.java")), nullptr);
}

// The editor's check reads the document's node on a worker: the node's removal stops that
// work and waits for it to let go, so the worker never reads a node that is gone.
TEST_F(ModelLifetimesTest, NodeHeldByAnEditorWorkerStaysUntilItIsLetGo)
{
    auto* doc = dynamic_cast<CGenericEditorDoc*>(app.OpenDocumentFile(mainPath));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetAdmFile(), main);
    std::atomic<bool> holding{false};
    std::atomic<bool> toldToStop{false};
    QString readAfterStop;
    std::thread worker([&] {
        CGenericEditorDoc::NodeUse use(*doc);
        holding = true;
        for (int i = 0; i < 3000 && !doc->nodeLeavingFlag()->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        toldToStop = doc->nodeLeavingFlag()->load();
        // Still the node: its removal waits for this hold to end.
        readAfterStop = use.node() ? use.node()->getPath() : QString();
    });
    ASSERT_TRUE(waitUntil([&] { return holding.load(); }));
    ASSERT_TRUE(QFile::remove(mainPath));
    pane->changes().On_FileRemoved(mainPath);
    worker.join();
    EXPECT_TRUE(toldToStop);
    EXPECT_EQ(readAfterStop, mainPath);
    EXPECT_EQ(project->findSourceFile(mainPath), nullptr);
    EXPECT_EQ(doc->GetAdmFile(), nullptr);
    EXPECT_FALSE(doc->nodeLeavingFlag()->load());
    {
        CGenericEditorDoc::NodeUse use(*doc);
        EXPECT_EQ(use.node(), nullptr);
    }
}

// A double click posts the file node to the application; the node goes before the message
// is handled: nothing opens, nothing freed is read.
TEST_F(ModelLifetimesTest, PostedFileNodeThatWentOpensNothing)
{
    const int before = frame->documentList().size();
    ASSERT_TRUE(MessageLayer::postThreadMessage(MessageIds::OpenFileNode, quintptr(main), 0));
    ASSERT_TRUE(QFile::remove(mainPath));
    pane->changes().On_FileRemoved(mainPath);
    ASSERT_EQ(project->findSourceFile(mainPath), nullptr);
    QTest::qWait(100);
    EXPECT_EQ(frame->documentList().size(), before);

    // A node that is still there opens.
    AdmFile* other = project->findSourceFile(root + QStringLiteral("/src/demo/Other.java"));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(MessageLayer::postThreadMessage(MessageIds::OpenFileNode, quintptr(other), 0));
    EXPECT_TRUE(waitUntil([&] { return frame->documentList().size() == before + 1; }));
}

// Another program moves a file into a sibling folder (one rename on the disk): the tree and
// the model show it at its new place.
TEST_F(ModelLifetimesTest, FileMovedByAnotherProgramIntoAnotherFolderShowsAtItsNewPlace)
{
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/src/demo/c")));
    ASSERT_TRUE(waitUntil([&] { return project->findSourceSubfolder(root + QStringLiteral("/src/demo/c")) != nullptr; }));
    const QString target = root + QStringLiteral("/src/demo/c/Main.java");
    ASSERT_TRUE(QFile::rename(mainPath, target));
    ASSERT_TRUE(waitUntil([&] { return project->findSourceFile(target) != nullptr; }));
    EXPECT_EQ(project->findSourceFile(mainPath), nullptr);
    AdmFile* moved = project->findSourceFile(target);
    ASSERT_NE(moved, nullptr);
    ProjectTreeItem* item = showInTree(moved);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), QStringLiteral("Main.java"));
}

// A tag library dropped into WEB-INF by another program reaches the web project's package
// manager, and leaves it when it is deleted.
TEST_F(ModelLifetimesTest, TagLibraryDroppedIntoWebInfIsRegistered)
{
    const QString folder = work.path() + QStringLiteral("/W");
    const QString file = folder + QStringLiteral("/W.cpj");
    auto owned = createProjectOfType(2, frame->roles());
    auto* web = dynamic_cast<AdmJspProject*>(owned.get());
    ASSERT_NE(web, nullptr);
    web->setName(QStringLiteral("W"));
    web->setPath(file);
    ASSERT_TRUE(web->createFile(file));
    web->setWebRoot(folder + QStringLiteral("/web"));
    ASSERT_TRUE(QDir().mkpath(web->getWebRoot() + QStringLiteral("/WEB-INF")));
    ASSERT_TRUE(frame->workspace()->addProject(std::move(owned), false));
    pane->RebuildTree();
    auto* binding = dynamic_cast<AdmPackageManagerBinding*>(web->packageManager());
    ASSERT_NE(binding, nullptr);
    TagLibraryRegistry* registry = binding->codeModel().getTagLibraryRegistry();
    ASSERT_NE(registry, nullptr);
    ASSERT_TRUE(registry->findLocation(QStringLiteral("urn:dropped")).isEmpty());

    const QString tld = web->getWebRoot() + QStringLiteral("/WEB-INF/dropped.tld");
    writeFile(tld, "<taglib><uri>urn:dropped</uri></taglib>");
    EXPECT_TRUE(waitUntil([&] { return registry->findLocation(QStringLiteral("urn:dropped")) == tld; }));
    ASSERT_TRUE(QFile::remove(tld));
    EXPECT_TRUE(waitUntil([&] { return registry->findLocation(QStringLiteral("urn:dropped")).isEmpty(); }));
}

} // namespace
