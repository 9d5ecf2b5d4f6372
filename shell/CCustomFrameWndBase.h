#pragma once

#include "shell/kit/CommandTarget.h"

#include <QColor>
#include <QMdiSubWindow>

// What every MDI child frame of the program shares: a command target of its own and the
// colour of its tab in the main frame's document tab bar.
class CCustomFrameWndBase : public QMdiSubWindow, public CommandTarget
{
    Q_OBJECT
public:
    explicit CCustomFrameWndBase(QWidget* parent = nullptr) : QMdiSubWindow(parent) {}

    virtual QColor GetTabColor() const { return QColor(210, 210, 210); }
};
