#pragma once

#include "rundebug/process/CompilerMessageParser.h"

// One compiler message of the last build, behind one row of the error list.
struct AdmError : CompilerMessage
{
    int number = 0;  // the row's index when it was added

    AdmError() = default;
    AdmError(const CompilerMessage& message, int index) : CompilerMessage(message), number(index) {}
};
