#pragma once

// Parse and walk of one script into a new file unit, as the JavaScript source file does it
// (the source file adds its locks, log lines and error list around the two steps).

#include "webmodel/ES3WalkerBase.h"
#include "webmodel/JsFileUnit.h"

#include "parsers/web/ES3Parse.h"

struct JsWalkResult
{
    JsFileUnitRef unit;
    int walkerReports = 0;
};

// Walks a program tree (a sibling chain of statements) into a new unit's global scope. A stop
// test that answers true between two top-level statements ends the walk with KillThreadException.
JsWalkResult walkEs3Program(const antlr::RefAST& tree, const Es3WalkerSink& sink = {}, std::function<bool()> stopTest = {});
