// Windows, panes, sessions and posted messages that show a model object while it goes: the
// file deleted from the tree or by another program, the project removed, the workspace closed.
// Each holder is driven afterwards (timer step, refresh, resize, close).

#include "OffscreenProgramTest.h"
#include "ShellTestSupport.h"
#include "support/SanitizerSlowdown.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameDebugger.h"

#include "assist/ui/PackageViewItem.h"
#include "assist/ui/PanClassView.h"
#include "assist/ui/PanOutlines.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/TagLibraryRegistry.h"
#include "codemodel/JavaTools.h"
#include "editors/CGenericEditorDoc.h"
#include "editors/CJavaBaseDoc.h"
#include "editors/CJavaBaseView.h"
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "project/AdmClasspath.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmJavaSource.h"
#include "project/AdmJspProject.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWorkspace.h"
#include "options/DlgRemoteDebugProfile.h"
#include "options/DlgRemoteDebugProfiles.h"
#include "options/DlgRunProfile.h"
#include "options/DlgRunProfiles.h"
#include "project/AdmRemoteDebugProfile.h"
#include "project/AdmRunProfile.h"
#include "projectui/DlgClassGeneral.h"
#include "projectui/DlgEditProject.h"
#include "projectui/DlgNewClass.h"
#include "projectui/DlgNewPackage.h"
#include "projectui/DlgPackage.h"
#include "projectui/DlgProjectDependency.h"
#include "projectui/ProjectPropertiesHost.h"
#include "projectui/PanProjectManager.h"
#include "projectui/PanProperties.h"
#include "projectui/ProjectDirectoryChanges.h"
#include "projectui/ProjectFileOperations.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

namespace {

const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 30000);
}

// The indicator of the Java views' error marks.
constexpr int kErrorIndicator = 9;

// The runs of the error indicator in the view's text.
int errorMarkRuns(CJavaBaseView& view)
{
    int runs = 0;
    const int length = int(view.SendMessage(QsciScintillaBase::SCI_GETLENGTH));
    for (int p = 0; p < length;) {
        if (view.SendMessage(QsciScintillaBase::SCI_INDICATORVALUEAT, kErrorIndicator, p))
            ++runs;
        const int end = int(view.SendMessage(QsciScintillaBase::SCI_INDICATOREND, kErrorIndicator, p));
        if (end <= p)
            break;
        p = end;
    }
    return runs;
}

class ModelLifetimesTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        addDefaultJdkProfile(kJdkHome);
        root = work.path() + QStringLiteral("/P");
        writeFile(root + QStringLiteral("/src/demo/Main.java"), "package demo;\n\npublic class Main {\n    void run() {\n    }\n}\n");
        writeFile(root + QStringLiteral("/src/demo/Other.java"), "package demo;\n\npublic class Other {\n}\n");
        workspacePath = writeOneProjectWorkspace(work.path(), QStringLiteral("P"));
        ASSERT_FALSE(workspacePath.isEmpty());
        ASSERT_TRUE(frame->openWorkspaceOrProject(workspacePath));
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
    // Opens the file in its Java editor; null when it is not one.
    CJavaBaseDoc* openJava(const QString& path)
    {
        auto* doc = dynamic_cast<CJavaBaseDoc*>(app.OpenDocumentFile(path));
        return doc && qobject_cast<CJavaBaseView*>(doc->view()) ? doc : nullptr;
    }
    static CJavaBaseView& viewOf(CJavaBaseDoc& doc) { return *qobject_cast<CJavaBaseView*>(doc.view()); }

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

    AdmProject* project = nullptr;
    PanOutlines* outlines = nullptr;
    PanProjectManager* pane = nullptr;
    QString workspacePath;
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
    // A compile of the project runs: its end would copy the project's build.
    frame->setPendingBuildBackup(project);
    ASSERT_EQ(frame->pendingBuildBackup(), project);

    prompts.answers = { PromptService::IDYES, PromptService::IDYES };
    ASSERT_TRUE(pane->OnCmdMsg(ProjectUiIds::ID_PM_REMOVE_PROJECT));
    ASSERT_EQ(frame->workspace()->projects().size(), 1u);
    EXPECT_NE(frame->workspace()->projects().front().get(), project);
    EXPECT_EQ(frame->propertiesPane()->selectedObject(), nullptr);
    EXPECT_FALSE(debugger->hasSessionOf(project)) << "the session ends with its project";
    EXPECT_EQ(packageItem.project(), nullptr);
    EXPECT_EQ(frame->pendingBuildBackup(), nullptr);
    frame->OnProcessEnded(AdmProcessLauncher::Build, 0);
    EXPECT_FALSE(QFileInfo::exists(work.path() + QStringLiteral("/Q/backupBuild")));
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
    // The code model has it from its new place.
    EXPECT_TRUE(waitUntil([&] { return moved->getJavaSource() && moved->getJavaSource()->lastParseTime() > 0; }));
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

// A jar added to the project's class path clears the marks of an open file that uses it: the
// project's check leaves the open file to its editor, which checks its whole text again.
TEST_F(ModelLifetimesTest, JarAddedToTheClassPathRenewsTheMarksOfAnOpenFile)
{
    const QString lib = work.path() + QStringLiteral("/lib");
    writeFile(lib + QStringLiteral("/src/util/Helper.java"),
              "package util;\n\npublic class Helper {\n    public static int twice(int x) {\n        return 2 * x;\n    }\n}\n");
    ASSERT_TRUE(javatools::compile({ lib + QStringLiteral("/src/util/Helper.java") }, lib + QStringLiteral("/classes")));
    const QString jar = lib + QStringLiteral("/helper.jar");
    ASSERT_EQ(javatools::runTool(javatools::jdkTool(QStringLiteral("jar")),
                                 { QStringLiteral("cf"), jar, QStringLiteral("-C"), lib + QStringLiteral("/classes"), QStringLiteral("util/Helper.class") }),
              0);

    writeFile(mainPath, "package demo;\n\nimport util.Helper;\n\npublic class Main {\n    int run() {\n        return Helper.twice(2);\n    }\n}\n");
    CJavaBaseDoc* doc = openJava(mainPath);
    ASSERT_NE(doc, nullptr);
    CJavaBaseView& view = viewOf(*doc);
    ASSERT_TRUE(runUntil([&] { return !doc->errorList().empty() && errorMarkRuns(view) > 0; }))
        << "the helper is not on the class path yet";

    auto* entry = new AdmClasspath(project);
    entry->setEntryPath(jar);
    project->containers().append(entry);
    project->updateLibraryPaths();
    EXPECT_TRUE(runUntil([&] { return doc->errorList().empty() && errorMarkRuns(view) == 0; }))
        << doc->errorList().size() << " errors, " << errorMarkRuns(view) << " marks left: "
        << (doc->errorList().empty() ? std::string() : doc->errorList().front()->getMessage());
}

// A Java file that another program writes into a source folder while the workspace is open
// is parsed and checked: its node's model and its editor show its error. Many programs
// write a file under another name first and rename it when it is whole.
TEST_F(ModelLifetimesTest, JavaFileAddedByAnotherProgramGetsItsMarks)
{
    for (const bool renamed : { false, true }) {
        SCOPED_TRACE(renamed ? "written, then renamed" : "written in place");
        const QString path = root + (renamed ? QStringLiteral("/src/demo/Renamed.java") : QStringLiteral("/src/demo/Added.java"));
        const QByteArray text = renamed ? "package demo;\n\npublic class Renamed {\n    int f() {\n        return missing;\n    }\n}\n"
                                        : "package demo;\n\npublic class Added {\n    int f() {\n        return missing;\n    }\n}\n";
        if (renamed) {
            writeFile(path + QStringLiteral(".part"), text);
            ASSERT_TRUE(waitUntil([&] { return project->findSourceFile(path + QStringLiteral(".part")) != nullptr; }));
            ASSERT_TRUE(QFile::rename(path + QStringLiteral(".part"), path));
        } else {
            writeFile(path, text);
        }
        ASSERT_TRUE(waitUntil([&] { return project->findSourceFile(path) != nullptr; }));
        AdmFile* added = project->findSourceFile(path);
        ASSERT_NE(added->getJavaSource(), nullptr) << "a Java file without its model";
        CJavaBaseDoc* doc = openJava(path);
        ASSERT_NE(doc, nullptr);
        CJavaBaseView& view = viewOf(*doc);
        EXPECT_TRUE(runUntil([&] { return !doc->errorList().empty() && errorMarkRuns(view) == 1; }))
            << doc->errorList().size() << " errors, " << errorMarkRuns(view) << " marks";
        EXPECT_TRUE(added->getJavaSource()->hasErrors());
    }
}

// New Class started on a package folder that another program deletes while the wizard is
// shown: OK still writes the class into the chosen source folder and package, and the tree
// shows it.
TEST_F(ModelLifetimesTest, NewClassWizardOutlivesTheFolderItStartedIn)
{
    for (const char* name : { "class.cft", "interface.cft" }) {
        QFile from(QStringLiteral(QUENDRAIL_SOURCE_DIR "/jTemplates/") + QLatin1String(name));
        ASSERT_TRUE(from.open(QIODevice::ReadOnly));
        writeFile(programDir.filePath(QStringLiteral("jTemplates/") + QLatin1String(name)), from.readAll());
    }
    const QString sub = root + QStringLiteral("/src/demo/sub");
    writeFile(sub + QStringLiteral("/Inner.java"), "package demo.sub;\n\npublic class Inner {\n}\n");
    ASSERT_TRUE(waitUntil([&] { return project->findSourceSubfolder(sub) != nullptr; }));
    ProjectTreeItem* item = showInTree(project->findSourceSubfolder(sub));
    ASSERT_NE(item, nullptr);
    select(item);

    bool shown = false;
    prompts.onDialog = [&](QDialog* dialog) {
        auto* wizard = qobject_cast<DlgNewClass*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        shown = true;
        QDir(sub).removeRecursively();
        if (!waitUntil([&] { return project->findSourceSubfolder(sub) == nullptr; }))
            return int(QDialog::Rejected);
        wizard->generalPage()->findChild<QLineEdit*>(QString::number(ControlIds::ClassName))->setText(QStringLiteral("Fresh"));
        wizard->button(PromptService::IDOK)->click();
        return wizard->result();
    };
    ASSERT_TRUE(pane->OnCmdMsg(ProjectUiIds::ID_PM_NEW_CLASS));
    ASSERT_TRUE(shown);
    const QString written = sub + QStringLiteral("/Fresh.java");
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_TRUE(waitUntil([&] { return project->findSourceFile(written) != nullptr; }));
}

// The editor's list, tip and error-mark tasks read the document's node and its model on a
// worker: each holds the node while it reads, so that a removal meanwhile waits for it and
// the task reads nothing that went.
TEST_F(ModelLifetimesTest, EditorTasksHoldTheNodeTheyRead)
{
    struct Case
    {
        const char* name;
        void (CJavaBaseView::*task)();
        std::function<void(CJavaBaseView&)> request;
    };
    const Case cases[] = {
        { "list", &CJavaBaseView::ListTask,
          [](CJavaBaseView& v) {
              v.engine().requestList(4, 8, false, true, false, -1);
              v.requests().listState = EditorAutoCodeCompletion::RequestPending;
          } },
        { "tip", &CJavaBaseView::HoverTipTask,
          [](CJavaBaseView& v) {
              v.engine().requestTip(4, 8, false);
              v.requests().tipState = EditorAutoCodeCompletion::RequestPending;
          } },
        { "error marks", &CJavaBaseView::ErrorMarkTask, [](CJavaBaseView&) {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root + QStringLiteral("/src/demo/Task%1.java").arg(QLatin1String(c.name).left(4).trimmed());
        writeFile(path, "package demo;\n\npublic class Task {\n    int f(String s) {\n        return s.length();\n    }\n}\n");
        ASSERT_TRUE(waitUntil([&] { return project->findSourceFile(path) != nullptr; }));
        CJavaBaseDoc* doc = openJava(path);
        ASSERT_NE(doc, nullptr);
        CJavaBaseView& view = viewOf(*doc);
        c.request(view);
        std::thread worker;
        std::atomic<bool> done{false};
        // The task sends to this thread: it is served while the task runs.
        const auto finish = [&] {
            EXPECT_TRUE(runUntil([&] { return done.load(); }));
            worker.join();
        };
        {
            // The task reaches the model lock holding its node, and waits there.
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            worker = std::thread([&] {
                (view.*c.task)();
                done = true;
            });
            const bool held = runUntil([&] { return doc->isNodeInUse(); }, 30);
            EXPECT_TRUE(held) << "the task reads the node without holding it";
            if (!held) {
                lock.unlock();
                finish();
                continue;
            }
        }
        ASSERT_TRUE(QFile::remove(path));
        pane->changes().On_FileRemoved(path);
        finish();
        EXPECT_EQ(project->findSourceFile(path), nullptr);
        EXPECT_EQ(doc->GetAdmFile(), nullptr);
        EXPECT_FALSE(doc->isNodeInUse());
    }
}

// The project dialogs edit a project that can go while they are shown: the workspace closes
// under them (its file deleted by another program, a close from the watcher or a timer). OK,
// Apply or a list command then says so, writes nothing and closes the dialog.
TEST_F(ModelLifetimesTest, ProjectDialogsWhoseProjectWentWriteNothing)
{
    const QString goneText = QStringLiteral("The project was closed or removed while this dialog was open: nothing was written.");
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<QDialog>(AdmProject&)> open;
        std::function<void(QDialog&)> press;
    };
    const Case cases[] = {
        { "project properties",
          [](AdmProject& p) {
              return std::make_unique<DlgEditProject>(&p, DialogIds::ProjectGeneralPage, nullptr, ProjectPropertiesHost::none());
          },
          [](QDialog& d) {
              auto& dialog = static_cast<DlgEditProject&>(d);
              dialog.OnApply();
              dialog.accept();
          } },
        { "new package", [](AdmProject& p) { return std::make_unique<DlgNewPackage>(&p); },
          [](QDialog& d) {
              auto& dialog = static_cast<DlgNewPackage&>(d);
              dialog.page()->nameEdit()->setText(QStringLiteral("fresh"));
              dialog.accept();
          } },
        { "dependencies", [](AdmProject& p) { return std::make_unique<DlgProjectDependency>(&p); },
          [](QDialog& d) { d.accept(); } },
        { "run profiles", [](AdmProject& p) { return std::make_unique<DlgRunProfiles>(&p); },
          [](QDialog& d) { static_cast<DlgRunProfiles&>(d).runCommand(ProfileListDialog::Add); } },
        { "run profile",
          [](AdmProject& p) { return std::make_unique<DlgRunProfile>(&p, p.runProfiles().front().get()); },
          [](QDialog& d) { d.accept(); } },
        { "remote debug profiles", [](AdmProject& p) { return std::make_unique<DlgRemoteDebugProfiles>(&p); },
          [](QDialog& d) { static_cast<DlgRemoteDebugProfiles&>(d).runCommand(ProfileListDialog::Add); } },
        { "remote debug profile",
          [](AdmProject& p) {
              return std::make_unique<DlgRemoteDebugProfile>(p.remoteDebugProfiles().front().get(), false, QString());
          },
          [](QDialog& d) { d.accept(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!frame->activeProject()) {
            ASSERT_TRUE(frame->openWorkspaceOrProject(workspacePath));
        }
        AdmProject* shown = frame->activeProject();
        ASSERT_NE(shown, nullptr);
        if (shown->runProfiles().empty()) {
            std::unique_ptr<AdmRunProfile> run = shown->createRunProfile();
            ASSERT_NE(run, nullptr);
            run->setName(QStringLiteral("Run"));
            shown->appendRunProfile(std::move(run));
        }
        if (shown->remoteDebugProfiles().empty())
            shown->remoteDebugProfiles().push_back(std::make_unique<AdmRemoteDebugProfile>());
        const QString projectFile = shown->getPath();
        std::unique_ptr<QDialog> dialog = c.open(*shown);
        dialog->show();

        prompts.answers = { PromptService::IDNO, PromptService::IDNO, PromptService::IDNO };
        ASSERT_TRUE(frame->CloseWorkspace());
        ASSERT_EQ(frame->activeProject(), nullptr);
        const QByteArray written = readFile(projectFile);
        prompts.answers.clear();
        prompts.asked.clear();
        c.press(*dialog);

        QStringList told;
        for (const PromptService::Request& r : prompts.asked)
            told << r.text;
        EXPECT_TRUE(told.contains(goneText)) << told.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(readFile(projectFile), written) << "the project file was written";
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/src/fresh")));
    }
}

// The error records of an open file keep tokens of the editor's own token list, and those
// tokens' counts are not atomic. The user types while the checks copy tokens into new records
// on a worker, the error-mark tasks copy and drop the records on theirs and the UI thread
// rebuilds the error list: every copy and drop stays under the model lock, so a race checker
// sees nothing and the marks still come out right once typing stops.
class ErrorMarkThreadTest : public ModelLifetimesTest
{
};

TEST_F(ErrorMarkThreadTest, MarksAreComputedOnWorkersWhileTheUserTypes)
{
    const QString path = root + QStringLiteral("/src/demo/Marks.java");
    writeFile(path, "package demo;\n\npublic class Marks {\n    void f() {\n        int a = missingOne;\n"
                    "        int b = missingTwo;\n        int c = missingThree;\n    }\n}\n");
    ASSERT_TRUE(waitUntil([&] { return project->findSourceFile(path) != nullptr; }));
    CJavaBaseDoc* doc = openJava(path);
    ASSERT_NE(doc, nullptr);
    CJavaBaseView& view = viewOf(*doc);
    ASSERT_NE(doc->tokenStream(), nullptr) << "the editor keeps no token list of its own";
    ASSERT_TRUE(runUntil([&] { return doc->errorList().size() == 3 && errorMarkRuns(view) == 3; }))
        << doc->errorList().size() << " errors, " << errorMarkRuns(view) << " marks";

    // Typed inside the body, above the errors: their tokens move with the text, and the
    // changed lines are checked again (the check reports at the editor's tokens).
    const int typeAt = int(view.SendMessage(QsciScintillaBase::SCI_POSITIONFROMLINE, 4));
    const QByteArray typed = "        int z = missingFour;\n";
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        if (round % 2 == 0)
            view.SendMessage(QsciScintillaBase::SCI_INSERTTEXT, typeAt, typed.constData());
        else
            view.SendMessage(QsciScintillaBase::SCI_DELETERANGE, typeAt, typed.size());
        doc->AddErrorMarkRange(0, int(view.SendMessage(QsciScintillaBase::SCI_GETLENGTH)));
        // The UI thread drops the shown marks' tokens and starts a marking of its own.
        view.RebuildErrorList();
        view.RequestRefresh();
        std::atomic<int> running{3};
        std::vector<std::thread> workers;
        workers.emplace_back([&] {
            view.RefreshTask();
            --running;
        });
        for (int i = 0; i < 2; ++i)
            workers.emplace_back([&] {
                view.ErrorMarkTask();
                --running;
            });
        // Meanwhile the UI thread serves the tasks' sends and runs its idle steps.
        const bool ended = runUntil([&] { return running.load() == 0; }, 30);
        for (std::thread& worker : workers)
            worker.join();
        ASSERT_TRUE(ended);
    }

    // An even number of rounds: the text is what it was, and so are its errors and marks.
    doc->AddWholeTextCheck();
    EXPECT_TRUE(runUntil([&] { return doc->errorList().size() == 3 && errorMarkRuns(view) == 3; }))
        << doc->errorList().size() << " errors, " << errorMarkRuns(view) << " marks";
}

} // namespace
