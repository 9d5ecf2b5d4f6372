#pragma once

#include "rundebug/ui/PanOutputCommandBase.h"

// The application server's output.
class PanOutputServer : public PanOutputCommandBase
{
    Q_OBJECT
public:
    explicit PanOutputServer(QWidget* parent = nullptr);
    // Posts the notice (4; lParam: standard error was written).
    void onCommandFinished() override;
};
