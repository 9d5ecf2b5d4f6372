#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Places a popup (completion list, call tip) inside the available geometry of the screen of
// the widget it belongs to: moved left or up as far as needed, never cut at the right or
// bottom edge, and shrunk only when it is larger than the screen.
class OnScreen
{
public:
    static QRect fit(const QRect& wanted, const QWidget* near);
    // The same inside a given room.
    static QRect fitInto(const QRect& wanted, const QRect& room);
    // A window's client area whose frame (title bar and borders, `frame` wide on each side)
    // must lie inside the room: the frame is fitted, the client area is what it holds.
    static QRect fitFramed(const QRect& client, const QMargins& frame, const QRect& room);
};
