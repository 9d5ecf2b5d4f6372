#pragma once

#include <QEvent>
#include <QtGlobal>

// A numbered message with two arguments, delivered to a QObject as a custom event.
// Receivers test `event->type() == MessageEvent::eventType()` in `event()` or `customEvent()`,
// read message(), wParam() and lParam(), and may answer a sent message with setResult().
class MessageEvent : public QEvent
{
public:
    MessageEvent(int message, quintptr wParam, qintptr lParam);

    static QEvent::Type eventType();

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
