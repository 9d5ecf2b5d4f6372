// The project tree's error icons of files that are not open: each shows what a check of the
// file opened fresh finds, after a workspace loads while the JDK's packages are still loading
// and after a refactoring rewrote the file.

#include "DialogAnswers.h"
#include "JavaProjectInFrame.h"
#include "OffscreenProgramTest.h"
#include "ShellTestSupport.h"
#include "ShopSources.h"

#include "analysis/SourceFileInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "editors/CJavaEditorView.h"
#include "foundation/RestartableWorker.h"
#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"
#include "project/AdmJspProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeDump.h"
#include "projectui/ProjectTreeImages.h"
#include "projectui/ProjectTreeItem.h"
#include "refactor/RefactorCommandIds.h"
#include "refactor/ui/PanRefactorPreview.h"
#include "resources/ResourceIds.h"
#include "shell/CMainFrame.h"
#include "shell/EditorDocumentFunctions.h"


#include <gtest/gtest.h>

namespace {

// The errors a file's model holds, one "LINE: TEXT" line each.
QString errorsOf(AdmFile& file)
{
    AdmJavaSource* java = file.getJavaSource();
    if (!java)
        return QStringLiteral("no model");
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    QString out;
    const SourceErrorLists& lists = java->info().getErrorLists();
    for (const SourceErrorList* list : {&lists.combined(), &lists.type()})
        for (const SourceError& e : *list)
            out += QStringLiteral("%1: %2\n").arg(e.token ? e.token->getLine() : 0).arg(QString::fromStdString(e.message));
    return out;
}

class TreeMarksOfClosedFilesTest : public OffscreenProgramTest
{
protected:
    ProjectTreeItem* treeItemOf(AdmFile& file) const { return frame->projectManager()->tree()->itemFromHandle(file.getTreeItem()); }
    // The picture the tree shows for the file ("java", "java-error", ...).
    QString pictureOf(AdmFile& file) const
    {
        ProjectTreeItem* item = treeItemOf(file);
        return item ? ProjectTreeImages::name(item->image()) : QStringLiteral("no item");
    }
    // The JDK is loaded, the project parsed and checked, and the window has taken what the
    // model posted.
    void letTheLoadSettle(AdmProject& project)
    {
        ASSERT_TRUE(getGlobalSymbolsDatabase().waitForBootstrap(120000));
        ASSERT_TRUE(runUntil([&] {
            RestartableWorker* worker = project.parseWorker();
            const bool working = worker && (worker->state() == RestartableWorker::Started || worker->state() == RestartableWorker::Running);
            return project.parseDoneEvent().isSet() && !working;
        }));
        runUntil([] { return false; }, 2);
    }
};

} // namespace

// The web project as the new-project wizard makes it, its workspace opened again by a program
// that has not loaded the JDK yet: the page, which uses java.util.Date, is shown without the
// warning picture, as its check when opened finds nothing.
TEST_F(TreeMarksOfClosedFilesTest, AWizardMadePageShowsNoWarningAfterTheWorkspaceOpensAgain)
{
    ASSERT_TRUE(QFile::link(QStringLiteral(QUENDRAIL_SOURCE_DIR "/pTemplates"), programDir.filePath(QStringLiteral("pTemplates"))));
    addDefaultJdkProfile(JavaProjectJdkHome);
    CGlobalSetting::getInstance()->setDefaultPath(work.path());
    prompts.onDialog = newProjectAnswer(QStringLiteral("Web Application"), QStringLiteral("Shop"));
    ASSERT_TRUE(frame->routeCommand(16061)); // File > New Project
    auto* web = dynamic_cast<AdmJspProject*>(frame->activeProject());
    ASSERT_TRUE(web);
    const QString page = web->getWebRoot() + QStringLiteral("/index.jsp");
    ASSERT_TRUE(readFile(page).contains("java.util.Date"));

    // Closed with everything saved, the workspace into ws.cws.
    const QString workspaceFile = work.filePath(QStringLiteral("ws.cws"));
    prompts.answers = {PromptService::IDYES, PromptService::IDYES, PromptService::IDYES};
    prompts.files = {workspaceFile};
    ASSERT_TRUE(frame->CloseWorkspace());
    ASSERT_TRUE(QFileInfo::exists(workspaceFile));

    // A program that starts has no JDK loaded: opening the workspace loads it while the
    // project registers and parses.
    GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
    db.setBootClassPath({});
    ASSERT_TRUE(db.waitForBootstrap(60000));
    prompts.files = {workspaceFile};
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_OPEN_PROJECT)); // File > Open Workspace
    AdmProject* project = frame->activeProject();
    ASSERT_TRUE(project);
    ExpandWholeProjectTree(*frame->projectManager()->tree());
    AdmFile* file = project->findSourceFile(page);
    ASSERT_TRUE(file);
    ASSERT_NO_FATAL_FAILURE(letTheLoadSettle(*project));

    EXPECT_EQ(pictureOf(*file).toStdString(), "java") << errorsOf(*file).toStdString();
    EXPECT_EQ(errorsOf(*file).toStdString(), "");
}

// A class renamed from its own file: the file that uses it, not open, gets the new name written
// into it and is shown without the warning picture, as its check when opened finds nothing.
TEST_F(TreeMarksOfClosedFilesTest, AClosedUserOfARenamedClassShowsNoWarning)
{
    const std::map<QString, QByteArray> sources = {
        {QStringLiteral("shop/Product.java"), kShopProduct},
        {QStringLiteral("shop/Main.java"), "package shop;\n"
                                           "\n"
                                           "public class Main {\n"
                                           "    public static void main(String[] args) {\n"
                                           "        Product pen = new Product(\"pen\", 3);\n"
                                           "        System.out.println(pen.getName() + pen.getPrice());\n"
                                           "    }\n"
                                           "}\n"},
    };
    const QString folder = work.filePath(QStringLiteral("P"));
    ASSERT_TRUE(openJavaProjectInFrame(*frame, prompts, folder, sources));
    AdmProject* project = frame->activeProject();
    ASSERT_TRUE(project);
    ExpandWholeProjectTree(*frame->projectManager()->tree());
    ASSERT_NO_FATAL_FAILURE(letTheLoadSettle(*project));
    const QString main = folder + QStringLiteral("/src/shop/Main.java");
    AdmFile* mainFile = project->findSourceFile(main);
    ASSERT_TRUE(mainFile);
    ASSERT_EQ(pictureOf(*mainFile).toStdString(), "java") << errorsOf(*mainFile).toStdString();

    // Refactor > Rename on Product in its own file, the new name typed, the preview applied.
    const QString product = folder + QStringLiteral("/src/shop/Product.java");
    ActivateOrOpenDocument(*frame, product, false, false);
    auto* view = dynamic_cast<CJavaEditorView*>(FindOpenDocumentView(*frame, product));
    ASSERT_TRUE(view);
    view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 2, 14));
    ASSERT_TRUE(waitForSymbolAtCaret(view));
    prompts.onDialog = renameAnswer(QStringLiteral("Item"));
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_RENAME));
    ASSERT_TRUE(frame->refactorPreview()->operation());
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
    ASSERT_TRUE(readFile(main).contains("Item pen = new Item(")) << readFile(main).toStdString();
    ASSERT_EQ(FindOpenDocumentView(*frame, main), nullptr);
    ASSERT_NO_FATAL_FAILURE(letTheLoadSettle(*project));

    mainFile = project->findSourceFile(main);
    ASSERT_TRUE(mainFile);
    EXPECT_EQ(pictureOf(*mainFile).toStdString(), "java") << errorsOf(*mainFile).toStdString();
    EXPECT_EQ(errorsOf(*mainFile).toStdString(), "");
}
