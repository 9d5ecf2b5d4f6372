// The wait for a project's background parse: the progress dialog over a real parse of
// java.util sources, the release progress window and the main frame's thread list.

#include "ShellTestSupport.h"
#include "project/JavaSourcesProject.h"

#include "platform/ThreadPriority.h"
#include "platform/WaitWithMessagePump.h"
#include "project/ProjectRoles.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/CGlobalSetting.h"
#include "shell/CMainFrame.h"
#include "shell/DlgBGParsingProgress.h"
#include "shell/kit/DlgProgressBar.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

using namespace javasources;

namespace {

// Projects with real package managers.
class ModelHost : public CodeModelFactory {
public:
    ModelHost() { m_roles.codeModel = this; }
    std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject& project) override
    {
        return createCodeModelPackageManager(project);
    }
    const ProjectRoles& roles() const { return m_roles; }

private:
    ProjectRoles m_roles;
};

// What the dialog showed while it ran, sampled every few milliseconds.
struct Samples {
    QStringList texts;
    bool sawNormalPriority = false;
};

class BGParsingProgressThreadTest : public ::testing::Test, protected SourceProjectCopy {
protected:
    void open(const QString& subfolder)
    {
        projectRoles = host.roles();
        ASSERT_GT(openCopy(subfolder), 10) << "the JDK's lib/src.zip could not be extracted";
        project->countProjectFiles(); // as the wait does before it shows the dialog
    }
    void TearDown() override { project.reset(); }

    // Runs the dialog modally; every 5 ms the sampler looks at it (and may act on it).
    int run(DlgBGParsingProgress& dialog, Samples& samples, const std::function<void(DlgBGParsingProgress&)>& act = {})
    {
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            const QString text = dialog.statusText()->text();
            if (!text.isEmpty() && (samples.texts.isEmpty() || samples.texts.last() != text))
                samples.texts.append(text);
            if (project->parseWorkerPriority() == ThreadPriority::Normal)
                samples.sawNormalPriority = true;
            if (act)
                act(dialog);
        });
        sampler.start(5);
        return dialog.exec();
    }

    // Every text reads "Parsed n of m files" with n never above m, m being the file total.
    void expectCountsWithinTotal(const QStringList& texts)
    {
        static const QRegularExpression pattern(QStringLiteral("^Parsed (\\d+) of (\\d+) files$"));
        for (const QString& text : texts) {
            const QRegularExpressionMatch m = pattern.match(text);
            ASSERT_TRUE(m.hasMatch()) << text.toStdString();
            EXPECT_LE(m.captured(1).toInt(), m.captured(2).toInt()) << text.toStdString();
            EXPECT_EQ(m.captured(2).toInt(), project->getFileTotal());
        }
    }

    ModelHost host;
};

TEST_F(BGParsingProgressThreadTest, ShowsTheCaptionControlsAndEmptyStatusAtFirst)
{
    DlgBGParsingProgress dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("347"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Waiting for all source files to be parsed..."));
    EXPECT_EQ(dialog.statusText()->objectName(), QStringLiteral("16921"));
    EXPECT_EQ(dialog.cancelButton()->objectName(), QStringLiteral("2"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(dialog.startCount, 1);
}

// The parse ends while the dialog is up (running or already done when it opens): it closes
// itself with OK, after at least one second.
class BGParsingProgressEndThreadTest : public BGParsingProgressThreadTest,
                                       public ::testing::WithParamInterface<bool> {
};

TEST_P(BGParsingProgressEndThreadTest, ClosesWithOkAfterTheParseAndAtLeastOneSecond)
{
    const bool parsedBefore = GetParam();
    open(QStringLiteral("function"));
    ASSERT_TRUE(parseChildFilesInSeparateThread(project.get(), false));
    if (parsedBefore) {
        ASSERT_TRUE(WaitWithMessagePump(project->parseDoneEvent(), 600000));
    }

    DlgBGParsingProgress dialog;
    dialog.project = project.get();
    dialog.startCount = 0;
    Samples samples;
    QElapsedTimer shown;
    shown.start();
    EXPECT_EQ(run(dialog, samples), QDialog::Accepted);
    EXPECT_GE(shown.elapsed(), 1000);
    EXPECT_TRUE(project->parseDoneEvent().isSet());
    EXPECT_FALSE(samples.texts.isEmpty());
    expectCountsWithinTotal(samples.texts);
    EXPECT_EQ(project->parseWorkerPriority(), ThreadPriority::BelowNormal);
    ASSERT_TRUE(waitIdle(project->parseWorker()));
}

INSTANTIATE_TEST_SUITE_P(ParseState, BGParsingProgressEndThreadTest, ::testing::Values(false, true));

TEST_F(BGParsingProgressThreadTest, StartCountAboveTheParsedFilesIsCappedAtTheTotal)
{
    open(QStringLiteral("function"));
    ASSERT_TRUE(parseChildFilesInSeparateThread(project.get(), false));
    DlgBGParsingProgress dialog;
    dialog.project = project.get();
    dialog.startCount = copied + 50; // more than there are files
    Samples samples;
    EXPECT_EQ(run(dialog, samples), QDialog::Accepted);
    expectCountsWithinTotal(samples.texts);
    ASSERT_FALSE(samples.texts.isEmpty());
    EXPECT_EQ(samples.texts.last(), QStringLiteral("Parsed %1 of %1 files").arg(project->getFileTotal()));
    ASSERT_TRUE(waitIdle(project->parseWorker()));
}

TEST_F(BGParsingProgressThreadTest, CancelWhileParsingRejectsAndLowersTheWorkerAgain)
{
    open(QString());
    ASSERT_TRUE(parseChildFilesInSeparateThread(project.get(), false));
    DlgBGParsingProgress dialog;
    dialog.project = project.get();
    dialog.startCount = 0;
    Samples samples;
    bool clicked = false;
    const int result = run(dialog, samples, [&](DlgBGParsingProgress& d) {
        // Cancel once the dialog has shown a count and raised the worker.
        if (!clicked && !samples.texts.isEmpty() && samples.sawNormalPriority) {
            clicked = true;
            d.cancelButton()->click();
        }
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(samples.sawNormalPriority);
    EXPECT_EQ(project->parseWorkerPriority(), ThreadPriority::BelowNormal);
    expectCountsWithinTotal(samples.texts);
    // The parse itself goes on to its end.
    EXPECT_TRUE(WaitWithMessagePump(project->parseDoneEvent(), 600000));
    ASSERT_TRUE(waitIdle(project->parseWorker()));
}

TEST(DlgProgressBarTest, HasItsTextAndBarFromOneToHundred)
{
    DlgProgressBar dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("36021"));
    auto* text = dialog.findChild<QLabel*>(QStringLiteral("36022"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Shutting down Quendrail IDE for Java..."));
    dialog.SetText(QStringLiteral("Closing Project..."));
    EXPECT_EQ(text->text(), QStringLiteral("Closing Project..."));
    QProgressBar* bar = dialog.findChild<QProgressBar*>(QStringLiteral("36023"));
    ASSERT_EQ(bar, dialog.progressBar());
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 100);
    dialog.SetPos(45);
    EXPECT_EQ(bar->value(), 45);
}

// Through the main frame: the wait shows the dialog when the parse takes longer than 200 ms,
// the release shows its progress window and waits only for the project's own threads.
class MainFrameParseThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CGlobalSetting::getInstance()->hideAllPanes = false;
        frame = std::make_unique<CMainFrame>();
        frame->setLayoutFilePath(home.perUserFolder() + QStringLiteral("/layout_3.0.1.xml"));
        ASSERT_TRUE(frame->OnCreate());
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QStringLiteral("/src");
        ASSERT_GT(copySources(root), 200);
    }
    void TearDown() override { frame.reset(); }

    ScratchHome home;
    ScriptedPrompts prompts;
    std::unique_ptr<CMainFrame> frame;
    QTemporaryDir tmp;
    QString root;
};

TEST_F(MainFrameParseThreadTest, WaitShowsTheProgressDialogUntilTheParseIsDone)
{
    std::unique_ptr<AdmProject> project = openSourceProject(root, frame->roles());
    project->quietRelease = true;
    ASSERT_NE(dynamic_cast<AdmPackageManagerBinding*>(project->packageManager()), nullptr);
    prompts.onDialog = [](QDialog* dialog) { return dialog->exec(); };
    EXPECT_TRUE(project->waitForBackgroundParsing());
    EXPECT_EQ(prompts.dialogs, QStringList{QStringLiteral("347")});
    EXPECT_TRUE(project->parseDoneEvent().isSet());
    ASSERT_TRUE(waitIdle(project->parseWorker()));
    for (AdmFile* f : javaFiles(*project))
        ASSERT_TRUE(hasModel(*f)) << f->getPath().toStdString();
}

TEST_F(MainFrameParseThreadTest, ReleaseStopsOnlyTheProjectsOwnThreads)
{
    std::unique_ptr<AdmProject> mine = openSourceProject(root, frame->roles());
    std::unique_ptr<AdmProject> other = openSourceProject(root, frame->roles());
    QStringList asked;
    frame->RegisterWinThread(1, mine.get(), [&] {
        asked << QStringLiteral("1");
        frame->UnregisterWinThread(1); // it ends when asked
    });
    frame->RegisterWinThread(2, other.get(), [&] { asked << QStringLiteral("2"); });
    frame->RegisterWinThread(3, mine.get(), [&] {
        asked << QStringLiteral("3");
        frame->UnregisterWinThread(3);
    });
    EXPECT_EQ(frame->roles().buildRun->countProgramThreads(mine.get()), 2);

    mine->quietRelease = false;
    QElapsedTimer elapsed;
    elapsed.start();
    mine->releaseProject();
    // The wait ran its 11 steps (the threads only end when asked), then asked them.
    EXPECT_GE(elapsed.elapsed(), 11 * 200);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(frame->roles().buildRun->countProgramThreads(mine.get()), 0);
    EXPECT_EQ(frame->roles().buildRun->countProgramThreads(other.get()), 1);
    EXPECT_EQ(frame->findChild<DlgProgressBar*>(), nullptr); // the window is gone again
    frame->UnregisterWinThread(2);
    other->quietRelease = true;
}

} // namespace
