#pragma once

#include <QSpinBox>

// The property grid's numeric item with a spin button: spinning keeps the value between its
// lower and upper bound. Any integer can be typed; the grid checks a typed one against the
// bounds when the edit ends and tells the user when it is outside them, instead of the box
// dropping the keys that would go past a bound.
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
    QValidator::State validate(QString& input, int& pos) const override;

private:
    QString m_caption;
};
