#pragma once

#include "webmodel/JsFileUnit.h"
#include "webmodel/JsModelDump.h"
#include "webmodel/JsScriptWalk.h"
#include "webmodel/JsTypeLibrary.h"

#include <string>
#include <vector>

// The library is loaded once per test program, before any test makes a thread.
inline void loadJsLibraryForTests()
{
    loadBuiltinJsTypes();
}

// A script parsed and walked as the source file does it; walker reports are collected.
struct WalkedScript
{
    JsFileUnitRef unit;
    std::vector<std::string> reports;
    size_t syntaxErrors = 0;
};

inline WalkedScript walkScript(const std::string& text)
{
    loadJsLibraryForTests();
    WalkedScript out;
    Es3ParseResult parsed = parseEs3Text(text);
    out.syntaxErrors = parsed.errors.size();
    JsWalkResult walked = walkEs3Program(parsed.tree, [&](const std::string& m) { out.reports.push_back(m); });
    out.unit = walked.unit;
    return out;
}

inline std::string modelOf(const std::string& text)
{
    WalkedScript walked = walkScript(text);
    return dumpJsModel(*walked.unit);
}

// The first line of an evaluation ("type=NAME").
inline std::string typeOf(const std::string& text, const std::string& expression, int line = 0, int column = 0)
{
    WalkedScript walked = walkScript(text);
    std::string out = dumpJsEvaluation(*walked.unit, expression, line, column);
    return out.substr(0, out.find('\n'));
}
