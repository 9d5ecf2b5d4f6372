#pragma once

#include <QEvent>
#include <QtGlobal>

// A numbered message with two arguments, delivered to a QObject as a custom event.
// Receivers take it with `MessageEvent::from(event)` in `event()` or `customEvent()`,
// read message(), wParam() and lParam(), and may answer a sent message with setResult().
class MessageEvent : public QEvent
{
public:
    MessageEvent(int message, quintptr wParam, qintptr lParam);

    static QEvent::Type eventType();

    // The event as a message, null for any other event. A message posted from another
    // thread is first received here: see handOver().
    static MessageEvent* from(QEvent* event);

    // Called by the poster once the event is complete, before it is queued. The queue's lock
    // is inside Qt, which the thread checker does not see; without this, the receiver's
    // first reading of the event would look to it like a race with the poster's writing.
    void handOver();

    int message() const { return m_message; }
    quintptr wParam() const { return m_wParam; }
    qintptr lParam() const { return m_lParam; }

    qintptr result() const { return m_result; }
    void setResult(qintptr result) { m_result = result; }

private:
    int m_message;
    quintptr m_wParam;
    qintptr m_lParam;
    qintptr m_result = 0;
};
