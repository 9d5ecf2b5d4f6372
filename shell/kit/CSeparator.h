#pragma once

#include <QFrame>

// The etched line between a dialog's page area and its buttons.
class CSeparator : public QFrame
{
    Q_OBJECT
public:
    explicit CSeparator(QWidget* parent = nullptr);
};
