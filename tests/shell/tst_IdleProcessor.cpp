// An idle main window uses no processor: nothing runs on every pass of the event loop. The
// window is shown offscreen, so that a layout or repaint requested on each pass would cost as
// it does on a screen.

#include "OffscreenApp.h"
#include "ShellTestSupport.h"
#include "support/SanitizerSlowdown.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/ShellIds.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "project/AdmProject.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

// Work on every pass of the loop takes a whole processor; the program's own timers, a few
// short steps a second, take a small share (larger by the sanitizers' slowdown).
constexpr double kIdleLimit = 0.02 * kSanitizerSlowdown;

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs the event loop as the program does (it blocks when nothing is to do) for the time
// given; the share of one processor the whole process used meanwhile.
double processorShareWhileIdle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    const double before = processSeconds();
    loop.exec();
    return (processSeconds() - before) / (milliseconds / 1000.0);
}

class IdleProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The built program's folder: it holds the start page.
        frame = startOffscreen(app, QStringLiteral(QUENDRAIL_BIN_DIR));
        ASSERT_NE(frame, nullptr);
        frame->resize(1024, 768);
        frame->show();
    }
    void TearDown() override { endOffscreen(app); }

    // Lets start-up work end (first paints, the start page, parses and checks that run once;
    // much slower on a loaded machine and in the sanitizer builds), then measures quiet windows
    // until one is quiet: work on every pass of the loop, or a timer that works whenever it
    // fires, never gives one. A window is longer than the main timer's period, so each one
    // holds at least one of its steps.
    double idleShare()
    {
        // The class library's index loads on a worker after start-up, yielding to the window
        // between steps: on a loaded machine it can still be loading when the loop looks quiet.
        EXPECT_TRUE(QTest::qWaitFor([] { return !getGlobalSymbolsDatabase().isBootstrapLoading(); }, kBootstrapWaitMs));
        for (int second = 0; second < 20 * kSanitizerSlowdown && processorShareWhileIdle(1000) >= kIdleLimit; ++second) {
        }
        double share = 1;
        for (int window = 0; window < 4 && share >= kIdleLimit; ++window) {
            share = processorShareWhileIdle(kWindowMs);
            std::printf("idle processor share: %.2f%%\n", share * 100);
        }
        return share;
    }
    static constexpr int kBootstrapWaitMs = 60000 * kSanitizerSlowdown;
    static constexpr int kWindowMs = ShellIds::MainTimerPeriodMs + 1000;

    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir work;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
};

TEST_F(IdleProcessorTest, StartPageOnly)
{
    ASSERT_FALSE(frame->documentList().isEmpty()) << "the start page shows";
    EXPECT_LT(idleShare(), kIdleLimit);
}

TEST_F(IdleProcessorTest, OneClassProjectWithItsJavaFileOpen)
{
    addDefaultJdkProfile(kJdkHome);
    const QString workspace = writeOneProjectWorkspace(work.path(), QStringLiteral("P"));
    ASSERT_FALSE(workspace.isEmpty());
    const QString java = work.path() + QStringLiteral("/P/src/demo/Main.java");
    writeFile(java, "package demo;\n\npublic class Main {\n    public static void main(String[] args) {\n"
                    "        System.out.println(args.length);\n    }\n}\n");
    ASSERT_TRUE(frame->openWorkspaceOrProject(workspace));
    AdmProject* project = frame->activeProject();
    ASSERT_NE(project, nullptr);
    project->waitForBackgroundParsing();
    ASSERT_TRUE(QTest::qWaitFor([&] { return project->parseDoneEvent().isSet(); }, 60000));
    ASSERT_NE(app.OpenDocumentFile(java), nullptr);
    // The editor's first check of the file runs after its typing pause and re-check interval.
    QTest::qWait(4000);
    EXPECT_LT(idleShare(), kIdleLimit);
}

} // namespace
