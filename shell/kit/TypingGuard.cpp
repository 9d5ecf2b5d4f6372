/*
 * Swallows key events bound for one box until no key has been pressed there for a set time, by
 * filtering the whole application's events while the object lives.
 */
#include "shell/kit/TypingGuard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

TypingGuard::TypingGuard(QWidget* box, int quietMs) : m_box(box), m_quietMs(quietMs)
{
    m_sinceKey.start();
    qApp->installEventFilter(this);
}

TypingGuard::~TypingGuard()
{
    qApp->removeEventFilter(this);
}

bool TypingGuard::isInBox(QObject* receiver) const
{
    if (!m_box || !receiver)
        return false;
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return widget == m_box || m_box->isAncestorOf(widget);
    // Qt delivers native key input to the top-level window before the focus widget, so the window
    // must match too.
    if (auto* window = qobject_cast<QWindow*>(receiver))
        return window == m_box->windowHandle();
    return false;
}

bool TypingGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        break;
    default:
        return false;
    }
    // With a quiet time of 500 ms, a press at 400 is dropped and moves the end to 900.
    if (!isInBox(watched) || m_sinceKey.elapsed() >= m_quietMs)
        return false;
    if (event->type() == QEvent::KeyPress) {
        // Still typing: the pause the answer needs starts again.
        m_sinceKey.restart();
        ++m_dropped;
    }
    // An accepted override keeps the key from becoming a button's shortcut on its way.
    event->accept();
    return true;
}
