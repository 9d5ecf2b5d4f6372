#include "shell/kit/CCustomItemSpin.h"

#include <algorithm>

CCustomItemSpin::CCustomItemSpin(const QString& caption, int value, int lower, int upper, QWidget* parent)
    : QSpinBox(parent), m_caption(caption)
{
    setObjectName(caption);
    setRange(lower, upper);
    setValue(value);
}

void CCustomItemSpin::OnSpinDelta(int delta)
{
    interpretText();
    const qint64 next = qint64(value()) + delta;
    setValue(int(std::clamp<qint64>(next, minimum(), maximum())));
}
