// Run with the profile's main class left "<default>" in a project with two main classes, run
// for real by the JDK: the active editor's class when it declares main, else the class the
// user chooses, which the profile then keeps; the run pane's first line names the class.

#include "JavaProjectInFrame.h"
#include "OffscreenApp.h"
#include "ShellTestSupport.h"

#include "project/AdmProcessLauncher.h"
#include "project/AdmRunProfile.h"
#include "project/AdmWorkspace.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputs.h"
#include "rundebug/ui/PanRun.h"
#include "shell/CTarnGuiApp.h"
#include "shell/DlgBGParsingProgress.h"

#include <QInputDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char* const kMain =
    "package shop;\n"
    "public class Main {\n"
    "    public static void main(String[] args) { System.out.println(\"ran shop.Main\"); }\n"
    "}\n";
const char* const kReport =
    "package shop.tools;\n"
    "public class Report {\n"
    "    public static void main(String[] args) { System.out.println(\"ran shop.tools.Report\"); }\n"
    "}\n";
const char* const kStock = "package shop;\nclass Stock {\n}\n";

class DefaultRunClassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = startOffscreen(app, programDir.path());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(openJavaProjectInFrame(*frame, prompts, work.path(),
                                           { { "shop/Main.java", kMain }, { "shop/tools/Report.java", kReport },
                                             { "shop/Stock.java", kStock } }));
        project = frame->activeProject();
        ASSERT_NE(project, nullptr);
        project->setOutputRoot(work.path() + "/output"); // where the build puts the classes
        if (!project->getDefaultRunProfile())
            project->createDefaultRunProfile();
        ASSERT_NE(project->getDefaultRunProfile(), nullptr);
        ASSERT_TRUE(project->getDefaultRunProfile()->getMainClass().isEmpty()) << "the built-in profile names no class";
        // The parse progress runs as for a user; the class list answers with chosenClass.
        prompts.onDialog = [this](QDialog* dialog) {
            if (qobject_cast<DlgBGParsingProgress*>(dialog))
                return dialog->exec();
            auto* choice = qobject_cast<QInputDialog*>(dialog);
            if (!choice)
                return int(QDialog::Rejected);
            offered.append(choice->comboBoxItems().join(','));
            if (chosenClass.isEmpty())
                return int(QDialog::Rejected);
            choice->setTextValue(chosenClass);
            choice->accept();
            return choice->result();
        };
    }
    void TearDown() override { endOffscreen(app); }

    QString runPaneText() const { return frame->outputsPane()->runPane()->edit()->toPlainText(); }
    // Run (the toolbar's command), the rebuild question answered with Rebuild; the run pane's
    // text once the program ended, empty when nothing ran.
    QString run()
    {
        frame->processLauncher()->clearOutput(AdmProcessLauncher::Run);
        if (!frame->routeCommand(16092))
            return QString();
        (void)QTest::qWaitFor([&] { return runPaneText().contains("Run Process Completed"); }, 120000);
        if (!runPaneText().contains("Run Process Completed")) {
            QStringList asked;
            for (const auto& r : prompts.asked)
                asked << r.text;
            ADD_FAILURE() << "build: " << frame->outputsPane()->buildPane()->edit()->toPlainText().toStdString()
                          << " asked: " << asked.join('|').toStdString();
        }
        return runPaneText();
    }

    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
    AdmProject* project = nullptr;
    QString chosenClass;
    QStringList offered;
};

} // namespace

TEST_F(DefaultRunClassTest, TheActiveEditorsClassRunsWhenItDeclaresMain)
{
    for (const char* source : { "shop/Main.java", "shop/tools/Report.java" }) {
        SCOPED_TRACE(source);
        ASSERT_NE(app.OpenDocumentFile(work.path() + "/src/" + source), nullptr);
        const QString expected = QString::fromLatin1(source).chopped(5).replace('/', '.');
        const QString text = run();
        EXPECT_TRUE(text.startsWith(">Start Running P (" + expected + ")")) << text.toStdString();
        EXPECT_TRUE(text.contains("ran " + expected + "\n")) << text.toStdString();
        EXPECT_TRUE(offered.isEmpty()) << "nothing asked";
        EXPECT_TRUE(project->getDefaultRunProfile()->getMainClass().isEmpty()) << "nothing kept";
    }
}

TEST_F(DefaultRunClassTest, WithoutAnEditorOfAMainClassTheUserChoosesAndTheProfileKeepsTheChoice)
{
    // A class without main in front: Run asks.
    ASSERT_NE(app.OpenDocumentFile(work.path() + "/src/shop/Stock.java"), nullptr);
    chosenClass.clear(); // cancelled: nothing runs
    frame->processLauncher()->clearOutput(AdmProcessLauncher::Run);
    ASSERT_TRUE(frame->routeCommand(16092));
    // The question comes once the rebuild that the run waits for is done.
    (void)QTest::qWaitFor([&] { return !offered.isEmpty(); }, 120000);
    EXPECT_EQ(offered, QStringList{ "shop.Main,shop.tools.Report" });
    EXPECT_FALSE(runPaneText().contains("ran ")) << runPaneText().toStdString();

    chosenClass = "shop.tools.Report";
    offered.clear();
    QString text = run();
    EXPECT_EQ(offered.size(), 1);
    EXPECT_TRUE(text.startsWith(">Start Running P (shop.tools.Report)")) << text.toStdString();
    EXPECT_TRUE(text.contains("ran shop.tools.Report\n")) << text.toStdString();
    EXPECT_EQ(project->getDefaultRunProfile()->getMainClass(), "shop.tools.Report");

    // From now on the profile names its class: Main's editor in front runs Report, unasked.
    offered.clear();
    ASSERT_NE(app.OpenDocumentFile(work.path() + "/src/shop/Main.java"), nullptr);
    text = run();
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_TRUE(text.contains("ran shop.tools.Report\n")) << text.toStdString();
}

TEST_F(DefaultRunClassTest, WithNoDocumentOpenRunAsks)
{
    chosenClass = "shop.Main";
    const QString text = run();
    EXPECT_EQ(offered, QStringList{ "shop.Main,shop.tools.Report" });
    EXPECT_TRUE(text.contains("ran shop.Main\n")) << text.toStdString();
}

TEST_F(DefaultRunClassTest, TheChosenClassIsInTheProjectFileAndStillRunsAfterTheWorkspaceOpensAgain)
{
    ASSERT_NE(app.OpenDocumentFile(work.path() + "/src/shop/Stock.java"), nullptr);
    chosenClass = "shop.tools.Report";
    QString text = run();
    EXPECT_EQ(offered.size(), 1);
    EXPECT_TRUE(text.contains("ran shop.tools.Report\n")) << text.toStdString();
    const QByteArray projectFile = readFile(work.path() + "/P.cpj");
    EXPECT_TRUE(projectFile.contains("mainclass=\"shop.tools.Report\"")) << projectFile.toStdString();

    // The workspace closed and opened again: the project is read back from its file.
    prompts.answers = { PromptService::IDNO }; // the untitled workspace is not kept
    ASSERT_TRUE(frame->CloseWorkspace());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame->openWorkspaceOrProject(work.path() + "/P.cpj"));
    project = frame->activeProject();
    ASSERT_NE(project, nullptr);
    ASSERT_NE(project->getDefaultRunProfile(), nullptr);
    EXPECT_EQ(project->getDefaultRunProfile()->getMainClass(), "shop.tools.Report");

    // Run with the class without main in front again: the kept class runs, nothing asked.
    if (!frame->FindOpenDocument(work.path() + "/src/shop/Stock.java"))
        ASSERT_NE(app.OpenDocumentFile(work.path() + "/src/shop/Stock.java"), nullptr);
    offered.clear();
    chosenClass.clear();
    text = run();
    EXPECT_TRUE(offered.isEmpty()) << offered.join('|').toStdString();
    EXPECT_TRUE(text.startsWith(">Start Running P (shop.tools.Report)")) << text.toStdString();
    EXPECT_TRUE(text.contains("ran shop.tools.Report\n")) << text.toStdString();
}
