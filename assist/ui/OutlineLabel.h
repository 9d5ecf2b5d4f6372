#pragma once

#include <QLabel>

// The centred bold message of the outline views ("(No Outline Available)", "(Loading...)"):
// height 14, weight 700, on one white background made once.
class OutlineLabel : public QLabel
{
    Q_OBJECT
public:
    OutlineLabel(const QString& text, int id, QWidget* parent);
};
