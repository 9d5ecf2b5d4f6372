#pragma once

#include <QtGlobal>

#include <functional>

class AutoResetEvent;
class BinarySemaphore;
class ManualResetEvent;
class QThread;
class RecursiveTimedMutex;

// Every wait of the user-interface thread for another thread goes through these: on the UI
// thread they wait in slices of 10 ms and serve the message layer's send-queue between slices
// (and nothing else: no input, timers or posted events run), so a worker blocked in a send to
// the UI cannot deadlock the wait. On any other thread they wait once.
// timeoutMs -1 waits without limit. They return whether the wait succeeded.

// The general form: tryFor(ms) waits up to ms (-1: no limit) and answers whether it succeeded.
bool WaitWithMessagePump(const std::function<bool(qint64 ms)>& tryFor, qint64 timeoutMs = -1);

bool WaitWithMessagePump(ManualResetEvent& event, qint64 timeoutMs = -1);
bool WaitWithMessagePump(AutoResetEvent& event, qint64 timeoutMs = -1);
// Takes the semaphore / the mutex.
bool WaitWithMessagePump(BinarySemaphore& semaphore, qint64 timeoutMs = -1);
bool WaitWithMessagePump(RecursiveTimedMutex& mutex, qint64 timeoutMs = -1);
// Waits until the thread has finished.
bool WaitWithMessagePump(QThread* thread, qint64 timeoutMs = -1);
