/*
 * A spin box whose steps are clamped to its bounds, while typed integers outside them stay
 * Intermediate instead of being refused key by key.
 */
#include "shell/kit/CCustomItemSpin.h"

#include <QRegularExpression>

#include <algorithm>

CCustomItemSpin::CCustomItemSpin(const QString& caption, int value, int lower, int upper, QWidget* parent)
    : QSpinBox(parent), m_caption(caption)
{
    setObjectName(caption);
    // The range must precede the value, since setValue clamps to the range in force.
    setRange(lower, upper);
    setValue(value);
}

void CCustomItemSpin::OnSpinDelta(int delta)
{
    interpretText();
    // The 64-bit sum keeps a step near the int limits from overflowing before the clamp.
    const qint64 next = qint64(value()) + delta;
    setValue(int(std::clamp<qint64>(next, minimum(), maximum())));
}

QValidator::State CCustomItemSpin::validate(QString& input, int&) const
{
    static const QRegularExpression integerText(QStringLiteral("^\\s*[-+]?\\d{0,10}\\s*$"));
    if (!integerText.match(input).hasMatch())
        return QValidator::Invalid;
    bool isInteger = false;
    const int typed = input.trimmed().toInt(&isInteger);
    return isInteger && typed >= minimum() && typed <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}
