#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// Keeps a top-level window whole on the screen when it first shows, its frame (title bar and
// borders) included, whatever the scale. The client area is placed inside the available
// geometry with the frame known so far; the window manager's frame is known only once the
// window is framed and exposed, so the placement is checked again then and the window moved
// (or shrunk) until its frame lies inside. The watch ends with that check, or with the user's
// first key or click in the window; a maximised or full-screen window is the window
// manager's to place.
class FrameOnScreen : public QObject
{
public:
    // Gives the window the client area `wanted`, fitted to the screen it lies on most; with
    // `watch` (the caller shows the window next) its first showing is watched as above.
    static void place(QWidget* window, const QRect& wanted, bool watch);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FrameOnScreen(QWidget* window);
    // Fits the window's frame as known now; true when the frame was known.
    bool fitFrame();
    void stop();

    QPointer<QWidget> m_window;
};
