// The workspace's build queue and how the end of each kind of process moves it on,
// with a recording launcher whose processes end when the test says so.
#include "BuildTestSupport.h"

namespace {

// Drives the workspace's build queue with no real process: FakeLauncher records each command and
// reports it as started, and a test calls end() to play the end of a process. That goes through
// notifyFinished to the handler set in SetUp, which calls the workspace's onProcessEnded, and the
// queue may then start the next task before end() returns. QueueHost puts the fake launcher into
// the roles and lists the projects handed over for compiling. Comparing that list with the
// launcher's started list shows which tasks were tried without starting anything.
class FakeLauncher : public AdmProcessLauncher {
public:
    bool runCommand(Kind kind, const QString& commandLine, const QString&) override
    {
        // Keeps the kind's number and the command's first word: "/jdk/bin/java" -cp x, run as kind
        // 1, becomes 1 "/jdk/bin/java".
        started.append(QStringLiteral("%1 %2").arg(int(kind)).arg(commandLine.section(QLatin1Char(' '), 0, 0)));
        running[kind] = true;
        return true;
    }
    void appendOutput(Kind kind, const QString& text, int) override { texts[kind] += text; }
    void clearOutput(Kind kind) override { texts[kind].clear(); }
    bool isRunning(Kind kind) const override { return running.value(kind); }
    void end(Kind kind, bool errorOutput)
    {
        // Cleared before the notice, because the handler may start another process of the same
        // kind at once; clearing afterwards would wipe out that new process's flag.
        running[kind] = false;
        notifyFinished(kind, errorOutput);
    }

    QStringList started;
    QMap<int, QString> texts;
    QMap<int, bool> running;
};

class QueueHost : public RecordingRoles {
public:
    QueueHost()
    {
        auto jdk = std::make_unique<AdmCompiler>();
        jdk->setHomePath(kJdkHome);
        // This default profile serves the projects, which add() creates without a compiler of
        // their own.
        jdkProfiles().setDefaultProfile(jdkProfiles().append(std::move(jdk)));
        m_roles.launcher = &launcher;
    }
    void setCompilingProject(AdmProject* project) override { compiled.append(project->getName()); }
    FakeLauncher launcher;
    QStringList compiled;
};

class BuildQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.setWorkspacePath(tmp.path() + QStringLiteral("/ws.cws"));
        host.launcher.setFinishedHandler([this](AdmProcessLauncher::Kind kind, bool err) { ws.onProcessEnded(kind, err); });
    }
    // A project that compiles (one source folder) or starts nothing (none).
    AdmProject* add(const QString& name, bool withSources)
    {
        const QString folder = tmp.path() + QLatin1Char('/') + name;
        auto p = makeProject(folder, name, withSources ? QStringList{QStringLiteral("src")} : QStringList{}, nullptr, host.roles());
        AdmProject* raw = p.get();
        ws.addProject(std::move(p), true);
        return raw;
    }
    QString buildText() { return host.launcher.texts.value(AdmProcessLauncher::Build); }

    QTemporaryDir tmp;
    SettingsSandbox settings;
    QueueHost host;
    // Declared after host, whose constructor has therefore set the launcher by the time roles() is
    // passed on.
    AdmWorkspace ws{host.roles()};
};

TEST_F(BuildQueueTest, AnEmptyQueueIsDoneAndCancelsSilently)
{
    EXPECT_TRUE(ws.runNextBuildTask());
    EXPECT_EQ(ws.peekBuildTask(), 0);
    // With tasks waiting, a cancelled queue writes "User request terminated." to the build pane;
    // with none it has to stay quiet.
    ws.cancelBuildQueue();
    EXPECT_TRUE(buildText().isEmpty());
}

TEST_F(BuildQueueTest, TasksThatStartNothingAreFollowedAtOnce)
{
    AdmProject* a = add(QStringLiteral("A"), false);
    AdmProject* b = add(QStringLiteral("B"), false);
    AdmProject* c = add(QStringLiteral("C"), true);
    AdmProject* d = add(QStringLiteral("D"), true);
    for (AdmProject* p : {a, b, c, d})
        ws.queueBuildTask(WorkspaceTask::CompileProject, p);
    // One call goes through three tasks: A and B have no source folder and start nothing, C starts
    // and stops the advance, and D keeps waiting. The result speaks for A alone, hence false.
    EXPECT_FALSE(ws.runNextBuildTask()); // the first task started nothing
    EXPECT_EQ(host.compiled, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(host.launcher.started.size(), 1);
    EXPECT_EQ(ws.peekBuildTask(), int(WorkspaceTask::CompileProject));

    host.launcher.end(AdmProcessLauncher::Build, false); // C ended cleanly: D follows
    EXPECT_EQ(host.compiled, (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(ws.peekBuildTask(), 0);
}

TEST_F(BuildQueueTest, ABuildWithErrorOutputDropsTheWaitingRun)
{
    AdmProject* p = add(QStringLiteral("P"), true);
    ws.queueBuildTask(WorkspaceTask::CompileProject, p);
    ws.queueBuildTask(WorkspaceTask::RunProfile, p->getDefaultRunProfile());
    EXPECT_TRUE(ws.runNextBuildTask());
    EXPECT_EQ(ws.peekBuildTask(), int(WorkspaceTask::RunProfile));
    host.launcher.end(AdmProcessLauncher::Build, true);
    EXPECT_EQ(ws.peekBuildTask(), 0);
    EXPECT_TRUE(buildText().endsWith(QStringLiteral("User request terminated.\r\n")));
    EXPECT_EQ(host.launcher.started.size(), 1); // the run never started
}

TEST_F(BuildQueueTest, EachKindOfProcessEndMovesTheQueueItsOwnWay)
{
    struct Case {
        const char* name;
        AdmProcessLauncher::Kind ended;
        WorkspaceTask::Kind first;
        bool runsNext;
    };
    const Case cases[] = {
        {"a clean build runs the next task", AdmProcessLauncher::Build, WorkspaceTask::CompileProject, true},
        {"the end of Ant leaves the queue alone", AdmProcessLauncher::Ant, WorkspaceTask::CompileProject, false},
        {"the end of the server runs the next task", AdmProcessLauncher::Server, WorkspaceTask::CompileProject, true},
        {"the end of a run starts a queued run", AdmProcessLauncher::Run, WorkspaceTask::RunProfile, true},
        {"the end of a run starts a queued debug run", AdmProcessLauncher::Run, WorkspaceTask::DebugProfile, true},
        {"the end of a run leaves a queued compile", AdmProcessLauncher::Run, WorkspaceTask::CompileProject, false},
    };
    AdmProject* p = add(QStringLiteral("P"), true);
    p->getDefaultRunProfile()->setMainClass(QStringLiteral("M"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.launcher.started.clear();
        if (c.first == WorkspaceTask::CompileProject)
            ws.queueBuildTask(c.first, p);
        else
            ws.queueBuildTask(c.first, p->getDefaultRunProfile());
        // No process was started for this row; end() only clears the flag and sends the notice.
        // Nothing else advances the queue, so whatever starts does so because of this kind of end.
        host.launcher.end(c.ended, false);
        EXPECT_EQ(ws.peekBuildTask(), c.runsNext ? 0 : int(c.first));
        EXPECT_EQ(host.launcher.started.size(), c.runsNext ? 1 : 0);
        if (c.runsNext && c.first != WorkspaceTask::CompileProject)
            EXPECT_EQ(host.launcher.started.value(0), QStringLiteral("1 \"%1/bin/java\"").arg(kJdkHome));
        // Rows that leave their task waiting would otherwise pass it on to the next row.
        ws.cancelBuildQueue();
    }
}

TEST_F(BuildQueueTest, RemovingAProjectDropsItsQueuedWork)
{
    AdmProject* a = add(QStringLiteral("A"), true);
    AdmProject* b = add(QStringLiteral("B"), true);
    ws.queueBuildTask(WorkspaceTask::CompileProject, a);
    ws.queueBuildTask(WorkspaceTask::RunProfile, a->getDefaultRunProfile());
    ws.queueBuildTask(WorkspaceTask::CompileProject, b);
    // The run task refers to a's run profile, not to the project, so the clearing has to find both
    // kinds; left behind, they would refer to a project no longer in the workspace.
    ws.removeProject(a);
    EXPECT_EQ(ws.buildTaskCount(), 1);
    EXPECT_TRUE(ws.runNextBuildTask());
    EXPECT_EQ(host.compiled, QStringList{"B"});
}

TEST_F(BuildQueueTest, OutdatedClassesWithoutThePromptRebuildAndQueueTheRun)
{
    CGlobalSetting::getInstance()->promptForBuild = false;
    AdmProject* p = add(QStringLiteral("P"), true);
    writeText(tmp.path() + QStringLiteral("/P/src/M.java"), "public class M {}\n");
    scanSources(*p);
    // False because the run itself has not started: a compile has, and the run waits behind it.
    // The argument true makes it a debug run, as the queued kind shows.
    EXPECT_FALSE(p->getDefaultRunProfile()->run(true));
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_EQ(host.compiled, QStringList{"P"});
    EXPECT_EQ(ws.peekBuildTask(), int(WorkspaceTask::DebugProfile));

    // With the class file up to date the run starts at once, without any question.
    host.launcher.end(AdmProcessLauncher::Build, false);
    EXPECT_EQ(host.launcher.started.size(), 2);
    host.launcher.started.clear();
    // The text is no valid class file, so the check for outdated classes cannot depend on readable
    // bytecode.
    writeText(tmp.path() + QStringLiteral("/P/output/classes/M.class"), "x");
    EXPECT_TRUE(p->getDefaultRunProfile()->run(false));
    EXPECT_EQ(host.launcher.started.size(), 1);
    EXPECT_TRUE(host.questions.isEmpty());
}

} // namespace
