#pragma once

#include <QSpinBox>

// The property grid's numeric item with a spin button: the value stays between its lower and
// upper bound whether it is typed or spun.
class CCustomItemSpin : public QSpinBox
{
    Q_OBJECT
public:
    CCustomItemSpin(const QString& caption, int value, int lower, int upper, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    // The value as the grid stores it: decimal text.
    QString valueText() const { return QString::number(value()); }
    // Commits the typed text, then adds the delta, clamped to the bounds.
    void OnSpinDelta(int delta);

    void stepBy(int steps) override { OnSpinDelta(steps); }

private:
    QString m_caption;
};
