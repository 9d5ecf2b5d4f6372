// The tree walker filling the JavaScript model: one row per case, a few lines of script checked
// through the declarations dump and through expression types.

#include "JsModelTestUtil.h"

#include "webmodel/ES3WalkerBase.h"

#include "parsers/web/ES3Parse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Walks short scripts and compares the result with expected text: the dumped declarations, the
// type of an expression at a place, or the text of a member chain. Two tables hold most of the
// cases. Each row runs as its own test and walks its script afresh, so no row depends on another.
// In the expected dumps a line gives place, kind, name and type, is indented by two blanks per
// level, and shows "-" where no type is known.
struct ModelCase
{
    const char* name;
    const char* script;
    const char* model;
};

// The place is that of the name in the last declaration or assignment that set it: in "var s = 1;
// s += 't';" s is declared at 1:5 but dumped at 1:12, where it becomes a String. Objects made only
// as links of a chain have no place and show 0:0. A function without a typed return is void. A
// plain assignment declares its target, yet the target of "for (j in o)" is not declared.
const ModelCase modelCases[] = {
    {"second var reuses the member at its position", "var x = 1; var x = 's';", "1:16 var x String\n"},
    {"var list in order", "var a = 1, b;", "1:5 var a Number\n1:12 var b -\n"},
    {"undeclared assignment declares", "x = 1;", "1:1 var x Number\n"},
    {"+= with a string makes String", "var s = 1; s += 't';", "1:12 var s String\n"},
    {"+= of numbers stays Number", "var n = 1; n += 2;", "1:12 var n Number\n"},
    {"-= makes Number", "var s = 's'; s -= 1;", "1:14 var s Number\n"},
    {"s = s + 't' keeps String", "var s = 's'; s = s + 't';", "1:14 var s String\n"},
    {"chained assignment", "var y = x = 'a';", "1:5 var y String\n1:9 var x String\n"},
    // Only the last name of a chain gets the assignment's position.
    {"member chain creates the missing objects", "function f(){}\na.b.c = f;",
        "0:0 var a UserObject\n  0:0 var b UserObject\n    2:5 function c() void\n1:10 function f() void\n"},
    {"nested object literals", "o = {p: {q: 1}};", "1:1 var o UserObject\n  1:6 var p UserObject\n    1:10 var q Number\n"},
    {"empty object literal has no class of its own", "var o = {};", "1:5 var o Object\n"},
    {"quoted property name", "var o = {'a b': 1};", "1:5 var o UserObject\n  1:10 var a b Number\n"},
    {"function with parameters and locals", "function f(a, b) { var c = 'x'; }",
        "1:10 function f(a,b) void\n  1:12 var a -\n  1:15 var b -\n  1:24 var c String\n"},
    {"last typed return wins", "function h(){ return 1; return 'a'; }", "1:10 function h() String\n"},
    {"return null leaves the return type", "function g(){ return null; }", "1:10 function g() void\n"},
    {"return of a sequence gives no type", "function g(a, b){ return a, b; }", "1:10 function g(a,b) void\n  1:12 var a -\n  1:15 var b -\n"},
    {"called function expression", "var r = (function(){ return 1; })();", "1:5 var r Number\n1:20 function () Number\n"},
    {"anonymous function named by its variable", "var f = function(){};", "1:5 function f() void\n1:19 function () void\n"},
    {"named function expression keeps its name", "var g = function h(){};", "1:5 function g() void\n1:18 function h() void\n"},
    {"catch variable is not declared", "try { } catch (e) { var v = 1; }", "1:25 var v Number\n"},
    {"for declarations", "for (var i = 0; i < 3; i++) {}\nfor (var k in o) {}\nfor (j in o) {}",
        "1:10 var i Number\n2:10 var k -\n"},
    {"switch clauses in the parser's order", "switch (x) { case 1: var a; default: var b; case 2: var c; }",
        "1:26 var a -\n1:42 var b -\n1:57 var c -\n"},
    {"with does not change the scope", "with (o) { var v = 1; }", "1:16 var v Number\n"},
    {"operators", "var a = !x, b = x == y, c = -x, d = typeof x, e = 'a' + 1, f = 1 + 2, g = null || null, h = k ? null : null;",
        "1:5 var a -\n1:13 var b Boolean\n1:25 var c Number\n1:33 var d -\n1:47 var e String\n1:60 var f Number\n"
        "1:71 var g -\n1:89 var h -\n"},
    {"logical or takes the first operand's type", "var a = 'x' || 1, b = null || 2;", "1:5 var a String\n1:19 var b Number\n"},
    {"DOM chains", "var i = document.images.item(0), j = document.images[0], k = document.forms[0].elements;",
        "1:5 var i HTMLImageElement\n1:34 var j HTMLImageElement\n1:58 var k HTMLCollection\n"},
    {"new of a user function", "function Foo(){ this.x = 1; }\nvar foo = new Foo();",
        "1:10 function Foo() void\n2:5 var foo Foo\n  1:22 var x Number\n"},
    {"new of a built-in constructor", "var d = new Date();", "1:5 var d Date\n"},
    {"a function over a variable of another kind", "var f = {a: 1}; function f(){}",
        "1:26 function f() void\n"},
    {"empty script", "", ""},
};

// Empty because the row from GetParam() is all the state a test needs.
class ModelTable : public ::testing::TestWithParam<ModelCase>
{
};

TEST_P(ModelTable, DeclarationsAsDumped)
{
    WalkedScript walked = walkScript(GetParam().script);
    EXPECT_EQ(GetParam().model, dumpJsModel(*walked.unit)) << GetParam().script;
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(walked.reports.empty()) << walked.reports.front();
}

// The rows get no names of their own in the test output: googletest numbers them from 0, so a row
// put in the middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Walker, ModelTable, ::testing::ValuesIn(modelCases));

struct EvalCase
{
    const char* script;
    const char* expression;
    // The place the expression is evaluated from decides which function's locals are visible. Rows
    // with 0, 0 see the global scope only.
    int line;
    int column;
    const char* type;
};

// A trailing dot is ignored, so "x." has the type of x, but a leading or doubled dot gives no
// type. The index value does not matter: o[0] finds the String stored under 1. "new Foo" without
// parentheses is still the function, and only "new Foo()" is an instance. In the last row column
// 40 is the blank before the closing brace of g, so the local of the inner function is visible.
const EvalCase evalCases[] = {
    {"", "document.forms[0].elements.", 0, 0, "type=HTMLCollection"},
    {"", "document.images.item(0)", 0, 0, "type=HTMLImageElement"},
    {"", "document.images[0]", 0, 0, "type=HTMLImageElement"},
    {"", "document.body.childNodes.item(0)", 0, 0, "type=Node"},
    {"", "document.createElement('a').cloneNode(true)", 0, 0, "type=Node"},
    {"", "", 0, 0, "type=none"},
    {"", ".document", 0, 0, "type=none"},
    {"", "document..body", 0, 0, "type=none"},
    {"var x = 's';", "window.x", 0, 0, "type=String"},
    {"var x = 's';", "this.x", 0, 0, "type=String"},
    {"var x = 's';", "x.", 0, 0, "type=String"},
    {"", "undeclared", 0, 0, "type=none"},
    {"var o = {1: 'x'};", "o[0]", 0, 0, "type=String"},
    {"var a = [1, 2];", "a[0]", 0, 0, "type=none"},
    {"function Foo(){ this.x = 1; }", "Foo.prototype.x", 0, 0, "type=Number"},
    {"function Foo(){ this.x = 1; }", "new Foo", 0, 0, "type=Function"},
    {"function Foo(){ this.x = 1; }", "new Foo().x", 0, 0, "type=Number"},
    {"", "Date.prototype", 0, 0, "type=none"},
    {"", "String(1)", 0, 0, "type=String"},
    {"", "new Date()", 0, 0, "type=Date"},
    {"var kids = document.body.childNodes;", "kids[0]", 0, 0, "type=Node"},
    // The body of f runs from its "{" (1:13, outside) to its "}" (1:26, inside).
    {"function f(){ var a = 1; }", "a", 1, 13, "type=none"},
    {"function f(){ var a = 1; }", "a", 1, 14, "type=Number"},
    {"function f(){ var a = 1; }", "a", 1, 26, "type=Number"},
    {"function f(){ var a = 1; }", "a", 1, 27, "type=none"},
    {"function f(){ function g(){ var b = ''; } }", "b", 1, 40, "type=String"},
};

class EvalTable : public ::testing::TestWithParam<EvalCase>
{
};

TEST_P(EvalTable, TypeInScope)
{
    const EvalCase& c = GetParam();
    // The script is passed along with the expression, and the answer includes the "type=" prefix,
    // so the rows spell it out.
    EXPECT_EQ(c.type, typeOf(c.script, c.expression, c.line, c.column)) << c.script << " | " << c.expression;
}

INSTANTIATE_TEST_SUITE_P(Walker, EvalTable, ::testing::ValuesIn(evalCases));

TEST(JsEvaluation, MembersOfTheResolvedClassSortedForDisplay)
{
    WalkedScript walked = walkScript("var o = {b: 1, Ab: 's', a: true};");
    // Sorting ignores case, otherwise Ab would come before a. The count of 4 is made up of the
    // three properties in the literal and toString(), which comes from the built-in object type.
    EXPECT_EQ("type=UserObject\na\tBoolean\nAb\tString\nb\tNumber\ntoString()\tString\nmembers=4\n",
        dumpJsEvaluation(*walked.unit, "o", 0, 0));
}

TEST(JsEvaluation, EmptyFileKnowsOnlyItsOwnNames)
{
    WalkedScript walked = walkScript("");
    // The three names below exist in the unit but are left out of the dump, so an empty dump does
    // not mean an empty scope.
    EXPECT_EQ("", dumpJsModel(*walked.unit));
    for (const char* name : {"this", "self", "window"})
        EXPECT_EQ("type=UserObject", typeOf("", name)) << name;
}

struct ChainCase
{
    const char* source;
    const char* text;
};

TEST(JsWalker, MemberChainTexts)
{
    // Call arguments are dropped, which makes "f(1).x" into "f().x". A quoted index that could be
    // written as a name becomes a dotted member; every other index becomes [0], be it a variable,
    // a number, an empty string or a text such as '1st' or 'x-y'. So "o['name'][i]" turns into
    // "o.name[0]".
    const ChainCase cases[] = {
        {"a.b.c;", "a.b.c"},
        {"f(1).x;", "f().x"},
        {"o['name'][i];", "o.name[0]"},
        {"o['1st'];", "o[0]"},
        {"a[0];", "a[0]"},
        {"a['x-y'];", "a[0]"},
        {"a['x'];", "a.x"},
        {"a('');", "a()"},
        {"a[''];", "a[0]"},
        {"document.forms[0].elements;", "document.forms[0].elements"},
        {"new Foo(1).bar;", "new Foo().bar"},
        {"o[\"it\\\"s\"];", "o[0]"},
    };
    for (const ChainCase& c : cases) {
        Es3ParseResult parsed = parseEs3Text(c.source);
        // Ends the test at the first source without a tree, because the next line needs one.
        ASSERT_TRUE(parsed.tree) << c.source;
        EXPECT_EQ(c.text, memberChainText(parsed.tree)) << c.source;
    }
}

TEST(JsWalker, RecoveredDeclarationsOfABrokenScriptStay)
{
    WalkedScript walked = walkScript("var a = 1;\nvar b = ;\nfunction f() { var c = 2 }\nvar d = 's';");
    EXPECT_GT(walked.syntaxErrors, 0u);
    std::string model = dumpJsModel(*walked.unit);
    EXPECT_NE(std::string::npos, model.find("1:5 var a Number")) << model;
    EXPECT_NE(std::string::npos, model.find("var d String")) << model;
    EXPECT_NE(std::string::npos, model.find("function f() void")) << model;
}

// Operator and member chains come out of the parser as deep left-leaning trees; the walker must
// get through the longest ones and through the parser's deepest nesting.
TEST(JsWalker, DeepestTreesWalkWithoutRunningOutOfStack)
{
    std::string sum = "var s = 'a'";
    std::string chain = "var c = o";
    // Each round adds one operator and one member access, so both trees end up 20000 levels deep
    // on their left side. A walker that called itself once per level would need as many stack
    // frames.
    for (int i = 0; i < 20000; ++i) {
        sum += " + 1";
        chain += ".p";
    }
    sum += ";\n";
    chain += ";\n";
    std::string nested = "var n = ";
    for (int i = 0; i < 390; ++i)
        nested += "(";
    nested += "1";
    // As many closing parentheses as opening ones, so the text stays free of syntax errors.
    for (int i = 0; i < 390; ++i)
        nested += ")";
    nested += ";\n";
    WalkedScript walked = walkScript(sum + chain + nested + "var t = 1;");
    EXPECT_TRUE(walked.reports.empty());
    std::string model = dumpJsModel(*walked.unit);
    // 'a' + 1 is a String, and the type must carry through all the additions that follow. The
    // message is cut to 200 characters to keep a failure readable.
    EXPECT_NE(std::string::npos, model.find("var s String")) << model.substr(0, 200);
    // Finding the last declaration at its place shows that the walk got past all three deep
    // statements.
    EXPECT_NE(std::string::npos, model.find("4:5 var t Number")) << model.substr(0, 200);
}

} // namespace
