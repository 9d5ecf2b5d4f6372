#pragma once

#include "rundebug/ui/PanOutputCommandBase.h"

// The run output: an application's console, with its input typed after the output.
class PanRun : public PanOutputCommandBase
{
    Q_OBJECT
public:
    explicit PanRun(QWidget* parent = nullptr);
    // Posts the notice (1).
    void onCommandFinished() override;
};
