/*
 * Runs a fresh ES3 walker over the program tree and returns the unit it filled with its report
 * count; exceptions pass to the caller.
 */
#include "webmodel/JsScriptWalk.h"

#include "grammars/ES3Walker.hpp"

JsWalkResult walkEs3Program(const antlr::RefAST& tree, const Es3WalkerSink& sink, std::function<bool()> stopTest)
{
    ES3Walker walker;
    if (sink)
        walker.setReportSink(sink);
    walker.setStopTest(std::move(stopTest));
    walker.program(tree, false);
    JsWalkResult result;
    result.unit = walker.scopeContext().fileUnit;
    result.walkerReports = walker.reportCount();
    return result;
}
