#include "shell/kit/DialogGridLayout.h"

#include "shell/kit/VemtoDialog.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace {

// One direction of the grid: the lines, and per control its first cell and span.
struct Axis
{
    int near;   // the anchor bit of the left (top) side
    int far;    // the anchor bit of the right (bottom) side
    QList<int> lines;
    QList<int> first;
    QList<int> span;
    QList<int> stretch;

    int cellOf(int line) const { return int(std::lower_bound(lines.begin(), lines.end(), line) - lines.begin()); }
    int cells() const { return int(lines.size()) - 1; }
};

bool grows(int anchors, const Axis& axis)
{
    return (anchors & axis.near) && (anchors & axis.far);
}

bool keptFar(int anchors, const Axis& axis)
{
    return (anchors & axis.far) && !(anchors & axis.near);
}

// Lines from the controls' extents (begin, end) in one direction, cells per control, and the
// cells that take the window's extra room.
void measure(Axis& axis, const QList<std::pair<int, int>>& extents, const QList<int>& anchors, int designEnd)
{
    axis.lines = { 0 };
    for (const auto& e : extents)
        axis.lines << e.first << e.second;
    if (designEnd > 0)
        axis.lines << designEnd;
    std::sort(axis.lines.begin(), axis.lines.end());
    axis.lines.erase(std::unique(axis.lines.begin(), axis.lines.end()), axis.lines.end());
    for (const auto& e : extents) {
        const int a = axis.cellOf(e.first);
        axis.first << a;
        axis.span << std::max(1, axis.cellOf(e.second) - a);
    }
    // A cell earns a point for each control that grows across it and loses one for each
    // control fixed to one side that it would move: cells before a control kept at the near
    // side, cells after a control kept at the far side.
    QList<int> score(axis.cells(), 0);
    bool anyGrows = false;
    for (qsizetype i = 0; i < extents.size(); ++i) {
        const int a = axis.first.at(i);
        const int b = a + axis.span.at(i);
        for (int c = 0; c < axis.cells(); ++c) {
            if (grows(anchors.at(i), axis)) {
                if (c >= a && c < b)
                    ++score[c];
            } else if (keptFar(anchors.at(i), axis)) {
                if (c >= b)
                    --score[c];
            } else if (c < a) {
                --score[c];
            }
        }
        anyGrows = anyGrows || grows(anchors.at(i), axis);
    }
    const int best = score.isEmpty() ? 0 : *std::max_element(score.begin(), score.end());
    axis.stretch = QList<int>(axis.cells(), 0);
    if (anyGrows && best > 0)
        for (int c = 0; c < axis.cells(); ++c)
            axis.stretch[c] = score.at(c) == best ? 1 : 0;
}

bool spansStretch(const Axis& axis, qsizetype i)
{
    for (int c = axis.first.at(i); c < axis.first.at(i) + axis.span.at(i); ++c)
        if (axis.stretch.at(c))
            return true;
    return false;
}

bool anyStretch(const Axis& axis)
{
    return std::any_of(axis.stretch.begin(), axis.stretch.end(), [](int s) { return s > 0; });
}

} // namespace

QGridLayout* DialogGridLayout::build(QWidget* owner, const QList<Placed>& controls, QSize design, bool keepMargins)
{
    const QRect area = design.isValid() ? QRect(QPoint(0, 0), design) : QRect(0, 0, 1 << 20, 1 << 20);
    QList<Placed> kept;
    QList<std::pair<int, int>> xs, ys;
    QList<int> anchors;
    for (const Placed& p : controls) {
        if (!p.control)
            continue;
        QRect r = p.rect.intersected(area);
        if (r.isNull())
            r = QRect(std::clamp(p.rect.x(), 0, area.right()), std::clamp(p.rect.y(), 0, area.bottom()), 0, 0);
        kept << p;
        xs << std::pair(r.left(), r.left() + std::max(1, r.width()));
        ys << std::pair(r.top(), r.top() + std::max(1, r.height()));
        anchors << p.anchors;
    }
    Axis h{ Left, Right, {}, {}, {}, {} };
    Axis v{ Top, Bottom, {}, {}, {}, {} };
    measure(h, xs, anchors, keepMargins && design.isValid() ? design.width() : 0);
    measure(v, ys, anchors, keepMargins && design.isValid() ? design.height() : 0);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int c = 0; c < h.cells(); ++c) {
        grid->setColumnMinimumWidth(c, h.lines.at(c + 1) - h.lines.at(c));
        grid->setColumnStretch(c, h.stretch.at(c));
    }
    for (int r = 0; r < v.cells(); ++r) {
        grid->setRowMinimumHeight(r, v.lines.at(r + 1) - v.lines.at(r));
        grid->setRowStretch(r, v.stretch.at(r));
    }
    // Where nothing grows, the extra room stays empty after the last line.
    if (!anyStretch(h))
        grid->setColumnStretch(h.cells(), 1);
    if (!anyStretch(v))
        grid->setRowStretch(v.cells(), 1);

    for (qsizetype i = 0; i < kept.size(); ++i) {
        QWidget* w = kept.at(i).control;
        const int a = anchors.at(i);
        // A control that keeps its size stays at its side of cells that grow, as large as it
        // was placed or as its text needs; elsewhere it fills its cells.
        Qt::Alignment align;
        if (!grows(a, h) && spansStretch(h, i)) {
            align |= keptFar(a, h) ? Qt::AlignRight : Qt::AlignLeft;
            w->setMinimumWidth(std::max(w->minimumWidth(), xs.at(i).second - xs.at(i).first));
        }
        if (!grows(a, v) && spansStretch(v, i)) {
            align |= keptFar(a, v) ? Qt::AlignBottom : Qt::AlignTop;
            w->setMinimumHeight(std::max(w->minimumHeight(), ys.at(i).second - ys.at(i).first));
        }
        // Lists, editors and fields ask for a size of their own (a combo box the width of its
        // longest item); here they get the room they were placed in and what the grid adds.
        if (qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)) {
            QSizePolicy policy = w->sizePolicy();
            if (!(align & Qt::AlignHorizontal_Mask))
                policy.setHorizontalPolicy(QSizePolicy::Ignored);
            if (qobject_cast<QAbstractScrollArea*>(w) && !(align & Qt::AlignVertical_Mask))
                policy.setVerticalPolicy(QSizePolicy::Ignored);
            w->setSizePolicy(policy);
        }
        grid->addWidget(w, v.first.at(i), h.first.at(i), v.span.at(i), h.span.at(i), align);
    }
    owner->setLayout(grid);
    return grid;
}

QRect placedRect(const VemtoDialog& dialog, const QWidget* control)
{
    for (const VemtoDialogControl& c : dialog.anchoredControls())
        if (c.window == control)
            return c.rect;
    return {};
}
