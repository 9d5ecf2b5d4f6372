#pragma once

#include "options/DlgOptionsGridPage.h"

// The debugger page: virtual-machine and server time-outs, the port.
class DlgOptionsDebugger : public DlgOptionsGridPage
{
    Q_OBJECT
public:
    DlgOptionsDebugger(QDialog* owner, OptionsEffects& effects)
        : DlgOptionsGridPage(7, QStringLiteral("Debugger"), QStringLiteral("OptionDebugger.html"), owner, effects)
    {
    }
};
