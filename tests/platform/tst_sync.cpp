/*
 * Runs the semaphore, the events and the recursive mutex between real threads, and checks that a
 * UI thread waiting on them still serves sends; the replaceable clock and the per-thread priority
 * are tested as well. Timeouts are in milliseconds: 0 tries without waiting, 20 shows that a wait
 * fails, and the long limit only bounds a hang. Plain variables written by a thread are read after
 * its join, which orders the two.
 */
#include "platform/AutoResetEvent.h"
#include "platform/BinarySemaphore.h"
#include "platform/ManualResetEvent.h"
#include "platform/MessageLayer.h"
#include "platform/RecursiveTimedMutex.h"
#include "platform/ThreadPriority.h"
#include "platform/TickClock.h"
#include "platform/WaitWithMessagePump.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace {
constexpr qint64 GenerousMs = 20000;
}

TEST(SyncThreadTest, SemaphoreTakenByOneThreadIsReleasedByAnother)
{
    BinarySemaphore semaphore;
    ASSERT_TRUE(semaphore.tryAcquire(0));
    EXPECT_FALSE(semaphore.tryAcquire(0));
    EXPECT_FALSE(semaphore.tryAcquire(20));

    std::thread other([&] { semaphore.release(); });
    // Works whether the release comes before or during this wait.
    EXPECT_TRUE(semaphore.tryAcquire(GenerousMs));
    other.join();
    EXPECT_FALSE(semaphore.isAvailable());

    // A second release does not make it count: one taker only.
    semaphore.release();
    semaphore.release();
    EXPECT_TRUE(semaphore.tryAcquire(0));
    EXPECT_FALSE(semaphore.tryAcquire(0));
}

namespace {

// Starts waiters on the event, sets it once and counts how many woke by the time the
// expected number has (plus a moment for any extra one).
template <class Event>
class Waiters
{
public:
    // The threads keep references to the event and to this object, so the event must outlive it;
    // the destructor joins them.
    Waiters(Event& event, int count)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this, &event] {
                if (event.wait(GenerousMs))
                    ++m_woken;
            });
    }
    ~Waiters()
    {
        for (auto& thread : m_threads)
            thread.join();
    }
    // Gives the total since the start, not since the last set, so a second set of an auto-reset
    // event is checked against 2.
    int wokenAfter(int expected)
    {
        while (m_woken.load() < expected)
            QThread::msleep(1);
        QThread::msleep(50);
        return m_woken.load();
    }

private:
    std::atomic<int> m_woken{0};
    std::vector<std::thread> m_threads;
};

} // namespace

TEST(SyncThreadTest, ManualResetEventWakesEveryWaiterAndStaysSet)
{
    ManualResetEvent event;
    {
        Waiters<ManualResetEvent> waiters(event, 4);
        // Some threads may not be waiting yet; they still wake, because the event stays set.
        event.set();
        EXPECT_EQ(waiters.wokenAfter(4), 4);
    }
    EXPECT_TRUE(event.wait(0));
    event.reset();
    EXPECT_FALSE(event.wait(0));
    EXPECT_FALSE(event.wait(20));
}

TEST(SyncThreadTest, AutoResetEventWakesOneWaiterPerSet)
{
    AutoResetEvent event;
    Waiters<AutoResetEvent> waiters(event, 2);
    event.set();
    EXPECT_EQ(waiters.wokenAfter(1), 1);
    EXPECT_FALSE(event.isSet());
    // Set again only after the first wake was seen, as two sets before anyone takes one could
    // count as one.
    event.set();
    EXPECT_EQ(waiters.wokenAfter(2), 2);
    EXPECT_FALSE(event.isSet());
}

TEST(SyncThreadTest, RecursiveMutexIsReenteredByItsOwnerOnly)
{
    RecursiveTimedMutex mutex;
    mutex.lock();
    ASSERT_TRUE(mutex.tryLockFor(0));
    bool otherGot = true;
    std::thread([&] { otherGot = mutex.tryLockFor(20); }).join();
    EXPECT_FALSE(otherGot);
    // Two locks need two unlocks: after this one the count is 1 and the other thread is still
    // refused.
    mutex.unlock();
    std::thread([&] { otherGot = mutex.tryLockFor(0); }).join();
    EXPECT_FALSE(otherGot);
    mutex.unlock();
    std::thread([&] {
        otherGot = mutex.tryLockFor(GenerousMs);
        if (otherGot)
            mutex.unlock();
    }).join();
    EXPECT_TRUE(otherGot);
}

TEST(SyncThreadTest, UiWaitForAMutexServesTheHolderSend)
{
    RecursiveTimedMutex mutex;
    ManualResetEvent held;
    std::atomic<bool> sendRan{false};
    std::thread holder([&] {
        std::lock_guard<RecursiveTimedMutex> lock(mutex);
        held.set();
        // The holder keeps the mutex until the UI thread has run this call, so a wait that served
        // no sends would leave both stuck.
        MessageLayer::sendCall([&] {
            sendRan = true;
            return qintptr(1);
        });
    });
    // Without this the UI thread might take the mutex before the holder has it.
    ASSERT_TRUE(held.wait(GenerousMs));
    EXPECT_TRUE(WaitWithMessagePump(mutex, GenerousMs));
    EXPECT_TRUE(sendRan.load());
    // A successful wait leaves the mutex owned by this thread.
    mutex.unlock();
    holder.join();
}

TEST(SyncThreadTest, UiWaitForAThreadToFinish)
{
    QThread* thread = QThread::create([] { QThread::msleep(30); });
    thread->start();
    EXPECT_TRUE(WaitWithMessagePump(thread, GenerousMs));
    EXPECT_TRUE(thread->isFinished());
    delete thread;
}

TEST(TickClockTest, SourceCanBeReplacedAndRestored)
{
    qint64 fake = 1000;
    TickClock::setSource([&fake] { return fake; });
    EXPECT_EQ(TickClock::now(), 1000);
    fake += 60000;
    EXPECT_EQ(TickClock::now(), 61000);
    // The source refers to a local variable, so it must be replaced before the test returns.
    TickClock::resetSource();

    const qint64 a = TickClock::now();
    QThread::msleep(5);
    const qint64 b = TickClock::now();
    EXPECT_GT(a, 0);
    // One less than the 5 ms slept, for readings cut to whole milliseconds.
    EXPECT_GE(b - a, 4);
    EXPECT_NE(a, 61000);
}

TEST(ThreadPriorityThreadTest, BelowNormalLowersOnlyTheCallingThread)
{
    const int mainBefore = ThreadPriority::currentNice();
    if (mainBefore > ThreadPriority::BelowNormal)
        GTEST_SKIP() << "the test runs with a nice value above below-normal already";
    int workerNice = 0;
    bool setOk = false;
    // A thread of its own, since an unprivileged thread generally cannot lower its nice value
    // again.
    std::thread([&] {
        setOk = ThreadPriority::setCurrent(ThreadPriority::BelowNormal);
        workerNice = ThreadPriority::currentNice();
    }).join();
    EXPECT_TRUE(setOk);
    EXPECT_EQ(workerNice, 5);
    EXPECT_EQ(ThreadPriority::currentNice(), mainBefore);
}
