#pragma once

// The end of a tool that used the code model: the model's background work ends before the
// process does, then the process ends without running destructors.

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"

#include <cstdlib>
#include <iostream>

[[noreturn]] inline void finishModelTool(int status)
{
    std::cout.flush();
    GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
    db.shutdownSymbolsDatabase();
    db.getCoreManager().waitForJobs();
    std::_Exit(status);
}
