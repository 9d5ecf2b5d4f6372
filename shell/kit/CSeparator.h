#pragma once

#include <QWidget>

// A titled separator line: horizontal with an optional caption over it, vertical when the
// control is taller than wide.
class CSeparator : public QWidget
{
    Q_OBJECT
public:
    // Caption placement: left (blanks after it), centred (blanks around it), right (blanks before it).
    enum Placement { Left, Centre, Right };

    explicit CSeparator(QWidget* parent = nullptr);
    explicit CSeparator(const QString& caption, QWidget* parent = nullptr);

    QString text() const { return m_caption; }
    void setText(const QString& caption);
    Placement placement() const { return m_placement; }
    void setPlacement(Placement placement);
    // Without prefix processing "&" shows as it is written; otherwise it marks a mnemonic.
    void setNoPrefix(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    Placement m_placement = Left;
    bool m_noPrefix = false;
};
