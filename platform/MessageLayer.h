#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

// Messages between threads. A post queues a MessageEvent to the target object and returns.
// A send from a worker thread goes into the layer's send-queue and blocks until the
// user-interface thread has run it: the UI thread serves that queue from its event loop and
// from WaitWithMessagePump, so a UI thread waiting for a worker still answers the worker's
// sends. A send from the UI thread runs at once.
class MessageLayer
{
public:
    // True on the thread that owns the application object.
    static bool isUiThread();

    // Queues the message to the target's thread. False without a target.
    static bool post(QObject* target, int message, quintptr wParam = 0, qintptr lParam = 0);

    // Delivers the message on the UI thread and returns the receiver's answer (0 when the
    // target is gone before its turn, or the layer is shut down).
    static qintptr send(QObject* target, int message, quintptr wParam = 0, qintptr lParam = 0);

    // Runs a function on the UI thread like a sent message (used to read widgets that
    // belong to the UI thread from a worker). The function may refer to the caller's stack:
    // the caller stays blocked until it has run.
    static qintptr sendCall(const std::function<qintptr()>& call);

    // The receiver of the application-thread messages (the application object).
    static void setThreadMessageTarget(QObject* target);
    // Posts to that receiver; false when none is set.
    static bool postThreadMessage(int message, quintptr wParam = 0, qintptr lParam = 0);

    // Runs every queued send (UI thread only; elsewhere it does nothing). True when one ran.
    static bool serveSendQueue();
    static bool hasPendingSends();

    // At exit: sends not yet begun return 0 at once and later sends from workers are refused,
    // so no worker stays blocked on a UI thread that no longer serves.
    static void shutdown();
    // Accepts sends again (after shutdown; used by tests).
    static void reopen();
};
