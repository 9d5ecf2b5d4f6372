#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the keys of a user who is still typing away from a box that opened under their
// fingers. From the moment the box is shown, keys that come at typing pace (each within the
// quiet time of the one before) are dropped before they reach the box or any of its buttons;
// the first key after a pause of the quiet time is the user's answer and goes through.
class TypingGuard : public QObject
{
public:
    static constexpr int QuietMs = 600;

    explicit TypingGuard(QWidget* box, int quietMs = QuietMs);
    ~TypingGuard() override;

    int dropped() const { return m_dropped; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isInBox(QObject* receiver) const;

    QPointer<QWidget> m_box;
    QElapsedTimer m_sinceKey;
    int m_quietMs;
    int m_dropped = 0;
};
