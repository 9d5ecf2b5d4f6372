/*
 * Moves messages and calls from worker threads to the UI thread and checks order, answers and
 * release of blocked senders. The thread that runs the tests is the UI thread: a post arrives only
 * when a test turns the event loop, while a blocked send is let go by that loop, a pumping wait,
 * serveSendQueue or shutdown. A test therefore gives a sending worker one of these before it joins
 * it. The layer's state is shared by the whole process, so tests that shut it down or register a
 * target put it back before they end.
 */
#include "platform/ManualResetEvent.h"
#include "platform/MessageEvent.h"
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "platform/WaitWithMessagePump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>


namespace {

// A limit for a hung run, not an expected duration: waits end as soon as their condition holds, so
// a large value costs a passing test nothing.
constexpr int GenerousMs = 20000;

// Records every message it gets, with the thread it ran on; answers a message with
// ten times its number.
class Recorder : public QObject
{
public:
    struct Entry
    {
        int message;
        quintptr wParam;
        QThread* thread;
    };
    std::vector<Entry> entries;

protected:
    void customEvent(QEvent* event) override
    {
        // Gives null for an event that is no message, which is then left out of the entries, so
        // their count is the count of messages.
        MessageEvent* message = MessageEvent::from(event);
        if (!message)
            return;
        entries.push_back({message->message(), message->wParam(), QThread::currentThread()});
        // The result travels back in the event: a sender gets it as the return value of send,
        // while a post leaves it unread.
        message->setResult(message->message() * 10);
    }
};

// Runs the UI thread's event loop until the condition holds or the time is up.
bool spinUntil(const std::function<bool()>& condition, int timeoutMs = GenerousMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // Checked only after the condition failed, so a condition that holds already returns true
        // without turning the loop. The loop polls: processEvents returns when nothing is pending,
        // and its 10 ms limit lets the condition be looked at again under a steady flow of events.
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

TEST(MessageLayerThreadTest, PostsAndSendsOfAWorkerArriveOnTheUiThreadInOrder)
{
    ASSERT_TRUE(MessageLayer::isUiThread());
    Recorder receiver;
    // A send served by a wait leaves its event-loop turn behind; it must not let later sends
    // overtake later posts.
    ManualResetEvent earlierDone;
    std::thread earlier([&] {
        MessageLayer::sendCall([] { return qintptr(1); });
        earlierDone.set();
    });
    ASSERT_TRUE(WaitWithMessagePump(earlierDone, GenerousMs));
    earlier.join();

    std::vector<qintptr> answers;
    std::thread worker([&] {
        EXPECT_FALSE(MessageLayer::isUiThread());
        // The last arguments number the calls 0 to 4 in program order, which lets the check below
        // compare wParam with the index. Each send blocks until it is answered, so the order at
        // stake is post 0 before send 1 and post 2 before send 3.
        MessageLayer::post(&receiver, MessageIds::ProcessEnded, 0);
        answers.push_back(MessageLayer::send(&receiver, MessageIds::FileErrorState, 1));
        MessageLayer::post(&receiver, MessageIds::ParseStarted, 2);
        answers.push_back(MessageLayer::send(&receiver, MessageIds::OutlineFileParsed, 3));
        MessageLayer::post(&receiver, MessageIds::ParseEnded, 4);
    });
    // Must come before the join: the worker's sends need this thread's event loop, and joining
    // first would leave both threads waiting for each other.
    EXPECT_TRUE(spinUntil([&] { return receiver.entries.size() == 5; }));
    worker.join();

    const int expected[] = {MessageIds::ProcessEnded, MessageIds::FileErrorState, MessageIds::ParseStarted,
                            MessageIds::OutlineFileParsed, MessageIds::ParseEnded};
    ASSERT_EQ(receiver.entries.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(receiver.entries[i].message, expected[i]) << i;
        EXPECT_EQ(receiver.entries[i].wParam, i);
        EXPECT_EQ(receiver.entries[i].thread, qApp->thread());
    }
    EXPECT_EQ(answers, (std::vector<qintptr>{MessageIds::FileErrorState * 10, MessageIds::OutlineFileParsed * 10}));
}

// Each send's turn comes through the event loop while its sender blocks; the call reads what
// the sender wrote just before and the sender reads what the call wrote. Under the thread
// checker this shows whether the turn and the call's data are handed over visibly (Qt's
// event queue lock is not), with the loop busy so that no wake-up of a blocked loop orders
// them by chance.
TEST(MessageLayerThreadTest, SendsOfSeveralWorkersRunInTheirTurnsWithTheSendersData)
{
    constexpr int Workers = 3;
    constexpr int SendsEach = 200;
    std::atomic<int> finished{0};
    // One slot per worker, so the counts need no atomic; they are read only after the joins.
    std::vector<int> wrong(Workers, 0);
    std::vector<std::thread> workers;
    for (int w = 0; w < Workers; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < SendsEach; ++i) {
                // Gives each call a number of its own, 0 to 599: worker 2 at i = 5 asks 405 and
                // expects 405 as the result and 810 as the answer. An answer meant for another
                // sender would show.
                auto question = std::make_unique<int>(w * SendsEach + i);
                // Keeps a call that never ran apart from question 0: that send would also return
                // 0, but the answer would still be -1.
                int answer = -1;
                const qintptr result = MessageLayer::sendCall([&]() -> qintptr {
                    answer = *question * 2;
                    return *question;
                });
                if (result != *question || answer != *question * 2)
                    ++wrong[w];
            }
            finished.fetch_add(1);
        });
    QElapsedTimer timer;
    timer.start();
    while (finished.load() < Workers && timer.elapsed() < GenerousMs)
        QCoreApplication::processEvents(); // never blocks
    EXPECT_EQ(finished.load(), Workers);
    // Without this a worker still blocked in a send would never reach its end and the join below
    // would hang; its remaining sends are refused with 0 and run through quickly.
    if (finished.load() < Workers)
        MessageLayer::shutdown(); // lets blocked senders go
    for (std::thread& worker : workers)
        worker.join();
    // After a shutdown, sends are refused until the layer is reopened, and the tests that follow
    // need it open.
    MessageLayer::reopen();
    EXPECT_EQ(wrong, std::vector<int>(Workers, 0));
    EXPECT_FALSE(MessageLayer::hasPendingSends());
}

TEST(MessageLayerThreadTest, SendOnTheUiThreadRunsAtOnce)
{
    Recorder receiver;
    // No event loop turns here, so the entry can only come from a direct call within send.
    EXPECT_EQ(MessageLayer::send(&receiver, MessageIds::MarkErrorsSlice, 7), MessageIds::MarkErrorsSlice * 10);
    ASSERT_EQ(receiver.entries.size(), 1u);
    EXPECT_EQ(receiver.entries[0].wParam, 7u);
    EXPECT_FALSE(MessageLayer::hasPendingSends());
}

TEST(MessageLayerThreadTest, UiWaitServesAWorkerBlockedInASendAndNothingElse)
{
    Recorder receiver;
    bool timerFired = false;
    MessageLayer::post(&receiver, MessageIds::ParseStarted);
    // Due at the first turn of the event loop, so a flag still false after the wait shows that the
    // wait turned no loop.
    QTimer::singleShot(0, [&] { timerFired = true; });

    ManualResetEvent workerDone;
    qintptr answer = 0;
    std::thread worker([&] {
        answer = MessageLayer::send(&receiver, MessageIds::OutlineFileParsed);
        // Reached only after the send has returned, so the wait below cannot succeed unless the UI
        // thread runs the call while waiting.
        workerDone.set();
    });
    // Without serving the send-queue this wait would never end; the timeout only guards the test.
    EXPECT_TRUE(WaitWithMessagePump(workerDone, GenerousMs));
    worker.join();

    EXPECT_EQ(answer, MessageIds::OutlineFileParsed * 10);
    ASSERT_EQ(receiver.entries.size(), 1u);
    EXPECT_EQ(receiver.entries[0].message, MessageIds::OutlineFileParsed);
    EXPECT_FALSE(timerFired);

    // The posted message and the timer come with the event loop, afterwards.
    EXPECT_TRUE(spinUntil([&] { return receiver.entries.size() == 2 && timerFired; }));
    EXPECT_EQ(receiver.entries[1].message, MessageIds::ParseStarted);
}

TEST(MessageLayerThreadTest, UiWaitTimesOutInSlices)
{
    ManualResetEvent never;
    QElapsedTimer timer;
    timer.start();
    // The event is never set, so the full 60 ms must pass; 55 leaves room for timer rounding, and
    // there is no upper bound because a busy machine may take longer.
    EXPECT_FALSE(WaitWithMessagePump(never, 60));
    EXPECT_GE(timer.elapsed(), 55);
    EXPECT_FALSE(WaitWithMessagePump(never, 0));
}

TEST(MessageLayerThreadTest, WaitOnAWorkerIsOneWaitWithoutSlices)
{
    std::vector<qint64> tries;
    bool served = true;
    std::thread worker([&] {
        // The function is given the milliseconds it may block and tells whether it got what it
        // waits for. Without a timeout it is given -1, no limit; with one, the whole 250 at once.
        WaitWithMessagePump([&](qint64 ms) { tries.push_back(ms); return true; });
        WaitWithMessagePump([&](qint64 ms) { tries.push_back(ms); return false; }, 250);
        served = MessageLayer::serveSendQueue();
    });
    worker.join();
    EXPECT_EQ(tries, (std::vector<qint64>{-1, 250}));
    EXPECT_FALSE(served);

    // On the UI thread the same wait comes in slices of at most 10 ms.
    tries.clear();
    // 35 ms in slices of at most 10 takes at least four tries (10 + 10 + 10 + 5). This function
    // returns without blocking, so there may be many more.
    EXPECT_FALSE(WaitWithMessagePump([&](qint64 ms) { tries.push_back(ms); return false; }, 35));
    ASSERT_GE(tries.size(), 4u);
    for (qint64 ms : tries)
        EXPECT_LE(ms, 10);
}

TEST(MessageLayerThreadTest, SendToAnObjectDeletedBeforeItsTurnAnswersZero)
{
    auto* receiver = new Recorder;
    std::atomic<qintptr> answer{-1};
    std::thread worker([&] { answer = MessageLayer::send(receiver, MessageIds::OutlineFileParsed); });
    QElapsedTimer timer;
    timer.start();
    // The delete must fall between the queuing of the send and its turn. Sleeping instead of
    // turning the event loop keeps the send pending until then.
    while (!MessageLayer::hasPendingSends() && timer.elapsed() < GenerousMs)
        QThread::msleep(1);
    delete receiver;
    // The turn still counts as served although its receiver is gone; it has to release the sender,
    // or the join would hang.
    EXPECT_TRUE(MessageLayer::serveSendQueue());
    worker.join();
    EXPECT_EQ(answer.load(), 0);
}

TEST(MessageLayerThreadTest, ShutdownReleasesBlockedSendersAndRefusesNewOnes)
{
    Recorder receiver;
    std::atomic<qintptr> first{-1};
    std::thread blocked([&] { first = MessageLayer::send(&receiver, MessageIds::OutlineFileParsed); });
    QElapsedTimer timer;
    timer.start();
    // Makes sure the shutdown meets a send already in the queue; otherwise this would test only
    // the refusal checked further down.
    while (!MessageLayer::hasPendingSends() && timer.elapsed() < GenerousMs)
        QThread::msleep(1);
    MessageLayer::shutdown();
    blocked.join();
    EXPECT_EQ(first.load(), 0);

    qintptr later = -1;
    std::thread refused([&] { later = MessageLayer::send(&receiver, MessageIds::OutlineFileParsed); });
    // Nothing serves sends here, so this join returns only because the refused send does not
    // block.
    refused.join();
    EXPECT_EQ(later, 0);
    MessageLayer::reopen();

    // Gives a leftover of the released send the chance to arrive: it must have been dropped, not
    // run late when its sender has gone.
    QCoreApplication::processEvents();
    EXPECT_TRUE(receiver.entries.empty());
}

TEST(MessageLayerThreadTest, AFailingSentCallAnswersZeroAndTheSenderGoesOn)
{
    std::atomic<qintptr> answer{-1};
    // An int is thrown, not a std::exception, so a handler for standard exceptions alone would not
    // be enough.
    std::thread worker([&] { answer = MessageLayer::sendCall([]() -> qintptr { throw 42; }); });
    EXPECT_TRUE(spinUntil([&] { return answer != -1; }));
    worker.join();
    EXPECT_EQ(answer.load(), 0);
}

TEST(MessageLayerThreadTest, ThreadMessagesGoToTheRegisteredReceiver)
{
    // With no receiver registered the post is refused, which the caller learns from the return
    // value.
    EXPECT_FALSE(MessageLayer::postThreadMessage(MessageIds::OpenFileNode, 1));
    Recorder application;
    MessageLayer::setThreadMessageTarget(&application);
    std::thread worker([] {
        EXPECT_TRUE(MessageLayer::postThreadMessage(MessageIds::WebServerReady, 5));
        EXPECT_TRUE(MessageLayer::postThreadMessage(MessageIds::OpenFileNode, 6));
    });
    // Joining before turning the loop is fine here, as posting does not wait for the UI thread.
    worker.join();
    EXPECT_TRUE(spinUntil([&] { return application.entries.size() == 2; }));
    EXPECT_EQ(application.entries[0].message, 0x8001);
    EXPECT_EQ(application.entries[1].message, 0x8002);
    EXPECT_EQ(application.entries[1].wParam, 6u);
    // The receiver lives on this stack, so it must be unregistered before it is destroyed.
    MessageLayer::setThreadMessageTarget(nullptr);
}
