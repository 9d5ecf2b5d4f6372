#pragma once

// Texts of the JavaScript model for the dump tool and the tests: the declarations of a unit,
// the type of an expression with the members of its class, and the built-in library.

#include <string>

class JsFileUnit;

// One line per declared member of the global scope, members of function bodies and of objects'
// own classes two blanks deeper: "LINE:COL var NAME TYPE", "LINE:COL function NAME(PARAMS) TYPE".
struct JsModelDumpCounts
{
    long members = 0;
    long functions = 0;
};
std::string dumpJsModel(JsFileUnit& unit, JsModelDumpCounts* counts = nullptr);
// "type=NAME" (or none), "NAME<TAB>TYPE" per member of the resolved class, "members=N"; the
// scope is the one at line:column (global scope for line 0).
std::string dumpJsEvaluation(JsFileUnit& unit, const std::string& expression, int line, int column);
// "ID NAME extends=BASE members=N" per id of the library, then "types=N".
std::string dumpJsLibrary();
