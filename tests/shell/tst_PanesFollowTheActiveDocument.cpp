// The outline and the Properties pane follow the active document by its path: two files of
// one name in different folders are never taken for each other, not when a node the panes
// showed is deleted from the project tree, nor when a workspace opens.

#include "OffscreenProgramTest.h"
#include "ShellTestSupport.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/ShellIds.h"

#include "assist/ui/PanClassView.h"
#include "assist/ui/PanOutlines.h"
#include "project/AdmFile.h"
#include "project/AdmProject.h"
#include "projectui/PanProjectManager.h"
#include "projectui/PanProperties.h"
#include "projectui/ProjectFileOperations.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/ShellDocument.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QTest>

namespace {

const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

class PanesFollowTheActiveDocumentTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        addDefaultJdkProfile(kJdkHome);
        root = work.path() + QStringLiteral("/P");
        writeFile(topMain(), "public class Main {\n    void top() {\n    }\n}\n");
        writeFile(shopMain(), "package shop;\n\npublic class Main {\n    void sell() {\n    }\n}\n");
        writeFile(root + QStringLiteral("/src/U.java"), "public class U {\n    void u() {\n    }\n}\n");
        workspacePath = writeOneProjectWorkspace(work.path(), QStringLiteral("P"));
        ASSERT_FALSE(workspacePath.isEmpty());
        ASSERT_TRUE(frame->openWorkspaceOrProject(workspacePath));
        frame->show();
        project = frame->activeProject();
        ASSERT_NE(project, nullptr);
        project->waitForBackgroundParsing();
        ASSERT_TRUE(runUntil([&] { return project->parseDoneEvent().isSet(); }));
        outlines = frame->outlinePane();
        pane = frame->projectManager();
        ASSERT_TRUE(outlines && pane);
    }
    QString topMain() const { return root + QStringLiteral("/src/Main.java"); }
    QString shopMain() const { return root + QStringLiteral("/src/shop/Main.java"); }

    // The path of the file the outline shows, with its class view filled.
    QString outlinedPath() const
    {
        AdmFile* file = outlines->GetOutlinedFile();
        return file && !outlines->classView()->isLoading() ? file->getPath() : QString();
    }
    QString propertiesPath() const
    {
        PanProperties* properties = frame->propertiesPane();
        return properties && properties->document() && !properties->selectedObject() ? properties->document()->path() : QString();
    }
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

    AdmProject* project = nullptr;
    PanOutlines* outlines = nullptr;
    PanProjectManager* pane = nullptr;
    QString workspacePath;
    QString root;
};

} // namespace

// U.java is chosen in the tree (its outline and properties show) and deleted; the tree makes
// its neighbour src/Main.java current. The panes show the active editor's shop/Main.java.
TEST_F(PanesFollowTheActiveDocumentTest, DeletingTheShownNodeLeavesThePanesToTheActiveDocument)
{
    ASSERT_NE(app.OpenDocumentFile(topMain()), nullptr);
    ShellDocument* shop = app.OpenDocumentFile(shopMain());
    ASSERT_NE(shop, nullptr);
    frame->activateDocument(shop);
    ASSERT_TRUE(runUntil([&] { return outlinedPath() == shopMain(); }, 30)) << outlinedPath().toStdString();

    AdmFile* u = project->findSourceFile(root + QStringLiteral("/src/U.java"));
    ASSERT_NE(u, nullptr);
    ProjectTreeItem* item = showInTree(u);
    ASSERT_NE(item, nullptr);
    pane->tree()->setFocus();
    pane->tree()->setCurrentItem(item);
    pane->ShowItemProperties(item); // as a click does
    ASSERT_EQ(frame->propertiesPane()->selectedObject(), u);

    prompts.answers = {PromptService::IDYES};
    QTest::keyClick(pane->tree(), Qt::Key_Delete);
    ASSERT_TRUE(runUntil([&] { return !project->findSourceFile(root + QStringLiteral("/src/U.java")); }, 30));
    ASSERT_EQ(frame->activeDocument(), shop);
    EXPECT_TRUE(runUntil([&] { return outlinedPath() == shopMain() && propertiesPath() == shopMain(); }, 20))
        << "outline: " << outlinedPath().toStdString() << " properties: " << propertiesPath().toStdString();
}

// A workspace opened while the outline's pane is closed (as the layout of a starting program
// is restored after it): the pane shows the active file's outline as it opens.
TEST_F(PanesFollowTheActiveDocumentTest, TheOutlineFilledWhileItsPaneWasClosedShowsWhenItOpens)
{
    ShellDocument* shop = app.OpenDocumentFile(shopMain());
    ASSERT_NE(shop, nullptr);
    frame->activateDocument(shop);
    ASSERT_TRUE(frame->CloseWorkspace());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QDockWidget* dock = frame->pane(ShellIds::PaneOutline);
    ASSERT_NE(dock, nullptr);
    dock->hide();
    ASSERT_TRUE(frame->openWorkspaceOrProject(workspacePath));
    ASSERT_EQ(frame->activeDocument()->path(), shopMain());
    dock->show();
    EXPECT_TRUE(runUntil([&] { return outlinedPath() == shopMain() && outlines->classView()->isVisible(); }, 30))
        << outlinedPath().toStdString() << " class view visible: " << outlines->classView()->isVisible();
}
