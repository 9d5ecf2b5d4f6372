#pragma once

#include <QRect>

class QWidget;

// Places a popup (completion list, call tip) inside the available geometry of the screen of
// the widget it belongs to: moved left or up as far as needed, never cut at the right or
// bottom edge, and shrunk only when it is larger than the screen.
class OnScreen
{
public:
    static QRect fit(const QRect& wanted, const QWidget* near);
};
