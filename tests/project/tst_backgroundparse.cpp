// A project's background parse and outline workers over real java.util sources: complete
// parse, restart, pause and resume, the outline target, the wait for a complete parse and
// the release of the project's threads.

#include "JavaSourcesProject.h"
#include "ProjectTestSupport.h"

#include "codemodel/PackageManager.h"
#include "foundation/RestartableWorker.h"
#include "platform/WaitWithMessagePump.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/ParserThreadsPause.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>

using namespace javasources;

namespace {

// A host that gives projects real package managers and records what the workers report.
class WorkerHost : public ModelHost {
public:
    void postFileErrorState(AdmTreeItem item, bool) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        postedItems.push_back(item);
    }
    void sendOutlineRefresh(bool javaScriptView) override
    {
        if (javaScriptView)
            ++javaScriptRefreshes;
        else
            ++classViewRefreshes;
    }
    bool showParseProgress(AdmProject& project, int startCount) override
    {
        progressStarts.push_back(startCount);
        return ParseProgress::showParseProgress(project, startCount);
    }
    void beginReleaseProgress(const QString& text) override { releaseTexts.append(text); }
    void setReleaseProgress(int percent) override { releaseSteps.push_back(percent); }
    void endReleaseProgress() override { ++releaseEnds; }
    int countProgramThreads(const AdmProject* owner) override
    {
        threadQueries.insert(owner);
        return runningThreads;
    }
    void stopProgramThreads(const AdmProject* owner) override { stoppedOwners.push_back(owner); }

    std::vector<AdmTreeItem> posted()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return postedItems;
    }

    std::mutex mutex;
    std::vector<AdmTreeItem> postedItems;
    std::atomic<int> classViewRefreshes{0};
    std::atomic<int> javaScriptRefreshes{0};
    std::vector<int> progressStarts;
    QStringList releaseTexts;
    std::vector<int> releaseSteps;
    int releaseEnds = 0;
    std::set<const AdmProject*> threadQueries;
    std::vector<const AdmProject*> stoppedOwners;
    int runningThreads = 0;
};

class BackgroundParseThreadTest : public ::testing::Test, protected SourceProjectCopy {
protected:
    void SetUp() override
    {
        projectRoles = host.roles();
        ASSERT_GT(openCopy(), 200) << "the JDK's lib/src.zip could not be extracted";
    }
    void TearDown() override { project.reset(); }

    // Parses the whole project and waits for the end of the job.
    void parseCompletely(bool errorCheck = false) { javasources::parseCompletely(*project, errorCheck); }

    int filesWithoutModel()
    {
        int missing = 0;
        for (AdmFile* f : javaFiles(*project))
            if (!hasModel(*f))
                ++missing;
        return missing;
    }

    WorkerHost host;
};

TEST_F(BackgroundParseThreadTest, ParsesEveryFileAndSignalsTheEnd)
{
    const std::vector<AdmFile*> files = javaFiles(*project);
    ASSERT_EQ(int(files.size()), copied);
    // Tree items make the workers post the files' error states.
    AdmTreeItem item = 1;
    for (AdmFile* f : files)
        f->setTreeItem(item++);

    parseCompletely(true);

    EXPECT_EQ(filesWithoutModel(), 0);
    EXPECT_EQ(project->getFileTotal(), copied);
    EXPECT_EQ(project->getParsedCount(), copied);
    EXPECT_TRUE(project->parseWorker()->isCompleted());
    // Each file posted once after its parse and once more by the error-mark refresh.
    const std::vector<AdmTreeItem> posted = host.posted();
    EXPECT_EQ(posted.size(), 2 * files.size());
    EXPECT_EQ(std::set<AdmTreeItem>(posted.begin(), posted.end()).size(), files.size());
    // The classes are in the project's package manager.
    auto* binding = dynamic_cast<AdmPackageManagerBinding*>(project->packageManager());
    ASSERT_NE(binding, nullptr);
    EXPECT_TRUE(binding->codeModel().findClassByName(QStringLiteral("java.util.ArrayList")));
    EXPECT_TRUE(binding->codeModel().findClassByName(QStringLiteral("java.util.concurrent.ConcurrentHashMap")));

    // A second run parses nothing (every file is up to date) and refreshes no marks, the
    // error-check request having been taken.
    parseCompletely(false);
    EXPECT_EQ(project->getParsedCount(), 0);
    EXPECT_EQ(host.posted().size(), posted.size());
}

TEST_F(BackgroundParseThreadTest, TwoStartsInARowRestartTheCountFromZero)
{
    ASSERT_TRUE(parseChildFilesInSeparateThread(project.get(), false));
    ASSERT_TRUE(parseChildFilesInSeparateThread(project.get(), false));
    EXPECT_EQ(project->getParsedCount(), 0);
    EXPECT_FALSE(project->parseDoneEvent().isSet());
    ASSERT_TRUE(WaitWithMessagePump(project->parseDoneEvent(), 600000));
    ASSERT_TRUE(waitIdle(project->parseWorker()));
    EXPECT_EQ(filesWithoutModel(), 0);
    EXPECT_LE(project->getParsedCount(), copied);

    // Files changed on disk are the only ones parsed by the next run.
    const std::vector<AdmFile*> files = javaFiles(*project);
    const QDateTime later = QDateTime::currentDateTime().addSecs(30);
    std::set<AdmFile*> touched{files[3], files[50], files[100]};
    for (AdmFile* f : touched) {
        QFile file(f->getPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
        EXPECT_TRUE(f->isParseOutdated());
    }
    parseCompletely();
    EXPECT_EQ(project->getParsedCount(), int(touched.size()));
}

TEST_F(BackgroundParseThreadTest, PauseParksTheWorkerAndResumeFinishesTheParse)
{
    RestartableWorker* worker = project->parseWorker();
    ASSERT_TRUE(parseChildFilesInSeparateThread(project.get(), false));
    bool wasRunning = false;
    project->pauseParserThreads(&wasRunning);
    EXPECT_TRUE(wasRunning);
    EXPECT_FALSE(worker->isActive());
    EXPECT_TRUE(worker->state() == RestartableWorker::Finished || worker->state() == RestartableWorker::FinishedStopped);
    EXPECT_FALSE(project->parseDoneEvent().isSet());
    // Paused: no start without force.
    EXPECT_FALSE(parseChildFilesInSeparateThread(project.get(), false));
    EXPECT_FALSE(project->startOutlineWorker());

    project->resumeParserThreads(true);
    ASSERT_TRUE(WaitWithMessagePump(project->parseDoneEvent(), 600000));
    ASSERT_TRUE(waitIdle(worker));
    EXPECT_EQ(filesWithoutModel(), 0);

    // Pausing an idle worker reports no parse; resuming without restart parses nothing.
    project->pauseParserThreads(&wasRunning);
    EXPECT_FALSE(wasRunning);
    project->resumeParserThreads(false);
    EXPECT_TRUE(parseChildFilesInSeparateThread(project.get(), false));
    ASSERT_TRUE(WaitWithMessagePump(project->parseDoneEvent(), 600000));
}

// Work that changes the nodes holds the workers for its scope, however the scope is left; a
// parse that ran when the pause began starts again, an idle worker stays idle.
TEST_F(BackgroundParseThreadTest, ScopedPauseEndsOnEveryWayOutOfItsScope)
{
    RestartableWorker* worker = project->parseWorker();
    enum Exit { AtTheEnd, EarlyReturn, Exception };
    for (Exit exit : {AtTheEnd, EarlyReturn, Exception}) {
        SCOPED_TRACE(int(exit));
        ASSERT_TRUE(parseChildFilesInSeparateThread(project.get(), false));
        bool wasRunning = false;
        bool startedWhilePaused = true;
        bool reachedTheEnd = false;
        const auto changeNodes = [&] {
            const ParserThreadsPause pause(project.get());
            wasRunning = pause.wasRunning();
            startedWhilePaused = parseChildFilesInSeparateThread(project.get(), false) || project->startOutlineWorker();
            if (exit == EarlyReturn)
                return;
            if (exit == Exception)
                throw std::runtime_error("a node could not be added");
            reachedTheEnd = true;
        };
        try {
            changeNodes();
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(reachedTheEnd, exit == AtTheEnd);
        EXPECT_TRUE(wasRunning);
        EXPECT_FALSE(startedWhilePaused);
        EXPECT_TRUE(worker->isActive()) << "the interrupted parse starts again when the pause ends";
    }
    ASSERT_TRUE(WaitWithMessagePump(project->parseDoneEvent(), 600000));
    ASSERT_TRUE(waitIdle(worker));
    EXPECT_EQ(filesWithoutModel(), 0);

    {
        const ParserThreadsPause pause(project.get());
        EXPECT_FALSE(pause.wasRunning());
    }
    EXPECT_FALSE(worker->isActive()) << "nothing ran before the pause: nothing starts after it";
    EXPECT_TRUE(parseChildFilesInSeparateThread(project.get(), false)) << "the workers are not left paused";
    ASSERT_TRUE(WaitWithMessagePump(project->parseDoneEvent(), 600000));
}

TEST_F(BackgroundParseThreadTest, OutlineTargetSetTwiceParsesTheLastFileAndRefreshesOnce)
{
    AdmFile* first = project->findSourceFile(root + QStringLiteral("/java/util/ArrayList.java"));
    AdmFile* second = project->findSourceFile(root + QStringLiteral("/java/util/HashMap.java"));
    ASSERT_TRUE(first && second);
    project->setOutlineTarget(first);
    project->setOutlineTarget(second);
    EXPECT_EQ(project->takeOutlineTarget(false), second);
    ASSERT_TRUE(project->startOutlineWorker());
    ASSERT_TRUE(waitIdle(project->outlineWorker()));

    EXPECT_TRUE(hasModel(*second));
    EXPECT_FALSE(hasModel(*first));
    EXPECT_EQ(host.classViewRefreshes.load(), 1);
    EXPECT_EQ(host.javaScriptRefreshes.load(), 0);
    EXPECT_EQ(project->takeOutlineTarget(false), nullptr);

    // With no target the worker parses nothing and refreshes nothing.
    ASSERT_TRUE(project->startOutlineWorker());
    ASSERT_TRUE(waitIdle(project->outlineWorker()));
    EXPECT_EQ(host.classViewRefreshes.load(), 1);
}

// A pause that comes before or during the outline worker's run keeps its file: the end of
// the pause parses it and the view waiting for it is told once.
TEST_F(BackgroundParseThreadTest, OutlineRunStoppedByAPauseIsServedWhenThePauseEnds)
{
    AdmFile* file = project->findSourceFile(root + QStringLiteral("/java/util/HashMap.java"));
    ASSERT_NE(file, nullptr);
    project->setOutlineTarget(file);
    ASSERT_TRUE(project->startOutlineWorker());
    {
        const ParserThreadsPause pause(project.get());
        EXPECT_EQ(host.classViewRefreshes.load(), 0) << "no notice for a run the pause stopped";
    }
    ASSERT_TRUE(waitIdle(project->outlineWorker()));
    EXPECT_TRUE(hasModel(*file));
    EXPECT_EQ(host.classViewRefreshes.load(), 1);
    EXPECT_EQ(project->takeOutlineTarget(false), nullptr);
}

TEST_F(BackgroundParseThreadTest, OutlineTargetOfAFileWithoutModelIsRefused)
{
    const QString notes = root + QStringLiteral("/java/util/notes.txt");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto* folder = dynamic_cast<AdmFolder*>(project->sourceFolders().front()->findByPath(root + QStringLiteral("/java/util")));
    ASSERT_NE(folder, nullptr);
    AdmFile* node = folder->addFile(QStringLiteral("notes.txt"), false, false);
    ASSERT_NE(node, nullptr);
    try {
        project->setOutlineTarget(node);
        FAIL() << "a file without a model was accepted";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Error: accessing uninitialized String");
    }
    EXPECT_EQ(project->takeOutlineTarget(false), nullptr);
}

TEST_F(BackgroundParseThreadTest, WaitOnAParsedProjectReturnsAtOnceWithoutDialog)
{
    parseCompletely();
    EXPECT_TRUE(project->waitForBackgroundParsing());
    EXPECT_TRUE(host.progressStarts.empty());
    ASSERT_TRUE(waitIdle(project->parseWorker()));
    EXPECT_FALSE(project->isParsingOpenDocuments());
}

TEST_F(BackgroundParseThreadTest, WaitOnAnUnparsedProjectWaitsForTheWholeParse)
{
    EXPECT_TRUE(project->waitForBackgroundParsing());
    EXPECT_TRUE(project->parseDoneEvent().isSet());
    ASSERT_EQ(host.progressStarts.size(), 1u);
    // The worker may have finished a few files before the wait counted them: the dialog
    // starts from those, never from a complete count.
    EXPECT_GE(host.progressStarts.front(), 0);
    EXPECT_LT(host.progressStarts.front(), project->getFileTotal());
    ASSERT_TRUE(waitIdle(project->parseWorker()));
    EXPECT_EQ(filesWithoutModel(), 0);
}

TEST_F(BackgroundParseThreadTest, ReleaseDuringTheParseEndsTheWorkers)
{
    ASSERT_TRUE(parseChildFilesInSeparateThread(project.get(), true));
    project->setOutlineTarget(project->findSourceFile(root + QStringLiteral("/java/util/TreeMap.java")));
    ASSERT_TRUE(project->startOutlineWorker());
    project->releaseProject();
    EXPECT_TRUE(project->threadsMonitor().isStopping());
    EXPECT_EQ(project->threadsMonitor().liveCount(), 0);
    EXPECT_EQ(project->parseWorker(), nullptr);
    EXPECT_EQ(project->outlineWorker(), nullptr);
    EXPECT_FALSE(parseChildFilesInSeparateThread(project.get(), false));
    EXPECT_FALSE(AdmProject::isReleasingProject());
    // A quiet release shows nothing and stops only this project's threads.
    EXPECT_TRUE(host.releaseTexts.isEmpty());
    ASSERT_EQ(host.stoppedOwners.size(), 1u);
    EXPECT_EQ(host.stoppedOwners.front(), project.get());
}

TEST_F(BackgroundParseThreadTest, ReleaseRightAfterARestartOfTheParseEndsTheWorkers)
{
    // Closing documents restarts the parse, and the project may be closed just then.
    ASSERT_TRUE(parseChildFilesInSeparateThread(project.get(), false));
    RestartableWorker* worker = project->parseWorker();
    ASSERT_TRUE(parseChildFilesInSeparateThread(project.get(), false));
    project->resumeParserThreads(true);
    EXPECT_TRUE(worker->isActive());
    project->releaseProject();
    EXPECT_EQ(project->parseWorker(), nullptr);
    EXPECT_EQ(project->threadsMonitor().liveCount(), 0);
}

TEST_F(BackgroundParseThreadTest, DestroyingAProjectWhileItParsesEndsCleanly)
{
    ASSERT_TRUE(parseChildFilesInSeparateThread(project.get(), false));
    project.reset();
}

// The release's progress: steps of 100/11 per cent while the project's threads run, at
// most 11 of them, then the full bar.
struct ReleaseCase {
    int runningThreads;
    std::vector<int> steps;
};

class ReleaseProgressThreadTest : public BackgroundParseThreadTest,
                                  public ::testing::WithParamInterface<ReleaseCase> {
};

TEST_P(ReleaseProgressThreadTest, ShowsTheStepsUntilTheThreadsAreGone)
{
    host.runningThreads = GetParam().runningThreads;
    project->quietRelease = false;
    project->releaseProject();
    EXPECT_EQ(host.releaseTexts, QStringList{QStringLiteral("Closing Project...")});
    EXPECT_EQ(host.releaseSteps, GetParam().steps);
    EXPECT_EQ(host.releaseEnds, 1);
    EXPECT_EQ(host.threadQueries, std::set<const AdmProject*>{project.get()});
    // Released once: the destructor's release does nothing more.
    project.reset();
    EXPECT_EQ(host.releaseEnds, 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, ReleaseProgressThreadTest,
                         ::testing::Values(ReleaseCase{0, {9, 100}},
                                           ReleaseCase{1, {9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100, 100}}));

} // namespace
