// Argument type checks: the type texts of argument expressions (with Java's numeric
// promotion), the overload they choose, the errors recorded on the way, and the literal
// conversion table.

#include "JdkProjectFixture.h"
#include "TypingTestSupport.h"

#include "analysis/ArgumentChecks.h"
#include "analysis/SymbolAtNode.h"

#include "JavaTokenTypes.hpp"

#include <gtest/gtest.h>

namespace {

using typingtest::describe;

// Data parameter of ProjectSuite, whose SetUpTestSuite calls folder() once, copies that folder's
// files into a temporary project, then compiles and parses them for all tests of the suite.
struct ArgumentsTestData
{
    static QString folder() { return QStringLiteral(QUENDRAIL_TEST_DATA "/typing/arguments"); }
};

// The tests share one parsed project, so the model of a/Args.java and its error lists outlive a
// single test. The resolution calls append to those lists, which is why each test has to leave
// them empty for the next one.
class ArgumentsTest : public jdkproject::ProjectSuite<ArgumentsTestData>
{
protected:
    void SetUp() override
    {
        ProjectSuite::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, not from this one.
        // Without this test the lookup would go on with a project whose JDK did not boot or whose
        // sources did not compile.
        if (HasFatalFailure())
            return;
        file = project->file(QStringLiteral("a/Args.java"));
        ASSERT_TRUE(file);
    }
    // googletest runs TearDown even after a fatal failure in SetUp, so file can still be null
    // here. Only the two lists that the argument checks write to are emptied; the parsed tree is
    // kept.
    void TearDown() override
    {
        if (file) {
            file->getErrorLists().semantic().clear();
            file->getErrorLists().type().clear();
        }
    }

    // The METHOD_CALL whose name is marked.
    static antlr::RefAST callAt(const char* marked)
    {
        // Several nodes can start at the marked place, and nodeAt prefers the one whose text the
        // source spells there. For "r += |t(b + i)" the mark is 5 characters in, so the identifier
        // t is found and its parent is the call. A text that does not occur gives a null node,
        // which the caller has to check.
        antlr::RefAST name = project->node(QStringLiteral("a/Args.java"), marked);
        return name ? antlr::RefAST(asTNode(name)->getParent()) : antlr::RefAST();
    }

    // Not owned: the project's file entry holds the model until the suite is torn down. Each test
    // gets a new fixture object, so this starts null every time.
    SourceFileInfo* file = nullptr;
};

// The comma goes in only once something has been written. A single argument of open type, as in
// t(null), therefore joins to an empty string, and so does an empty list.
std::string joined(const std::vector<String>& texts)
{
    std::string out;
    for (const String& text : texts)
        out += (out.empty() ? "" : ",") + text.toStdString(65001);
    return out;
}

struct CallCase
{
    const char* marked;   // the call's name at '|'
    const char* argument; // the argument's type text
    const char* chosen;   // the overload matchArguments chooses ("null": none)
};

// Each row checks one call in three ways: the type texts of its arguments, the overload
// matchArguments picks from them, and the overload reached by navigating from the call's name. The
// last two have to agree, so a change to either resolution path shows up here.
TEST_F(ArgumentsTest, ArgumentTextsAndChosenOverloads)
{
    // Only the first '|' in a marked text is the mark; position() removes that one and searches
    // for the rest. In "r += |t(flag | flag)" the second bar is Java's operator and has to be in
    // the source. The first occurrence in the file counts, so each text should be distinct enough
    // to hit the intended call.
    const CallCase cases[] = {
        // numeric promotion as in Java: byte, short and char become int
        {"r += |t(b + i)", "int", "a.Args.t(int)"},
        {"r += |t(sh * sh)", "int", "a.Args.t(int)"},
        {"r += |t(ch - 'a')", "int", "a.Args.t(int)"},
        {"r += |d(d + fl)", "double", "a.Args.d(double)"},
        {"r += |d(fl * i)", "float", "a.Args.d(double)"},
        // shifts keep the promoted left operand's type
        {"r += |d(l << 2)", "long", "a.Args.d(double)"},
        {"r += |t(i << l)", "int", "a.Args.t(int)"},
        // string concatenation
        {"r += |t(str + 1)", "String", "a.Args.t(String)"},
        // comparisons and logic give boolean; bitwise operators on integers stay integers
        {"r += |t(i == l)", "boolean", "a.Args.t(boolean)"},
        {"r += |t(flag | flag)", "boolean", "a.Args.t(boolean)"},
        {"r += |t(i | 1)", "int", "a.Args.t(int)"},
        {"r += |t(i & i)", "int", "a.Args.t(int)"},
        {"r += |t(obj instanceof Args)", "boolean", "a.Args.t(boolean)"},
        {"r += |t(!flag)", "boolean", "a.Args.t(boolean)"},
        {"r += |t(str == obj)", "boolean", "a.Args.t(boolean)"},
        // index expressions
        {"r += |t(arr[0])", "int", "a.Args.t(int)"},
        {"r += |t(grid[0][1])", "int", "a.Args.t(int)"},
        // conditional
        {"r += |t(flag ? 1 : 2)", "int", "a.Args.t(int)"},
        // byte and char widen to int, long, float and double parameters
        {"r += |t(b);", "byte", "a.Args.t(int)"},
        {"r += |t(ch);", "char", "a.Args.t(int)"},
        {"r += |w(b);", "byte", "a.Args.w(long)"},
        {"r += |t('a');", "char", "a.Args.t(int)"},
        {"r += |f(1);", "int", "a.Args.f(long)"},
        // an exact match goes before boxing
        {"r += |w(boxed);", "Integer", "a.Args.w(Integer)"},
        // null leaves the type open: the first one-parameter candidate takes it
        {"r += |t(null);", "", "a.Args.t(int)"},
        {"r += |n(null);", "", "a.Args.n(int)"},
    };
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const CallCase& c : cases) {
        antlr::RefAST call = callAt(c.marked);
        // Fatal, because the next lines dereference the node.
        ASSERT_TRUE(call) << c.marked;
        // Guards the mark itself: a bar put before something other than a method name would yield
        // a parent of another kind, and the checks below would be about the wrong node.
        ASSERT_EQ(JavaTokenTypes::METHOD_CALL, call->getType()) << c.marked;
        EXPECT_EQ(c.argument, joined(argumentTypes(*file, call))) << c.marked;
        // Declared inside the loop so that an overload chosen for one row cannot be taken for the
        // result of the next.
        MethodInfoRef chosen;
        const bool matched = matchArguments(*file, call, chosen);
        EXPECT_EQ(c.chosen, matched ? describe(LSymbolRef(chosen)) : std::string("null")) << c.marked;
        // Navigation chooses the same overload.
        EXPECT_EQ(c.chosen, describe(findReferencedSymbol(asTNode(call)->getFirstChild()))) << c.marked;
        // The streamed message is evaluated only when the expectation fails, that is when the list
        // is not empty, so front() is valid there.
        EXPECT_TRUE(file->getErrorLists().semantic().empty()) << c.marked << ": " << file->getErrorLists().semantic().front().message;
        EXPECT_TRUE(file->getErrorLists().type().empty()) << c.marked << ": " << file->getErrorLists().type().front().message;
        // Expectations do not stop the loop, so errors from a failing row are dropped here;
        // otherwise every later row would report them again.
        file->getErrorLists().semantic().clear();
        file->getErrorLists().type().clear();
    }
}

// Starts from the name node without calling matchArguments first. As TearDown empties both lists
// after every test, an entry found here would come from the navigation.
TEST_F(ArgumentsTest, NavigationRecordsNoErrors)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    antlr::RefAST call = callAt("r += |t(b + i)");
    ASSERT_TRUE(call);
    findReferencedSymbol(asTNode(call)->getFirstChild());
    EXPECT_TRUE(file->getErrorLists().semantic().empty());
    EXPECT_TRUE(file->getErrorLists().type().empty());
}

// Uses a project of its own instead of ProjectSuite, whose SetUp requires the sources to compile;
// these have to fail.
TEST(ArgumentsSeededTest, UndefinedNamesAndUnmatchedLiteralsAreRecorded)
{
    jdkproject::JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    project.copyTree(QStringLiteral(QUENDRAIL_TEST_DATA "/typing/seeded"));
    // The seeded mistakes are the compiler's too.
    QString messages;
    ASSERT_FALSE(project.compile(&messages));
    EXPECT_TRUE(messages.contains(QLatin1String("cannot find symbol"))) << messages.toStdString();
    EXPECT_TRUE(messages.contains(QLatin1String("no suitable method found for h(int)"))) << messages.toStdString();
    EXPECT_TRUE(messages.contains(QLatin1String("no suitable method found for t(int,int)"))) << messages.toStdString();
    EXPECT_TRUE(messages.contains(QLatin1String("bad operand types for binary operator '&'"))) << messages.toStdString();
    // One for each of the four messages above. A further mistake slipped into the fixture by
    // accident would raise the count and fail here, before it can blur the checks on the recorded
    // errors.
    EXPECT_EQ(4, messages.count(QLatin1String(": error:"))) << messages.toStdString();
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("s/Seeded.java"));
    ASSERT_TRUE(file);

    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // t(undeclared): "undefined field" at the name; its open type is taken by t(int).
    antlr::RefAST call(asTNode(project.node(QStringLiteral("s/Seeded.java"), "|t(undeclared)"))->getParent());
    // Reused for all three calls below; it is read only after a match that succeeded.
    MethodInfoRef chosen;
    ASSERT_TRUE(matchArguments(*file, call, chosen));
    EXPECT_EQ("s.Seeded.t(int)", describe(LSymbolRef(chosen)));
    // Fatal, because the following lines index the first entry.
    ASSERT_EQ(1u, file->getErrorLists().semantic().size());
    EXPECT_EQ("undefined field", file->getErrorLists().semantic()[0].message);
    EXPECT_EQ("undeclared", file->getErrorLists().semantic()[0].token->getText());
    // position() takes the first occurrence of the text, wherever it stands. An earlier
    // "undeclared" in Seeded.java, even in a comment, would move the expected place away from the
    // argument.
    const std::pair<int, int> at = project.position(QStringLiteral("s/Seeded.java"), "|undeclared");
    EXPECT_EQ(at.first, file->getErrorLists().semantic()[0].token->getLine());
    EXPECT_EQ(at.second, file->getErrorLists().semantic()[0].token->getColumn());
    EXPECT_TRUE(file->getErrorLists().type().empty());

    // h(1) with h(byte) and h(boolean): no candidate takes an int.
    file->getErrorLists().semantic().clear();
    antlr::RefAST h(asTNode(project.node(QStringLiteral("s/Seeded.java"), "|h(1)"))->getParent());
    // Java allows byte b = 1, but a method call does not narrow a constant, so h(byte) refuses the
    // int. The failure is told by the return value alone; nothing is recorded as a semantic error.
    EXPECT_FALSE(matchArguments(*file, h, chosen));
    EXPECT_TRUE(file->getErrorLists().semantic().empty());

    // t(flag & 1): the operands do not fit; a type error at the operator, on a token of its
    // own (text and place of the node), and the open type goes to the first candidate.
    antlr::RefAST mixed(asTNode(project.node(QStringLiteral("s/Seeded.java"), "|t(flag & 1)"))->getParent());
    ASSERT_TRUE(matchArguments(*file, mixed, chosen));
    EXPECT_EQ("s.Seeded.t(int)", describe(LSymbolRef(chosen)));
    ASSERT_EQ(1u, file->getErrorLists().type().size());
    // The second line is the left operand's type, the operator and the right operand's type,
    // joined without spaces.
    EXPECT_EQ("incompatible types:\nboolean&int", file->getErrorLists().type()[0].message);
    // A reference into the list's first entry, so the list must not be cleared while it is in use.
    const antlr::RefToken& token = file->getErrorLists().type()[0].token;
    EXPECT_EQ("&", token->getText());
    const std::pair<int, int> amp = project.position(QStringLiteral("s/Seeded.java"), "flag |& 1");
    EXPECT_EQ(amp.first, token->getLine());
    EXPECT_EQ(amp.second, token->getColumn());
    EXPECT_TRUE(file->getErrorLists().semantic().empty());
}

// convertPrimitiveType gives its answer twice, in the value argument and as the return value. With
// strict set, a refused narrowing carries the loss suffix: a long literal for an int target gives
// "long" plus the suffix, and plain "long" without strict. Where the target fits, its own name
// comes back, as with long to float.
TEST(ArgumentTextsTest, ConvertPrimitiveTypeTable)
{
    const std::string loss = LossOfPrecisionSuffix;
    struct Case
    {
        int kind;
        const char* target;
        bool strict;
        // A std::string rather than a character pointer, since some rows are built by appending
        // the suffix.
        std::string expected;
    };
    const Case cases[] = {
        {JavaTokenTypes::LITERAL_true, "int", true, "boolean"},
        {JavaTokenTypes::LITERAL_false, "", false, "boolean"},
        {JavaTokenTypes::LITERAL_null, "String", true, "before"},
        {JavaTokenTypes::NUM_INT, "", false, "int"},
        {JavaTokenTypes::NUM_INT, "long", false, "long"},
        {JavaTokenTypes::NUM_INT, "char", false, "char"},
        {JavaTokenTypes::NUM_INT, "short", false, "short"},
        {JavaTokenTypes::NUM_INT, "byte", false, "int"},
        {JavaTokenTypes::NUM_INT, "String", false, "int"},
        {JavaTokenTypes::CHAR_LITERAL, "int", false, "int"},
        {JavaTokenTypes::CHAR_LITERAL, "double", false, "double"},
        {JavaTokenTypes::CHAR_LITERAL, "short", false, "char"},
        {JavaTokenTypes::STRING_LITERAL, "int", false, "String"},
        {JavaTokenTypes::NUM_FLOAT, "int", true, "float" + loss},
        {JavaTokenTypes::NUM_FLOAT, "long", false, "float"},
        {JavaTokenTypes::NUM_FLOAT, "double", true, "double"},
        {JavaTokenTypes::NUM_LONG, "int", true, "long" + loss},
        {JavaTokenTypes::NUM_LONG, "int", false, "long"},
        {JavaTokenTypes::NUM_LONG, "float", false, "float"},
        {JavaTokenTypes::NUM_LONG, "double", true, "double"},
        {JavaTokenTypes::NUM_DOUBLE, "float", true, "double" + loss},
        {JavaTokenTypes::NUM_DOUBLE, "long", false, "double"},
        {JavaTokenTypes::NUM_DOUBLE, "int", true, "double" + loss},
        {ShortValueKind, "int", true, "int"},
        {ShortValueKind, "char", true, "char"},
        {ShortValueKind, "byte", true, "short"},
    };
    for (const Case& c : cases) {
        // A marker that is no type name, so an untouched value can be recognised; the null
        // literal's row expects exactly that.
        String value("before");
        String answer = convertPrimitiveType(c.kind, String(c.target), value, c.strict);
        EXPECT_EQ(c.expected, value.toStdString(65001)) << c.kind << " -> " << c.target;
        EXPECT_EQ(value.toStdString(65001), answer.toStdString(65001));
    }
}

TEST(ArgumentTextsTest, PrimitiveNamesAndRanks)
{
    for (const char* name : {"int", "double", "float", "short", "long", "boolean", "char", "byte", "void"})
        EXPECT_TRUE(isPrimitiveTypeName(String(name))) << name;
    // The empty text stands for an open type elsewhere in these tests and does not count as
    // primitive, nor does an array of primitives.
    for (const char* name : {"Integer", "String", "", "int[]"})
        EXPECT_FALSE(isPrimitiveTypeName(String(name))) << name;
    // Ranks rise in widening order from short to double. Zero does not mean "not numeric": byte
    // and char share it with boolean and String, so code comparing ranks has to treat those two
    // separately.
    const std::pair<const char*, int> ranks[] = {{"short", 1}, {"int", 2}, {"long", 3}, {"float", 4}, {"double", 5},
                                                  {"byte", 0},  {"char", 0}, {"boolean", 0}, {"String", 0}};
    for (const auto& rank : ranks)
        EXPECT_EQ(rank.second, numericRank(String(rank.first))) << rank.first;
}

// The phase sets which conversions are allowed, so the same pair can change its answer: Object
// refuses an int under WideningMatch and accepts it under BoxingMatch.
TEST_F(ArgumentsTest, ParameterAcceptance)
{
    struct Case
    {
        const char* parameter;
        const char* argument;
        int phase;
        bool accepted;
    };
    // An empty argument text is an open type and fits even under ExactMatch, which is how t(null)
    // ends up at t(int). Unboxing may be followed by widening, so long takes an Integer, but never
    // by narrowing, so int refuses a Long. Class names match in simple or qualified form.
    const Case cases[] = {
        {"long", "int", WideningMatch, true},        {"int", "long", BoxingMatch, false},
        {"int", "char", WideningMatch, true},        {"char", "int", BoxingMatch, false},
        {"short", "byte", WideningMatch, true},      {"char", "byte", BoxingMatch, false},
        {"double", "char", WideningMatch, true},     {"long", "int", ExactMatch, false},
        {"String", "", ExactMatch, true},            {"int", "", ExactMatch, true},
        {"Object", "int", WideningMatch, false},     {"Object", "int", BoxingMatch, true},
        {"java.lang.Integer", "int", BoxingMatch, true}, {"int", "Integer", BoxingMatch, true},
        {"long", "java.lang.Integer", BoxingMatch, true}, {"int", "Long", BoxingMatch, false},
        {"java.lang.Object", "String", WideningMatch, true}, {"java.lang.CharSequence", "String", WideningMatch, true},
        {"String", "Object", BoxingMatch, false},   {"int[]", "int", BoxingMatch, false},
        {"int", "float\npossible loss of precision", BoxingMatch, false},
    };
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, parameterAccepts(*file, String(c.parameter), String(c.argument), nullptr, c.phase))
            << c.parameter << " <- " << c.argument << " phase " << c.phase;
}

// isAssignable takes the value's type text by reference and rewrites it to the target type when it
// widens: "int" assigned to "long" comes back as "long". That is why value is set again before the
// calls that need a particular type.
TEST_F(ArgumentsTest, AssignabilityRewritesWidenedValues)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The nodes only supply places in the tree. The types under test are the texts passed in, so b
    // can serve as a "long" target although it is a byte in the source.
    antlr::RefAST target = project->node(QStringLiteral("a/Args.java"), "r += t(|b + i)");
    antlr::RefAST valueNode = project->node(QStringLiteral("a/Args.java"), "r += t(b + |i)");
    ASSERT_TRUE(target && valueNode);
    String value("int");
    EXPECT_TRUE(isAssignable(value, *file, target, valueNode, String("long")));
    EXPECT_EQ("long", value.toStdString(65001));
    value = String("long");
    EXPECT_FALSE(isAssignable(value, *file, target, valueNode, String("int")));
    value = String("byte");
    EXPECT_TRUE(isAssignable(value, *file, target, valueNode, String("int")));
    // Widening holds for the primitives themselves, not for arrays of them: an int[] is not a
    // long[] in Java.
    value = String("int[]");
    EXPECT_FALSE(isAssignable(value, *file, target, valueNode, String("long[]")));
    value = String("anything");
    // An empty target type is open and takes a value of any type text, even one that names no
    // type.
    EXPECT_TRUE(isAssignable(value, *file, target, valueNode, String()));
    EXPECT_FALSE(isAssignable(value, *file, antlr::RefAST(), valueNode, String("int")));
}

} // namespace
