// The code-model lock with real threads: re-entrancy, the serialize handover with its
// delta, cancellation, and waits of the user-interface thread that serve sends.

#include "codemodel/Delta.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/WriteHoldCount.h"
#include "platform/MessageLayer.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
// Upper limit for waits that are expected to end. It is long enough for a slow machine, and a
// passing run does not use it up.
constexpr auto Generous = 20s;

TEST(SymbolsLockThreadTest, WriteSideIsReentrantAndNeedsEveryRelease)
{
    SymbolsLockState state;
    // The promises move the two threads forward in turns, so each check below runs at a known hold
    // count: two, then one, then none.
    std::promise<void> takenTwice, releasedOnce, releasedTwice;
    std::promise<void> checkedOnce, checkedTwice;
    std::thread owner([&] {
        ASSERT_TRUE(state.writeMutex().Lock());
        ASSERT_TRUE(state.writeMutex().Lock());
        takenTwice.set_value();
        checkedOnce.get_future().wait();
        state.writeMutex().Unlock();
        releasedOnce.set_value();
        checkedTwice.get_future().wait();
        state.writeMutex().Unlock();
        releasedTwice.set_value();
    });
    takenTwice.get_future().wait();
    // A timeout of zero tries once and returns, so this thread cannot hang on the side the other
    // one holds.
    EXPECT_FALSE(state.writeMutex().Lock(0));
    EXPECT_FALSE(state.writeMutex().Unlock()) << "a thread cannot release what it does not hold";
    checkedOnce.set_value();
    releasedOnce.get_future().wait();
    EXPECT_FALSE(state.writeMutex().Lock(0)) << "one release of two takes is not enough";
    checkedTwice.set_value();
    releasedTwice.get_future().wait();
    // The side is free only after the second release. This thread takes it and gives it back,
    // which also shows that its refused Unlock above did not upset the count.
    EXPECT_TRUE(state.writeMutex().Lock(0));
    EXPECT_TRUE(state.writeMutex().Unlock());
    owner.join();
}

// Whether another thread could take the write side at this moment (it lets go at once).
bool freeForAnotherThread(SymbolsLockState& state)
{
    // The attempt must run on a thread of its own: on the holding thread it would be a nested take
    // and succeed. std::launch::async forces that thread, and get() waits until it has let go
    // again.
    return std::async(std::launch::async, [&] {
               const bool taken = state.writeMutex().Lock(0);
               if (taken)
                   state.writeMutex().Unlock();
               return taken;
           }).get();
}

// A lookup inside a pass that holds the write side takes it again; the nested holds are
// counted on the holding thread and must neither release the outer hold nor keep the side
// held after it.
TEST(SymbolsLockThreadTest, NestedHoldsOnTheHoldingThreadLeaveTheOuterHoldAlone)
{
    SymbolsLockState state;
    {
        SymbolsLockState::WriteLock scoped(state);
        EXPECT_TRUE(state.writeMutex().isHeldByCurrentThread());
        EXPECT_FALSE(freeForAnotherThread(state));
    }
    EXPECT_FALSE(state.writeMutex().isHeldByCurrentThread());
    EXPECT_TRUE(freeForAnotherThread(state)) << "a scope that took the side gives it back";

    // Other tests may have raised the counter already, so only the difference is checked.
    const uint64_t holdsBefore = modelWriteHoldCount();
    ASSERT_TRUE(state.writeMutex().Lock());
    {
        // With a timeout of zero these scopes can succeed only because the thread already holds
        // the side.
        SymbolsLockState::WriteLock nested(state, 0);
        SymbolsLockState::WriteLock deeper(state, 0);
        EXPECT_TRUE(nested.isLocked() && deeper.isLocked()) << "the holding thread waits on nothing";
        EXPECT_FALSE(freeForAnotherThread(state));
    }
    // Three takes are in play, the plain one and two scopes, yet the count rises by one: only the
    // take that finds the side free is counted.
    EXPECT_EQ(modelWriteHoldCount(), holdsBefore + 1) << "nested holds are part of the outer one";
    EXPECT_TRUE(state.writeMutex().isHeldByCurrentThread()) << "nested scopes must not release the outer hold";
    EXPECT_FALSE(freeForAnotherThread(state));
    EXPECT_TRUE(state.writeMutex().Unlock());
    EXPECT_FALSE(state.writeMutex().Unlock()) << "one release more than the takes fails";
    EXPECT_TRUE(freeForAnotherThread(state)) << "the outer hold's one release frees the side: nothing was left held";

    try {
        // The throw unwinds both scopes, the nested one first, so the side must be free once the
        // handler has run.
        SymbolsLockState::WriteLock scoped(state);
        SymbolsLockState::WriteLock nested(state);
        throw std::runtime_error("lookup failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(state.writeMutex().isHeldByCurrentThread());
    EXPECT_TRUE(freeForAnotherThread(state)) << "an exception leaving the scopes releases their holds";
}

TEST(SymbolsLockThreadTest, SerializeSideIsNotReentrant)
{
    SymbolsLockState state;
    ASSERT_TRUE(state.serializeSemaphore().Lock());
    // The holding thread is refused like any other and gives up after its timeout. Unlike on the
    // write side, one Unlock is then enough, because the failed attempt took nothing.
    EXPECT_FALSE(state.serializeSemaphore().Lock(50));
    EXPECT_TRUE(state.serializeSemaphore().Unlock());
}

// Counts deliveries and keeps the size of the last delta's added set. The fields are atomic
// because notify runs on the thread that releases the serialize side, while other threads read
// them.
class Recorder : public DeltaListener
{
public:
    void notify(Delta* delta) override
    {
        deliveries.fetch_add(1);
        lastAdded = delta->added.size();
    }
    std::atomic<int> deliveries{0};
    std::atomic<size_t> lastAdded{0};
};

// The next modification gets the serialize side only after the previous one's delta
// went out, whichever thread released it.
TEST(SymbolsLockThreadTest, SerializeHandoverPublishesBeforeTheNextModification)
{
    // recordAdded takes no state argument, so this test uses the shared state instead of a local
    // one like its neighbours.
    SymbolsLockState& state = getSymbolsLockState();
    Recorder recorder;
    addDeltaListener(&recorder);
    LSymbolRef symbol(new FieldInfo(String("x"), JavaModifiers(), JavaType(JavaType::Int)));

    // Taken before the second thread starts, so that thread has to queue for its modification
    // lock.
    ASSERT_TRUE(state.serializeSemaphore().Lock());
    std::atomic<bool> secondIn{false};
    // Starts at -1 to tell "saw no delivery" from "did not run".
    std::atomic<int> deliveriesSeenBySecond{-1};
    std::thread second([&] {
        SymbolsLockState::ModificationLock lock(state);
        secondIn = true;
        deliveriesSeenBySecond = recorder.deliveries.load();
    });
    {
        // The write side is held only while the change is recorded and is free again before the
        // serialize side is released and the delta goes out.
        SymbolsLockState::WriteLock write(state);
        recordAdded(symbol.get());
    }
    std::this_thread::sleep_for(50ms); // give the second thread time to queue up
    EXPECT_FALSE(secondIn.load());
    // This release delivers the delta on the current thread before the second one gets in, which
    // is why that thread must see exactly one delivery.
    ASSERT_TRUE(state.serializeSemaphore().Unlock());
    second.join();
    // Unregistered only after the join, so a delivery caused by the second thread would still have
    // been counted.
    removeDeltaListener(&recorder);
    EXPECT_EQ(deliveriesSeenBySecond.load(), 1);
    EXPECT_EQ(recorder.lastAdded.load(), 1u);
    EXPECT_EQ(recorder.deliveries.load(), 1) << "the second modification recorded nothing";
}

// A listener's owner may destroy it as soon as its removal returns: a notification under
// way on another thread ends first, and none begins afterwards.
TEST(SymbolsLockThreadTest, RemovingAListenerWaitsForItsNotificationUnderWay)
{
    class Blocking : public DeltaListener
    {
    public:
        void notify(Delta*) override
        {
            // A promise can be set only once, so a second notification would throw here and not
            // pass unnoticed.
            entered.set_value();
            leave.get_future().wait();
            // Counted after the wait, so a count of one means that the notification has ended, not
            // just begun.
            ++deliveries;
        }
        std::promise<void> entered, leave;
        std::atomic<int> deliveries{0};
    } listener;
    addDeltaListener(&listener);
    LSymbolRef symbol(new FieldInfo(String("y"), JavaModifiers(), JavaType(JavaType::Int)));
    std::thread publisher([&] {
        SymbolsLockState::ModificationLock lock(getSymbolsLockState());
        // Scopes end in reverse order: the write side is released first, then the modification
        // lock, whose release calls the listener.
        SymbolsLockState::WriteLock write(getSymbolsLockState());
        recordAdded(symbol.get());
    });
    listener.entered.get_future().wait();
    // The removal is expected to block, so it runs on another thread while this one keeps the
    // means to let the listener go.
    auto removal = std::async(std::launch::async, [&] { removeDeltaListener(&listener); });
    EXPECT_EQ(removal.wait_for(100ms), std::future_status::timeout) << "the removal returned while the listener was being told";
    listener.leave.set_value();
    EXPECT_EQ(removal.wait_for(Generous), std::future_status::ready);
    publisher.join();
    EXPECT_EQ(listener.deliveries.load(), 1);

    // Removed: the next modification tells it nothing.
    std::thread next([&] {
        SymbolsLockState::ModificationLock lock(getSymbolsLockState());
        SymbolsLockState::WriteLock write(getSymbolsLockState());
        recordAdded(symbol.get());
    });
    next.join();
    EXPECT_EQ(listener.deliveries.load(), 1);
}

TEST(SymbolsLockThreadTest, ShutdownEndsWaitsAndRefusesLaterLocks)
{
    SymbolsLockState state;
    std::promise<void> held, release;
    std::thread holder([&] {
        ASSERT_TRUE(state.writeMutex().Lock());
        held.set_value();
        release.get_future().wait();
        state.writeMutex().Unlock();
    });
    held.get_future().wait();

    auto waiter = std::async(std::launch::async, [&] { return state.writeMutex().Lock(SymbolsLockState::Infinite); });
    auto serializeWaiter = std::async(std::launch::async, [&] {
        state.serializeSemaphore().Lock();                        // free: taken
        // The serialize side is not re-entrant, so this second take can end only through the
        // shutdown.
        return state.serializeSemaphore().Lock(SymbolsLockState::Infinite); // waits on itself
    });
    std::this_thread::sleep_for(50ms);
    // Runs on its own thread because shutdown itself waits for the sides still held; the join has
    // to come after both have been released below.
    std::thread shutter([&] { state.shutdown(); });
    ASSERT_EQ(waiter.wait_for(Generous), std::future_status::ready) << "a wait re-tests the cancelled flag";
    EXPECT_FALSE(waiter.get());
    ASSERT_EQ(serializeWaiter.wait_for(Generous), std::future_status::ready);
    EXPECT_FALSE(serializeWaiter.get());
    EXPECT_TRUE(state.isCancelled());
    EXPECT_FALSE(state.writeMutex().Lock(SymbolsLockState::Infinite));
    EXPECT_FALSE(state.serializeSemaphore().Lock(SymbolsLockState::Infinite));
    EXPECT_FALSE(state.readSemaphore().Lock(SymbolsLockState::Infinite));
    // The side was taken on the waiter's thread and is released on this one, which works because
    // it does not belong to a thread as the write side does.
    state.serializeSemaphore().Unlock(); // gives the shutdown the serialize side
    release.set_value();
    holder.join();
    shutter.join();
}

// A worker that holds the model and sends to the user-interface thread must not
// deadlock with that thread waiting for the model.
TEST(SymbolsLockThreadTest, UiWaitServesTheHoldersSend)
{
    ASSERT_TRUE(MessageLayer::isUiThread());
    SymbolsLockState state;
    std::promise<void> held;
    std::atomic<bool> sendRan{false};
    QThread* ui = QThread::currentThread();
    std::thread worker([&] {
        ASSERT_TRUE(state.writeMutex().Lock());
        // This has to come before the send: the main thread's wait for it is a plain one that
        // serves no messages, so a send made earlier would block both threads.
        held.set_value();
        MessageLayer::sendCall([&]() -> qintptr {
            sendRan = QThread::currentThread() == ui;
            return 1;
        });
        state.writeMutex().Unlock();
    });
    held.get_future().wait();
    // The worker cannot release the side until its send has run here, so this succeeds only if the
    // wait itself serves the send.
    EXPECT_TRUE(state.writeMutex().Lock(20000));
    EXPECT_TRUE(sendRan.load()) << "the send ran on the waiting UI thread";
    state.writeMutex().Unlock();
    worker.join();
}

TEST(SymbolsLockThreadTest, ZeroTimeoutOnTheUiThreadTriesOnce)
{
    SymbolsLockState state;
    std::promise<void> held, release;
    std::thread holder([&] {
        state.writeMutex().Lock();
        held.set_value();
        release.get_future().wait();
        state.writeMutex().Unlock();
    });
    held.get_future().wait();
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(state.writeMutex().Lock(0));
    // The limit is loose on purpose: it tells a single try from a real wait without depending on
    // how busy the machine is.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    release.set_value();
    holder.join();
}

TEST(SymbolsLockThreadTest, WriterWaitsForReadersAndNewReadersQueueBehindIt)
{
    SymbolsLockState state;
    ASSERT_TRUE(state.readSemaphore().Lock());
    std::atomic<bool> writerIn{false};
    std::thread writer([&] {
        ASSERT_TRUE(state.writeMutex().Lock());
        writerIn = true;
        state.writeMutex().Unlock();
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(writerIn.load());
    // Only a reader is in, yet this second reader is refused, because the writer is already
    // waiting. Otherwise a steady flow of readers could keep a writer out for good.
    auto lateReader = std::async(std::launch::async, [&] { return state.readSemaphore().Lock(0); });
    EXPECT_FALSE(lateReader.get()) << "the waiting writer holds the turnstile";
    EXPECT_TRUE(state.readSemaphore().Unlock());
    writer.join();
    EXPECT_TRUE(writerIn.load());
}

} // namespace
