#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QGridLayout;
class QWidget;
class VemtoDialog;

// Turns controls placed by rectangles into a grid layout. Every left and right edge of the
// controls is a column line and every top and bottom edge a row line, so the grid keeps the
// order, alignment and gaps of the placement; each column and row is at least as large as it
// was placed, and grows where a control's text needs more. When the window grows, the extra
// room goes to the columns and rows where the controls anchored to both sides are and where
// no control fixed to one side would be moved off its place.
class DialogGridLayout
{
public:
    // Anchor bits as the dialog base uses them.
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    struct Placed
    {
        QWidget* control = nullptr;
        QRect rect;
        int anchors = Left | Top;
    };

    // A grid on the owner holding the controls. `design` (when valid) is the client area the
    // controls were placed in: what lies beyond it is cut off, and with `keepMargins` its
    // right and bottom edges are grid lines too, so the margin there stays.
    static QGridLayout* build(QWidget* owner, const QList<Placed>& controls, QSize design, bool keepMargins);
};

// Where the dialog placed the control (pixels at the dialog's font); empty when it did not.
QRect placedRect(const VemtoDialog& dialog, const QWidget* control);
