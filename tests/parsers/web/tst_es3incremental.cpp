// Incremental parse: after an edit in one function of a long script, the other functions are
// taken over from the previous parse and the tree equals that of a full parse.

#include "Es3IncTokenStream.h"
#include "Es3TestUtil.h"

#include <gtest/gtest.h>

namespace {

// About 2,000 lines: 180 functions of 11 lines, with statements between them.
std::string longScript(int editedFunction, const std::string& edit)
{
    // The script grows by twelve lines for each of the 180 functions, eleven in the function and
    // one call after it, so with this first line it has 2,161 lines before any edit.
    std::string s = "var total = 0;\n";
    for (int i = 0; i < 180; ++i) {
        const std::string n = std::to_string(i);
        s += "function f" + n + "(a, b) {\n";
        s += "  var x = a + " + n + ", y = b * 2;\n";
        s += "  if (x > y) {\n";
        // This statement and the return below have no semicolon, so a closing brace has to end
        // them.
        s += "    x = y\n";
        s += "  } else {\n";
        s += "    y = x;\n";
        s += "  }\n";
        s += "  var o = {k: x, h: function (z) { return z / 2; }};\n";
        // The edit goes between two statements of one body, so the text outside that function
        // stays the same in both versions.
        if (i == editedFunction)
            s += edit;
        s += "  for (var i = 0; i < 3; i++) total += o.h(i);\n";
        s += "  return [x, y, o]\n";
        s += "}\n";
        s += "total = f" + n + "(1, 2).length;\n";
    }
    return s;
}

std::string fullParseDump(const std::string& text)
{
    return dumpEs3Parse(parseEs3ForTest(text));
}

int countReusedFunctions(const Es3IncTokenStream& stream)
{
    int n = 0;
    // Only the type of a root itself counts: a function expression inside a root that was taken
    // over, such as h in the object o, is not looked for.
    for (const antlr::RefAST& root : stream.reusedRoots)
        n += root->getType() == ES3TokenTypes::LITERAL_function ? 1 : 0;
    return n;
}

// One change to one function of the long script: before is replaced by after. An empty before
// makes it a pure insertion, an empty after a deletion. The function index must lie in 0 to 179,
// or neither text would hold the edit.
struct Edit
{
    const char* name;
    int function;
    std::string before;
    std::string after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Edit;
// failures then show the edit's name instead of its raw bytes.
void PrintTo(const Edit& edit, std::ostream* os)
{
    *os << edit.name;
}

class Es3IncrementalTest : public ::testing::TestWithParam<Edit>
{
};

TEST_P(Es3IncrementalTest, OtherFunctionsAreReusedAndTheTreeEqualsAFullParse)
{
    const Edit& edit = GetParam();
    const std::string first = longScript(edit.function, edit.before);
    const std::string second = longScript(edit.function, edit.after);
    ASSERT_GE(std::count(second.begin(), second.end(), '\n'), 2000);

    // With no previous stream there is nothing to take over. This stream is declared before the
    // second one, which is given its address, and so outlives it.
    Es3IncTokenStream firstStream(first, nullptr);
    const Es3ParseResult firstResult = parseEs3Incremental(firstStream);
    EXPECT_TRUE(firstStream.reusedRoots.empty());
    EXPECT_EQ(firstDifference(fullParseDump(first), dumpEs3Parse(firstResult)), "");

    Es3IncTokenStream secondStream(second, &firstStream);
    const Es3ParseResult secondResult = parseEs3Incremental(secondStream);
    EXPECT_EQ(firstDifference(fullParseDump(second), dumpEs3Parse(secondResult)), "");
    // Every function but the edited one (and the one whose end the look-ahead saw) is taken over.
    EXPECT_GE(countReusedFunctions(secondStream), 175) << edit.name;
}

// LineEndBeforePostfix moves "++" across a line end, so it changes from a prefix of y to a postfix
// of x. BrokenStatement checks that a new error is reported as in a full parse.
const Edit edits[] = {
    {"AddedStatement", 90, "", "  total++;\n"},
    {"ChangedLiteral", 10, "  x = 1;\n", "  x = 12345;\n"},
    {"BrokenStatement", 150, "", "  var = ;\n"},
    {"LineEndBeforePostfix", 42, "  x\n  ++y;\n", "  x++\n  y;\n"},
    {"FirstFunction", 0, "", "  y = /re/.test(x) ? 1 : 2;\n"},
    {"LastFunction", 179, "  x = 1;\n", ""},
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Edits, Es3IncrementalTest, ::testing::ValuesIn(edits),
    [](const ::testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

TEST(Es3IncrementalReuseTest, ABlockWithErrorsIsParsedAgainSoItsErrorsStay)
{
    // Only "a b" is wrong here. The second text just appends "d;", leaving f unchanged, yet its
    // error must be reported again.
    const std::string text = "function f() { a b }\nfunction g() { c }\n";
    Es3IncTokenStream first(text, nullptr);
    const Es3ParseResult r1 = parseEs3Incremental(first);
    ASSERT_EQ(r1.errors.size(), 1u);
    Es3IncTokenStream second(text + "d;\n", &first);
    const Es3ParseResult r2 = parseEs3Incremental(second);
    EXPECT_EQ(r2.errors.size(), 1u);
    EXPECT_EQ(firstDifference(fullParseDump(text + "d;\n"), dumpEs3Parse(r2)), "");
}

TEST(Es3IncrementalReuseTest, AReusedStatementKeepsTheLineEndAfterIt)
{
    // The statement before the edit ends at a line end that the next statement's parse must see.
    const std::string a = "x = function () { return 1 }\n(y)\nz = 2\n";
    // Only the last literal differs. The "(y)" continues the expression before it as a call, so
    // the line end after it is all that separates that statement from z.
    const std::string b = "x = function () { return 1 }\n(y)\nz = 3\n";
    Es3IncTokenStream first(a, nullptr);
    // The result is dropped; this parse runs only so that its stream can serve as the previous
    // one.
    parseEs3Incremental(first);
    Es3IncTokenStream second(b, &first);
    const Es3ParseResult r = parseEs3Incremental(second);
    EXPECT_EQ(firstDifference(fullParseDump(b), dumpEs3Parse(r)), "");
}

} // namespace
