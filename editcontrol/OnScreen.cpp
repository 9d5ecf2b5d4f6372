/*
 * Moves and shrinks popup rectangles to fit a screen's available area, leaving them unchanged when
 * no widget or screen is known.
 */
#include "editcontrol/OnScreen.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

QRect OnScreen::fit(const QRect& wanted, const QWidget* near)
{
    const QScreen* screen = near ? near->screen() : nullptr;
    if (!screen)
        return wanted;
    return fitInto(wanted, screen->availableGeometry());
}

QRect OnScreen::fitInto(const QRect& wanted, const QRect& room)
{
    // Shrinking first keeps the clamp limits below in order, as std::clamp requires.
    QRect placed(wanted.topLeft(), wanted.size().boundedTo(room.size()));
    // QRect::right() is left + width - 1, hence the + 1: in a room from 0 to 1919, a width of 300
    // allows a left of at most 1620.
    placed.moveLeft(std::clamp(placed.left(), room.left(), room.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), room.top(), room.bottom() + 1 - placed.height()));
    return placed;
}

QRect OnScreen::fitFramed(const QRect& client, const QMargins& frame, const QRect& room)
{
    return fitInto(client.marginsAdded(frame), room).marginsRemoved(frame);
}
