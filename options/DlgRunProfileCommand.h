#pragma once

#include "options/DlgCompilerCommand.h"

// The run profile's Command page: the command line, computed or edited by hand. It is the
// JDK profile's command page with the run profile's ids.
class DlgRunProfileCommand : public DlgCompilerCommand
{
    Q_OBJECT
public:
    explicit DlgRunProfileCommand(QDialog* owner);
};
