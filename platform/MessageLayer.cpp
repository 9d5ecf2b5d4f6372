#include "platform/MessageLayer.h"

#include "platform/MessageEvent.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The thread that made the application object, noted while the object is made and forgotten
// when it goes. Workers ask for it up to the end of the process (a class-path loader at exit):
// the answer must not read the application object, which may be half destroyed by then.
std::atomic<std::thread::id> uiThread{std::thread::id()};

void forgetUiThread()
{
    uiThread.store(std::thread::id());
}

void noteUiThread()
{
    uiThread.store(std::this_thread::get_id());
    qAddPostRoutine(forgetUiThread);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(noteUiThread)

namespace {

struct PendingSend
{
    std::function<qintptr()> call;
    qintptr result = 0;
    bool done = false;
};

struct LayerState
{
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<std::shared_ptr<PendingSend>> queue;
    bool closed = false;
    QPointer<QObject> threadTarget;
};

LayerState& state()
{
    // Never destroyed: workers may still reach it while statics are torn down at exit.
    static LayerState* s = new LayerState;
    return *s;
}

// Runs a send taken off the queue and wakes its sender.
void runPending(LayerState& s, const std::shared_ptr<PendingSend>& pending)
{
    qintptr result = 0;
    try {
        result = pending->call();
    } catch (...) {
        // An exception must not cross into the event loop nor leave the sender blocked.
        qWarning("MessageLayer: a sent message threw an exception");
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        pending->result = result;
        pending->done = true;
    }
    s.finished.notify_all();
}

// The event loop's turn of one send: in the order of everything the sender posted before it.
// It may have been served already by a WaitWithMessagePump or cancelled by shutdown. The
// sender queued the turn under the layer's lock: the turn reads pending only under it.
void serveOne(const std::shared_ptr<PendingSend>& pending)
{
    LayerState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = std::find(s.queue.begin(), s.queue.end(), pending);
        if (it == s.queue.end())
            return;
        s.queue.erase(it);
    }
    runPending(s, pending);
}

qintptr deliver(const QPointer<QObject>& target, int message, quintptr wParam, qintptr lParam)
{
    if (!target)
        return 0;
    MessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(target.data(), &event);
    return event.result();
}

} // namespace

bool MessageLayer::isUiThread()
{
    const std::thread::id ui = uiThread.load();
    return ui != std::thread::id() && ui == std::this_thread::get_id();
}

bool MessageLayer::post(QObject* target, int message, quintptr wParam, qintptr lParam)
{
    if (!target)
        return false;
    auto* event = new MessageEvent(message, wParam, lParam);
    event->handOver();
    QCoreApplication::postEvent(target, event);
    return true;
}

qintptr MessageLayer::send(QObject* target, int message, quintptr wParam, qintptr lParam)
{
    if (!target)
        return 0;
    QPointer<QObject> guarded(target);
    return sendCall([guarded, message, wParam, lParam] { return deliver(guarded, message, wParam, lParam); });
}

qintptr MessageLayer::sendCall(const std::function<qintptr()>& call)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || isUiThread())
        return call();

    LayerState& s = state();
    auto pending = std::make_shared<PendingSend>();
    pending->call = call;
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.closed)
        return 0;
    s.queue.push_back(pending);
    // The event loop runs it in turn after what this thread posted before; a
    // WaitWithMessagePump serves the whole queue at once. The turn is queued under the
    // layer's lock, which the turn takes before it reads anything: the turn and the call it
    // finds are handed over through that lock, visibly to the thread checker (Qt's event
    // queue has its own lock, which the checker does not see).
    QMetaObject::invokeMethod(app, [pending] { serveOne(pending); }, Qt::QueuedConnection);
    s.finished.wait(lock, [&] { return pending->done; });
    return pending->result;
}

void MessageLayer::setThreadMessageTarget(QObject* target)
{
    LayerState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.threadTarget = target;
}

bool MessageLayer::postThreadMessage(int message, quintptr wParam, qintptr lParam)
{
    LayerState& s = state();
    QPointer<QObject> target;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        target = s.threadTarget;
    }
    return post(target.data(), message, wParam, lParam);
}

bool MessageLayer::serveSendQueue()
{
    if (!isUiThread())
        return false;
    LayerState& s = state();
    bool ranAny = false;
    for (;;) {
        std::shared_ptr<PendingSend> pending;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.queue.empty())
                break;
            pending = s.queue.front();
            s.queue.pop_front();
        }
        runPending(s, pending);
        ranAny = true;
    }
    return ranAny;
}

bool MessageLayer::hasPendingSends()
{
    LayerState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return !s.queue.empty();
}

void MessageLayer::shutdown()
{
    LayerState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.closed = true;
        for (const auto& pending : s.queue)
            pending->done = true;  // never begun: its sender gets 0
        s.queue.clear();
    }
    s.finished.notify_all();
}

void MessageLayer::reopen()
{
    LayerState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.closed = false;
}
