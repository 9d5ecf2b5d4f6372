/*
 * Exercises RestartableWorker, which runs a job on its own thread and can be stopped, restarted,
 * parked and released, and ThreadsMonitor, which stops registered threads and waits for them.
 * probeJob() reports a run through a Probe: it sets `entered`, then waits for `proceed` or the
 * stop flag, so a test can hold the run at a known point. The fixture creates worker and probe,
 * and its TearDown releases a worker that is still there and waits for the deletion. Workers are
 * reference counted, so the last holder deletes the object, and that may be the worker's own
 * thread.
 */
#include "foundation/KillThreadException.h"
#include "foundation/Log.h"
#include "foundation/RestartableWorker.h"
#include "foundation/ThreadsMonitor.h"
#include "platform/ManualResetEvent.h"
#include "platform/MessageLayer.h"
#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Upper limit for waits that should succeed. They end as soon as their condition holds, so the
// size costs time only in a failing run.
constexpr qint64 GenerousMs = 20000;

bool pollUntil(const std::function<bool()>& condition, qint64 timeoutMs = GenerousMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// What the job of a test worker does and saw. Each run announces itself through `entered`
// and then waits for `proceed`, watching its stop flag as a parse does.
struct Probe
{
    std::atomic<int> runs{0};
    std::atomic<int> killed{0};
    std::atomic<int> ranToEnd{0};
    std::atomic<bool> deleted{false};
    std::atomic<bool> doneSeenAtRunStart{false};
    // -100 lies outside the nice range of -20 to 19, so it cannot be taken for a value recorded by
    // a run.
    std::atomic<int> nice{-100};
    // Both events stay set until reset(), so a test that starts another run must clear entered
    // before waiting for it.
    ManualResetEvent entered;
    ManualResetEvent proceed;
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    std::function<void()> extra;  // runs when the job is killed

    std::vector<std::thread::id> threadIds()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return threads;
    }
};

// Findings are recorded before entered is set, so a test woken by that event sees them. The run
// then ends through proceed, counted in ranToEnd, or through the stop flag, counted in killed.
void probeJob(RestartableWorker* worker)
{
    auto* probe = static_cast<Probe*>(worker->owner());
    {
        std::lock_guard<std::mutex> lock(probe->mutex);
        probe->threads.push_back(std::this_thread::get_id());
    }
    // waitDone(0) asks without waiting. On a rerun, a done event that is already set would have
    // let a waiter go too early.
    if (probe->runs.load() > 0 && worker->waitDone(0))
        probe->doneSeenAtRunStart = true;
    probe->nice = ThreadPriority::currentNice();
    ++probe->runs;
    probe->entered.set();
    const std::atomic<bool>* stopFlag = worker->stopFlag();
    try {
        // Waits in steps of 1 ms to look at the stop flag in between. If proceed is already set
        // the body is skipped, so the run completes even after a stop request.
        while (!probe->proceed.wait(1))
            if (stopFlag->load())
                throw KillThreadException();
    } catch (const KillThreadException&) {
        ++probe->killed;
        if (probe->extra)
            probe->extra();
        // Passing the exception on skips the ranToEnd count and lets the kill reach the worker,
        // which must not report the run as completed.
        throw;
    }
    ++probe->ranToEnd;
}

// Tells the probe when the worker is deleted.
class ProbeWorker : public RestartableWorker
{
public:
    explicit ProbeWorker(Probe* probe, Job job = probeJob) : RestartableWorker(std::move(job), probe), m_probe(probe) {}

protected:
    // Being protected, it keeps tests from deleting a worker directly; they go through release()
    // or dropRef(). The probe must outlive the worker because of this write.
    ~ProbeWorker() override { m_probe->deleted = true; }

private:
    Probe* m_probe;
};

// Every test ends with its worker released and gone.
class WorkerFixture : public ::testing::Test
{
protected:
    // A test that releases the worker itself must wait for deleted before it ends, or this would
    // release it a second time. Setting proceed frees a run that is still held.
    void TearDown() override
    {
        if (worker && !probe.deleted) {
            probe.proceed.set();
            worker->release();
        }
        EXPECT_TRUE(pollUntil([&] { return probe.deleted.load(); }));
    }
    // Without the reset, the signal of an earlier run would end the wait at once. The ASSERT
    // macros return from this helper alone, so the test itself goes on after a failure.
    void startAndEnter()
    {
        probe.entered.reset();
        ASSERT_TRUE(worker->start());
        ASSERT_TRUE(probe.entered.wait(GenerousMs));
    }
    // The state can turn Idle a little after the done event, so both are waited for. A lingering
    // worker parks in Finished instead, so lingering must be switched off first.
    bool waitIdle()
    {
        return pollUntil([&] { return worker->state() == RestartableWorker::Idle; });
    }

    Probe probe;
    ProbeWorker* worker = new ProbeWorker(&probe);
};

using RestartableWorkerThreadTest = WorkerFixture;

} // namespace

TEST_F(RestartableWorkerThreadTest, RunsTheJobOnceBelowNormalAndCompletes)
{
    const int baseNice = ThreadPriority::currentNice();
    startAndEnter();
    EXPECT_TRUE(worker->isActive());
    EXPECT_EQ(worker->state(), RestartableWorker::Running);
    probe.proceed.set();
    EXPECT_TRUE(worker->waitDone(GenerousMs));
    EXPECT_TRUE(waitIdle());
    EXPECT_TRUE(worker->isCompleted());
    EXPECT_FALSE(worker->isActive());
    EXPECT_EQ(probe.runs.load(), 1);
    // An unprivileged thread can raise its nice value but not lower it, so 5 is expected only if
    // the test itself did not start above that level.
    if (baseNice <= ThreadPriority::BelowNormal) {
        EXPECT_EQ(probe.nice.load(), 5);
    }
}

TEST_F(RestartableWorkerThreadTest, StartWhileRunningKillsAndRerunsOnTheSameThread)
{
    startAndEnter();
    probe.entered.reset();
    ASSERT_TRUE(worker->start());
    ASSERT_TRUE(probe.entered.wait(GenerousMs));
    EXPECT_EQ(probe.runs.load(), 2);
    EXPECT_EQ(probe.killed.load(), 1);
    EXPECT_FALSE(probe.doneSeenAtRunStart.load()) << "the done event must wait for the rerun";
    // proceed is still unset, which holds the second run here. The end of the killed first run
    // must not have released a waiter.
    EXPECT_FALSE(worker->waitDone(0));
    EXPECT_FALSE(worker->isCompleted());

    probe.proceed.set();
    EXPECT_TRUE(worker->waitDone(GenerousMs));
    EXPECT_TRUE(waitIdle());
    EXPECT_TRUE(worker->isCompleted());
    const auto threads = probe.threadIds();
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads[0], threads[1]);
}

TEST_F(RestartableWorkerThreadTest, StartsBeforeTheThreadBeginsRunTheJobOnce)
{
    {
        // Holding the worker's lock keeps its new thread from taking up the run.
        std::lock_guard<std::recursive_mutex> lock(worker->mutex());
        // The mutex is recursive, so this thread can call the worker's methods while holding it,
        // even where they take the lock themselves.
        ASSERT_TRUE(worker->start());
        ASSERT_TRUE(worker->start());
        EXPECT_EQ(worker->state(), RestartableWorker::Started);
        // A stop before the thread begins, withdrawn by the next start.
        EXPECT_TRUE(worker->requestStop());
        ASSERT_TRUE(worker->start());
    }
    probe.proceed.set();
    EXPECT_TRUE(worker->waitDone(GenerousMs));
    EXPECT_TRUE(waitIdle());
    EXPECT_EQ(probe.runs.load(), 1);
    EXPECT_TRUE(worker->isCompleted());
}

TEST_F(RestartableWorkerThreadTest, StopBeforeTheThreadBeginsWithdrawsTheRun)
{
    {
        std::lock_guard<std::recursive_mutex> lock(worker->mutex());
        ASSERT_TRUE(worker->start());
        EXPECT_TRUE(worker->requestStop());
    }
    // No run takes place, yet waiters must not hang, so withdrawing the start has to leave the
    // done event set.
    EXPECT_TRUE(worker->waitDone(GenerousMs));
    EXPECT_TRUE(waitIdle());
    EXPECT_EQ(probe.runs.load(), 0);
    EXPECT_FALSE(worker->isCompleted());
}

TEST_F(RestartableWorkerThreadTest, RequestStopOnIdleAndOnRunningWorker)
{
    EXPECT_FALSE(worker->requestStop());
    EXPECT_EQ(worker->state(), RestartableWorker::Idle);
    EXPECT_TRUE(worker->waitDone(0));

    startAndEnter();
    EXPECT_TRUE(worker->requestStop());
    // isActive() turns false with the request, although the job may still be on its way out.
    EXPECT_FALSE(worker->isActive());
    EXPECT_TRUE(worker->waitDone(GenerousMs));
    EXPECT_TRUE(waitIdle());
    EXPECT_EQ(probe.killed.load(), 1);
    EXPECT_FALSE(worker->isCompleted());
}

// requestStop(true) also disables the worker. A plain start() then returns false without a run,
// while start(true) enables it again.
TEST_F(RestartableWorkerThreadTest, DisabledWorkerStartsOnlyWhenForced)
{
    worker->requestStop(true);
    EXPECT_FALSE(worker->isEnabled());
    EXPECT_FALSE(worker->start());
    EXPECT_EQ(probe.runs.load(), 0);
    probe.proceed.set();
    ASSERT_TRUE(worker->start(true));
    EXPECT_TRUE(worker->isEnabled());
    EXPECT_TRUE(worker->waitDone(GenerousMs));
    EXPECT_EQ(probe.runs.load(), 1);
}

TEST_F(RestartableWorkerThreadTest, PausedWorkerParksAndResumesOnTheSameThread)
{
    worker->setLingering(true);
    startAndEnter();
    probe.proceed.set();
    ASSERT_TRUE(worker->waitDone(GenerousMs));
    // The thread parks after its run instead of ending.
    QThread::msleep(20);
    EXPECT_EQ(worker->state(), RestartableWorker::Finished);

    // Pause as a project does: park, stop, disable, wait.
    probe.proceed.reset();
    startAndEnter();
    EXPECT_TRUE(worker->requestStop(true));
    EXPECT_TRUE(worker->waitDone(GenerousMs));
    QThread::msleep(20);
    EXPECT_NE(worker->state(), RestartableWorker::Idle);
    EXPECT_FALSE(worker->start());

    // Resume: a forced start runs again on the parked thread; then let the thread go.
    probe.proceed.set();
    probe.entered.reset();
    ASSERT_TRUE(worker->start(true));
    ASSERT_TRUE(probe.entered.wait(GenerousMs));
    EXPECT_TRUE(worker->waitDone(GenerousMs));
    worker->setLingering(false);
    EXPECT_TRUE(waitIdle());

    const auto threads = probe.threadIds();
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_EQ(threads[0], threads[1]);
    EXPECT_EQ(threads[1], threads[2]);
}

// release() closes the worker, so even a forced start is refused. The reference from addRef()
// keeps the object alive for these checks, and dropRef() gives up the last one.
TEST_F(RestartableWorkerThreadTest, ReleaseOfAnIdleWorkerDeletesItAtOnce)
{
    worker->addRef();
    worker->release();
    EXPECT_FALSE(probe.deleted.load());
    EXPECT_TRUE(worker->isClosing());
    EXPECT_FALSE(worker->start(true));
    worker->dropRef();
    EXPECT_TRUE(probe.deleted.load());
}

TEST_F(RestartableWorkerThreadTest, ReleaseOfARunningWorkerLeavesTheDeleteToItsThread)
{
    startAndEnter();
    worker->release();
    // Releasing does not stop the job: it is still held after 20 ms and later runs to its end.
    QThread::msleep(20);
    EXPECT_FALSE(probe.deleted.load());
    probe.proceed.set();
    EXPECT_TRUE(pollUntil([&] { return probe.deleted.load(); }));
    EXPECT_EQ(probe.ranToEnd.load(), 1);
}

TEST_F(RestartableWorkerThreadTest, AReleaseWithARerunPendingRunsTheJobNoMore)
{
    // The killed run is held until the release is done, so the rerun is still pending then.
    ManualResetEvent released;
    // probeJob() counts killed before calling this, so once the poll sees 1 the old run cannot
    // finish until released is set or the wait times out. The event is a local, so the test must
    // see the deletion before it returns.
    probe.extra = [&released] { released.wait(GenerousMs); };
    startAndEnter();
    ASSERT_TRUE(worker->start());
    ASSERT_TRUE(pollUntil([&] { return probe.killed.load() == 1; }));
    worker->release();
    EXPECT_FALSE(worker->isActive());
    released.set();
    EXPECT_TRUE(pollUntil([&] { return probe.deleted.load(); }));
    EXPECT_EQ(probe.runs.load(), 1) << "the job ran again on a released worker";
}

TEST_F(RestartableWorkerThreadTest, ARerunOfAParkedThreadHoldsTheDoneEventUntilItRunsOrIsWithdrawn)
{
    worker->setLingering(true);
    startAndEnter();
    probe.proceed.set();
    ASSERT_TRUE(worker->waitDone(GenerousMs));
    ASSERT_EQ(worker->state(), RestartableWorker::Finished);

    // Asked again: the wait lasts until the rerun's end, not only until the thread wakes.
    probe.proceed.reset();
    probe.entered.reset();
    ASSERT_TRUE(worker->start());
    // start() itself has to clear the done event. If the waking thread did it, this call could
    // still see the end of the previous run.
    EXPECT_FALSE(worker->waitDone(0));
    ASSERT_TRUE(probe.entered.wait(GenerousMs));
    EXPECT_FALSE(worker->waitDone(0));
    probe.proceed.set();
    ASSERT_TRUE(worker->waitDone(GenerousMs));
    EXPECT_EQ(probe.ranToEnd.load(), 2);

    // A pause that withdraws the rerun before the parked thread takes it up ends the wait.
    {
        std::lock_guard<std::recursive_mutex> lock(worker->mutex());
        ASSERT_TRUE(worker->start());
        EXPECT_TRUE(worker->requestStop(true));
    }
    EXPECT_TRUE(worker->waitDone(GenerousMs));
    QThread::msleep(20);
    EXPECT_EQ(probe.runs.load(), 2);
    worker->setLingering(false);
    EXPECT_TRUE(waitIdle());
}

TEST_F(RestartableWorkerThreadTest, AFailingJobIsLoggedAndTheWorkerStaysUsable)
{
    QTemporaryDir dir;
    LogOpenIn(dir.path());
    std::atomic<int> calls{0};
    Probe failing;
    // This job replaces probeJob(), so the run counters of `failing` stay at 0 and only its
    // deleted flag is used.
    auto* thrower = new ProbeWorker(&failing, [&](RestartableWorker*) {
        if (++calls == 1)
            throw std::runtime_error("disk gone");
    });
    // The capture begins before the thread and is read after the worker is Idle, so the error line
    // has been written by then.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(thrower->start());
    EXPECT_TRUE(thrower->waitDone(GenerousMs));
    EXPECT_TRUE(pollUntil([&] { return thrower->state() == RestartableWorker::Idle; }));
    const std::string err = testing::internal::GetCapturedStderr();
    // waitDone() succeeds for a failed run as well; isCompleted() tells the two apart.
    EXPECT_FALSE(thrower->isCompleted());
    EXPECT_NE(err.find("ThreadSync: ERROR: worker job ended by an uncaught exception: disk gone"), std::string::npos);

    ASSERT_TRUE(thrower->start());
    EXPECT_TRUE(thrower->waitDone(GenerousMs));
    EXPECT_TRUE(pollUntil([&] { return thrower->state() == RestartableWorker::Idle; }));
    EXPECT_TRUE(thrower->isCompleted());
    thrower->release();
    EXPECT_TRUE(failing.deleted.load());
    LogClose();
}

namespace {

class ThreadsMonitorThreadTest : public WorkerFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        LogOpenIn(m_dir.path());
    }
    // The worker goes first, since its thread may log until it ends. The log is closed before the
    // fixture's temporary directory is removed.
    void TearDown() override
    {
        WorkerFixture::TearDown();
        LogClose();
    }
    // Reads the file anew on each call. One that cannot be opened gives an empty array, so an
    // empty result covers a missing file too.
    QByteArray log() const
    {
        QFile file(m_dir.path() + "/$log_tmp.txt");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ThreadsMonitorThreadTest, StopWithNothingRegisteredSucceedsAtOnceSilently)
{
    ThreadsMonitor monitor;
    EXPECT_TRUE(monitor.stopThreading(10));
    EXPECT_TRUE(monitor.stopThreading(true));
    // Stopping is lasting: even with nothing left to wait for, the monitor refuses newcomers from
    // now on.
    EXPECT_TRUE(monitor.isStopping());
    EXPECT_TRUE(log().isEmpty());
    EXPECT_FALSE(monitor.enter(worker));
    EXPECT_FALSE(monitor.enter());
    EXPECT_EQ(monitor.liveCount(), 0);
}

TEST_F(ThreadsMonitorThreadTest, StopEndsARunningReleasedWorker)
{
    ThreadsMonitor monitor;
    ASSERT_TRUE(monitor.enter(worker));
    EXPECT_EQ(monitor.liveCount(), 1);
    startAndEnter();
    worker->release();
    // proceed is unset, so the run can end only through the stop flag. A release alone would have
    // let it go on.
    EXPECT_TRUE(monitor.stopThreading(true));
    EXPECT_TRUE(pollUntil([&] { return probe.deleted.load(); }));
    EXPECT_EQ(probe.killed.load(), 1);
    EXPECT_EQ(monitor.liveCount(), 0);
    EXPECT_TRUE(log().contains("ThreadSync: stopThreading() wait\n"));
    EXPECT_TRUE(log().contains("ThreadSync: stopThreading() awake\n"));
}

TEST_F(ThreadsMonitorThreadTest, AParkedWorkerHoldsTheStopUntilItsOwnerReleasesIt)
{
    ThreadsMonitor monitor;
    ASSERT_TRUE(monitor.enter(worker));
    worker->setLingering(true);
    probe.proceed.set();
    startAndEnter();
    ASSERT_TRUE(worker->waitDone(GenerousMs));

    // A parked thread has no job to kill, so the stop times out with false. It can be repeated and
    // succeeds once the owner lets go.
    EXPECT_FALSE(monitor.stopThreading(10));
    EXPECT_FALSE(monitor.stopThreading(10));
    EXPECT_TRUE(log().contains("ThreadSync: stopThreading() wait failed\n"));
    EXPECT_FALSE(probe.deleted.load());

    worker->release();
    EXPECT_TRUE(monitor.stopThreading(static_cast<int>(GenerousMs)));
    EXPECT_TRUE(pollUntil([&] { return probe.deleted.load(); }));
}

TEST_F(ThreadsMonitorThreadTest, AnonymousThreadsAreCountedUntilTheyLeave)
{
    ThreadsMonitor monitor;
    ManualResetEvent gate;
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        // Registering here, before the thread exists, makes the count of 2 below independent of
        // how far the threads have come. Each such enter() is paired with one leave().
        ASSERT_TRUE(monitor.enter());
        threads.emplace_back([&] {
            gate.wait(GenerousMs);
            monitor.leave();
        });
    }
    EXPECT_EQ(monitor.liveCount(), 2);
    EXPECT_FALSE(monitor.stopThreading(10));
    EXPECT_FALSE(monitor.enter());
    gate.set();
    EXPECT_TRUE(monitor.stopThreading(true));
    // leave() comes before the thread's real end, and destroying a joinable std::thread would
    // terminate the process.
    for (auto& thread : threads)
        thread.join();
    worker->release();
}

TEST_F(ThreadsMonitorThreadTest, UiStopServesAWorkerThatSendsWhileItEnds)
{
    std::atomic<bool> sendRan{false};
    // The send happens in the kill handler while the UI thread waits in stopThreading(). If that
    // wait did not serve calls, the two threads could block each other.
    probe.extra = [&] {
        MessageLayer::sendCall([&] {
            sendRan = true;
            return qintptr(0);
        });
    };
    ThreadsMonitor monitor;
    ASSERT_TRUE(monitor.enter(worker));
    startAndEnter();
    worker->release();
    ASSERT_TRUE(MessageLayer::isUiThread());
    EXPECT_TRUE(monitor.stopThreading(true));
    EXPECT_TRUE(sendRan.load());
    // The monitor is told before the thread drops its last reference.
    EXPECT_TRUE(pollUntil([&] { return probe.deleted.load(); }));
}

TEST_F(ThreadsMonitorThreadTest, AWorkerLeavesEveryMonitorItIsRegisteredWith)
{
    ThreadsMonitor first, second;
    ASSERT_TRUE(first.enter(worker));
    ASSERT_TRUE(second.enter(worker));
    // The worker is idle, so this deletes it at once, and both monitors must have dropped it by
    // then. With a count left at 1, a later stop would wait for a worker that is gone.
    worker->release();
    EXPECT_TRUE(probe.deleted.load());
    EXPECT_EQ(first.liveCount(), 0);
    EXPECT_EQ(second.liveCount(), 0);
    EXPECT_TRUE(first.stopThreading(10));
    EXPECT_TRUE(second.stopThreading(10));
}
