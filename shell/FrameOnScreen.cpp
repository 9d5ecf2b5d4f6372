/*
 * Places a window inside its screen and, if asked, watches its first showing to correct the
 * placement once the real frame is known. place sets a first geometry and may create a watcher,
 * which filters the events of the widget and of its native window. fitFrame does the check, and
 * stop ends the watch.
 */
#include "shell/FrameOnScreen.h"

#include "editcontrol/OnScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// The available geometry of the screen that holds the rectangle's centre; the window's own
// screen when none does (a placement saved on a screen that is gone).
QRect roomFor(const QRect& rect, const QWidget* window)
{
    const QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = window->screen();
    return screen ? screen->availableGeometry() : rect;
}

// Before the native window exists the margins are zero, so the first placement may not allow for a
// frame.
QMargins knownFrame(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

} // namespace

void FrameOnScreen::place(QWidget* window, const QRect& wanted, bool watch)
{
    const QMargins frame = knownFrame(window);
    window->setGeometry(OnScreen::fitFramed(wanted, frame, roomFor(wanted.marginsAdded(frame), window)));
    // The window is the watcher's parent and deletes it if stop has not done so earlier.
    if (watch)
        new FrameOnScreen(window);
}

FrameOnScreen::FrameOnScreen(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    if (QWindow* handle = window->windowHandle())
        handle->installEventFilter(this);
}

bool FrameOnScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // The native window exists from here on: its exposure tells when the frame is known.
        if (watched == m_window.data())
            if (QWindow* handle = m_window->windowHandle())
                handle->installEventFilter(this);
        break;
    case QEvent::Expose:
    case QEvent::Move:
    case QEvent::Resize:
        // Only events of the native window count here, not the widget's own. The watch goes on
        // while fitFrame returns false.
        if (watched != m_window.data() && fitFrame())
            stop();
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        stop();
        break;
    default:
        break;
    }
    // The filter only looks on: each event still reaches the window.
    return false;
}

bool FrameOnScreen::fitFrame()
{
    QWindow* handle = m_window->windowHandle();
    if (!handle || !handle->isExposed())
        return false;
    if (m_window->isMaximized() || m_window->isFullScreen() || m_window->isMinimized())
        return true;
    const QMargins frame = handle->frameMargins();
    const QRect client = m_window->geometry();
    const QRect framed = client.marginsAdded(frame);
    const QRect room = roomFor(framed, m_window);
    // With a 30-pixel title bar, a client area at y 0 has its frame at y -30, outside a room that
    // starts at 0, so it is moved.
    if (!room.contains(framed))
        m_window->setGeometry(OnScreen::fitFramed(client, frame, room));
    return !frame.isNull();
}

void FrameOnScreen::stop()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        if (QWindow* handle = m_window->windowHandle())
            handle->removeEventFilter(this);
    }
    m_window = nullptr;
    // stop runs inside this object's own event filter, so deletion waits for the event loop; the
    // cleared pointer makes eventFilter ignore whatever arrives until then.
    deleteLater();
}
