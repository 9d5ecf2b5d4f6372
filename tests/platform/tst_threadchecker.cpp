#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>
#include "support/TestProcess.h"

// The thread checker sees races in our code even where Qt runs one side of them (a timer, a
// queued function, a slot), sees what our code hands over through Qt's event queues as
// handed over, and reports no leaks of the forked children of a detached start. Each probe below runs in a child process of this program (the checker ends the
// process that reports), and only in a thread-checker build.

namespace {

const char* const ProbeVariable = "QUENDRAIL_THREAD_CHECKER_PROBE";
const std::chrono::milliseconds WorkerStays(400);

bool isProbeRun()
{
    return qEnvironmentVariableIsSet(ProbeVariable);
}

using Done = std::function<void()>;

// Runs the event loop while `work` runs on a worker thread; `prepare` runs first, on the loop's
// thread. Either, or what they queue, calls `done` to end the loop (at the latest after 10 s).
// The worker stays a while after its work, so that its end is no hand-over.
void runWithWorker(const std::function<void(const Done&)>& prepare, const std::function<void(const Done&)>& work)
{
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    const Done done = [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); };
    prepare(done);
    std::thread worker([&work, done] {
        work(done);
        std::this_thread::sleep_for(WorkerStays);
    });
    loop.exec();
    worker.join();
}

// Written by a worker, read on the thread of the event loop.
int shared = 0;

} // namespace

TEST(ThreadCheckerProbe, TimerReadsWhatAWorkerWrites)
{
    if (!isProbeRun())
        GTEST_SKIP() << "a probe runs as a child of ThreadChecker tests";
    int seen = 0;
    runWithWorker(
        [&seen](const Done& done) {
            QTimer::singleShot(100, [&seen, done] {
                seen = shared;
                done();
            });
        },
        [](const Done&) { shared = 1; });
    EXPECT_TRUE(seen == 0 || seen == 1); // a race: either order
}

namespace {

// A worker queues a function that reads what the worker writes before or after queuing it.
int queuedFunctionProbe(bool writeFirst, int value)
{
    QObject receiver;
    int seen = 0;
    runWithWorker([](const Done&) {},
                  [&receiver, &seen, writeFirst, value](const Done& done) {
                      if (writeFirst)
                          shared = value;
                      QMetaObject::invokeMethod(&receiver, [&seen, done] {
                          std::this_thread::sleep_for(std::chrono::milliseconds(100));
                          seen = shared;
                          done();
                      }, Qt::QueuedConnection);
                      if (!writeFirst)
                          shared = value;
                  });
    return seen;
}

} // namespace

TEST(ThreadCheckerProbe, QueuedFunctionReadsWhatTheWorkerWroteBeforeQueuingIt)
{
    if (!isProbeRun())
        GTEST_SKIP() << "a probe runs as a child of ThreadChecker tests";
    EXPECT_EQ(queuedFunctionProbe(true, 2), 2);
}

TEST(ThreadCheckerProbe, QueuedFunctionReadsWhatTheWorkerWritesAfterQueuingIt)
{
    if (!isProbeRun())
        GTEST_SKIP() << "a probe runs as a child of ThreadChecker tests";
    const int seen = queuedFunctionProbe(false, 3);
    EXPECT_TRUE(seen == 0 || seen == 3); // a race: either order
}

TEST(ThreadCheckerProbe, SlotReadsWhatTheWorkerWroteBeforeEmitting)
{
    if (!isProbeRun())
        GTEST_SKIP() << "a probe runs as a child of ThreadChecker tests";
    QObject sender;
    QObject receiver;
    int seen = 0;
    runWithWorker(
        [&](const Done& done) {
            QObject::connect(&sender, &QObject::objectNameChanged, &receiver, [&seen, done](const QString&) {
                seen = shared;
                done();
            }, Qt::QueuedConnection);
        },
        [&sender](const Done&) {
            shared = 4;
            sender.setObjectName(QStringLiteral("handed over")); // emits objectNameChanged
        });
    EXPECT_EQ(seen, 4);
}

namespace {

// A timer on the loop's thread reads what a worker wrote; between its write and the timer the
// worker hands something over to its own thread (`handOver`, given an object of the worker's
// thread), which must not order the timer's reading.
int timerAfterUnrelatedHandOver(const std::function<void(QObject&)>& handOver)
{
    int seen = 0;
    runWithWorker(
        [&seen](const Done& done) {
            QTimer::singleShot(200, [&seen, done] {
                seen = shared;
                done();
            });
        },
        [&handOver](const Done&) {
            QObject workers;
            shared = 5;
            handOver(workers);
        });
    return seen;
}

// Reads `shared` when it receives a posted event.
class Reader : public QObject
{
public:
    explicit Reader(int* seen) : m_seen(seen) {}

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        *m_seen = shared;
        return true;
    }

private:
    int* m_seen;
};

} // namespace

TEST(ThreadCheckerProbe, TimerReadsWhatAWorkerWroteBeforeAnUnrelatedEmission)
{
    if (!isProbeRun())
        GTEST_SKIP() << "a probe runs as a child of ThreadChecker tests";
    const int seen = timerAfterUnrelatedHandOver([](QObject& workers) {
        workers.setObjectName(QStringLiteral("x")); // emits objectNameChanged
    });
    EXPECT_TRUE(seen == 0 || seen == 5); // a race: the emission hands nothing to the timer
}

TEST(ThreadCheckerProbe, TimerReadsWhatAWorkerWroteBeforeAnUnrelatedDeleteLater)
{
    if (!isProbeRun())
        GTEST_SKIP() << "a probe runs as a child of ThreadChecker tests";
    const int seen = timerAfterUnrelatedHandOver([](QObject& workers) { (new QObject(&workers))->deleteLater(); });
    EXPECT_TRUE(seen == 0 || seen == 5); // a race: the delete hands nothing to the timer
}

TEST(ThreadCheckerProbe, TimerReadsWhatAWorkerWroteBeforeAnUnrelatedPost)
{
    if (!isProbeRun())
        GTEST_SKIP() << "a probe runs as a child of ThreadChecker tests";
    const int seen = timerAfterUnrelatedHandOver(
        [](QObject& workers) { QCoreApplication::postEvent(&workers, new QEvent(QEvent::User)); });
    EXPECT_TRUE(seen == 0 || seen == 5); // a race: the post hands nothing to the timer
}

TEST(ThreadCheckerProbe, PostedEventReadsWhatTheWorkerWroteBeforePosting)
{
    if (!isProbeRun())
        GTEST_SKIP() << "a probe runs as a child of ThreadChecker tests";
    int seen = 0;
    Reader reader(&seen);
    runWithWorker([](const Done&) {},
                  [&reader](const Done& done) {
                      shared = 7;
                      QCoreApplication::postEvent(&reader, new QEvent(QEvent::User));
                      done();
                  });
    EXPECT_EQ(seen, 7);
}

// The middle process of a detached start ends without exec, holding a copy of the parent's
// threads: a thread that has ended and waits for its join is the parent's, not a leak of the
// middle process.
TEST(ThreadCheckerProbe, DetachedStartWhileAnEndedThreadAwaitsItsJoin)
{
    if (!isProbeRun())
        GTEST_SKIP() << "a probe runs as a child of ThreadChecker tests";
    std::thread ended([] {});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    qint64 pid = 0;
    EXPECT_TRUE(QProcess::startDetached(QStringLiteral("/bin/true"), {}, QString(), &pid));
    ended.join();
}

TEST(ThreadChecker, ReportsRacesOfOursOnly)
{
#if !defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "only a thread-checker build checks threads";
#endif
    if (isProbeRun())
        GTEST_SKIP() << "the probes' own run";
    const struct
    {
        const char* probe;
        bool race;
    } cases[] = {
        {"TimerReadsWhatAWorkerWrites", true},
        {"QueuedFunctionReadsWhatTheWorkerWritesAfterQueuingIt", true},
        {"QueuedFunctionReadsWhatTheWorkerWroteBeforeQueuingIt", false},
        {"SlotReadsWhatTheWorkerWroteBeforeEmitting", false},
        {"TimerReadsWhatAWorkerWroteBeforeAnUnrelatedEmission", true},
        {"TimerReadsWhatAWorkerWroteBeforeAnUnrelatedDeleteLater", true},
        {"TimerReadsWhatAWorkerWroteBeforeAnUnrelatedPost", true},
        {"PostedEventReadsWhatTheWorkerWroteBeforePosting", false},
        {"DetachedStartWhileAnEndedThreadAwaitsItsJoin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probe);
        TestProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(ProbeVariable, QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ThreadCheckerProbe.") + c.probe});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        if (c.race) {
            EXPECT_TRUE(output.contains(QStringLiteral("WARNING: ThreadSanitizer: data race"))) << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("SUMMARY: ThreadSanitizer: data race ") + __FILE__))
                << output.toStdString();
            EXPECT_NE(child.exitCode(), 0);
        } else {
            EXPECT_FALSE(output.contains(QStringLiteral("ThreadSanitizer"))) << output.toStdString();
            EXPECT_EQ(child.exitCode(), 0);
        }
    }
}
