// The syntax-tree queries of the member refactorings, the change-signature plan on real calls
// and extract method on one fixture, each applied text checked with javac and java.

#include "analysis/JdkProjectFixture.h"

#include "analysis/SymbolAtNode.h"
#include "codemodel/SymbolsLockState.h"
#include "refactor/AstQueries.h"
#include "refactor/EditText.h"
#include "refactor/ExtractMethod.h"
#include "refactor/FileChange.h"
#include "refactor/ParameterModifier.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Pos = std::pair<int, int>;

// Checks the building blocks of the member refactorings against parsed Java sources and plain
// strings. The tests of QueriesTest share one parsed project and look places up by marked text, so
// expected positions follow the fixture's text instead of fixed numbers. Tree queries run under
// the symbols write lock. The signature tests go from a marked method to a ParameterModifier, from
// parameter rows to an operation, and from there to the changed text of a loaded document. The
// remaining tests need no project: they cover the dialog checks, the text buffer and the
// reindenting of lines.
std::vector<Pos> pairs(const std::vector<AstPosition>& list)
{
    std::vector<Pos> out;
    for (const AstPosition& p : list)
        out.emplace_back(p.line, p.column);
    return out;
}

Pos pair(const AstPosition& p)
{
    return {p.line, p.column};
}

// The file's text after the operation's enabled changes.
QByteArray appliedText(RefactorOperation& operation, const QString& path)
{
    // Gives null when the operation does not touch the file. The empty text returned then makes a
    // caller's contains check fail.
    FileChange* file = operation.changeSet.findFileChange(path);
    if (!file)
        return QByteArray();
    // The changes are applied to the loaded document, so loading has to come first. The result is
    // read from that document and not from the disk.
    file->loadDocument();
    file->applyToDocument(false, file->getDocument());
    return file->getDocument()->text();
}

class QueriesTest : public ::testing::Test
{
protected:
    // Runs once for all tests of the class, so they share the parsed project and must leave it as
    // they found it.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(jdkproject::ensureJdkBooted());
        project = new jdkproject::JdkProject();
        project->copyTree(QStringLiteral(QUENDRAIL_TEST_DATA "/queries"));
        project->parseAll();
    }
    static void TearDownTestSuite()
    {
        delete project;
        project = nullptr;
    }
    static Pos at(const char* marked) { return project->position(QStringLiteral("app/Shapes.java"), marked); }
    static antlr::RefAST node(const char* marked) { return project->node(QStringLiteral("app/Shapes.java"), marked); }
    // The queries about calls and method headers start from the root of the name, not from the
    // name's own node.
    static antlr::RefAST rootAt(const char* marked) { return getQualifiedNameRoot(node(marked)); }

    static jdkproject::JdkProject* project;
};

jdkproject::JdkProject* QueriesTest::project = nullptr;

TEST_F(QueriesTest, ArgumentAndParameterPositionsCloseAtTheParenthesis)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    struct Case
    {
        const char* name;
        std::vector<const char*> starts; // the closing position last
        std::vector<const char*> ends;
        bool isCall;
    };
    // Both lists have one entry more than there are arguments. For f(1, 2, 3) the starts are at 1,
    // 2, 3 and the closing parenthesis; the ends are at the two commas and then twice at the
    // parenthesis. An empty list such as g() leaves just the closing entry.
    const Case cases[] = {
        {"return |f(1", {"f(|1, 2", "f(1, |2, 3)", "f(1, 2, |3)", "f(1, 2, 3|) +"}, {"f(1|, 2", "f(1, 2|, 3)", "f(1, 2, 3|) +", "f(1, 2, 3|) +"}, true},
        {"+ |g()", {"+ g(|)"}, {"+ g(|)"}, true},
        {"int |f(int", {"f(|int a", "a, |int b", "b, |int c", "int c|)"}, {"int a|,", "int b|, int c", "int c|)", "int c|)"}, false},
        {"int |g()", {"int g(|)"}, {"int g(|)"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArgumentPositions record;
        // Begins with the wrong answer, so the check below passes only if the query really sets
        // it.
        bool isCall = !c.isCall;
        ASSERT_TRUE(collectArgumentPositions(rootAt(c.name), record, isCall));
        EXPECT_EQ(c.isCall, isCall);
        std::vector<Pos> starts, ends;
        for (const char* m : c.starts)
            starts.push_back(at(m));
        for (const char* m : c.ends)
            ends.push_back(at(m));
        EXPECT_EQ(starts, pairs(record.starts));
        EXPECT_EQ(ends, pairs(record.ends));
    }
    ArgumentPositions none;
    bool isCall = false;
    // A variable is neither a call nor a method, so the query returns false and leaves the record
    // empty.
    EXPECT_FALSE(collectArgumentPositions(node("int |n = 3"), none, isCall));
    EXPECT_TRUE(none.starts.empty());
    // The argument types close with a void entry.
    ArgumentPositions typed;
    collectArgumentTypes(typed, rootAt("+ |g()"));
    // g() has no arguments, so the closing entry is the only one. The size is asserted before that
    // entry is read.
    ASSERT_EQ(1u, typed.types.size());
    EXPECT_EQ(JavaType::Void, typed.types[0].kind);
}

TEST_F(QueriesTest, HeaderRangesWithAndWithoutAccess)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    struct Case
    {
        const char* method;
        const char* accessStart;
        const char* accessEnd;
        const char* typeStart;
        const char* typeEnd;
    };
    // Where no access word is written, the range is empty: start and end are both at the first
    // word of the header, the place where an access word would go. Where there is one, the range
    // ends before the blank that follows it.
    const Case cases[] = {
        {"int |h()", "|public static int h", "public| static int h", "static |int h", "static int| h"},
        {"int |f(int", "|static int f", "|static int f", "static |int f", "static int| f"},
        {"int |use()", "|int use", "|int use", "|int use", "int| use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        AstRange type, access;
        // The type range is the first output and the access range the second; both are AstRange,
        // so the compiler would not notice a swap.
        getMethodHeaderRanges(type, access, rootAt(c.method));
        EXPECT_EQ(at(c.accessStart), pair(access.start));
        EXPECT_EQ(at(c.accessEnd), pair(access.end));
        EXPECT_EQ(at(c.typeStart), pair(type.start));
        EXPECT_EQ(at(c.typeEnd), pair(type.end));
    }
}

TEST_F(QueriesTest, ImplementsGoesAfterTheHeadersClauses)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    struct Case
    {
        const char* name;
        const char* expected;
        const char* clausesStart;
        const char* clausesEnd;
        const char* text;
    };
    // A new implements goes after whatever clauses exist, even after an implements that is already
    // there, as in Both. Without clauses the range is empty and lies at the insert position, and
    // the text is a single blank; with clauses the text is empty.
    const Case cases[] = {
        {"class |Plain", "class Plain| {", "class Plain| {", "class Plain| {", " "},
        {"class |Derived", "Derived extends Shapes| {", "Derived |extends", "Derived extends Shapes| {", ""},
        {"class |Both", "implements Serializable| {", "Both |extends", "implements Serializable| {", ""},
        {"class |Generic", "Generic<T>| {", "Generic<T>| {", "Generic<T>| {", " "}, // the clauses go after the type parameters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNode* name = asTNode(node(c.name));
        ASSERT_NE(nullptr, name);
        // The mark finds the class's name, while the queries want the class itself, which is the
        // parent of that node.
        antlr::RefAST cls(name->getParent());
        AstPosition p;
        ASSERT_TRUE(getImplementsInsertPosition(cls, p));
        EXPECT_EQ(at(c.expected), pair(p));
        AstPosition start, end;
        QString text;
        ASSERT_TRUE(getClassClausesRange(cls, start, end, text));
        EXPECT_EQ(QString::fromLatin1(c.text), text);
        if (c.clausesStart) {
            EXPECT_EQ(at(c.clausesStart), pair(start));
            EXPECT_EQ(at(c.clausesEnd), pair(end));
        }
    }
    AstPosition unused;
    // A method has no place for such a clause, so the query returns false.
    EXPECT_FALSE(getImplementsInsertPosition(rootAt("int |use()"), unused));
}

TEST_F(QueriesTest, ExpressionTypesFollowJavasPromotions)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    struct Case
    {
        const char* marked;
        const char* type;
    };
    // The mark is on the operator, because its node stands for the whole expression. A mark on an
    // operand would ask for the operand's type: p alone is a byte, p + q is an int. Unary minus
    // promotes as well, so -'c' is an int.
    const Case cases[] = {
        {"\"a\" |+ n", "String"},   // never void
        {"p |+ q", "int"},          // byte + byte is int
        {"ch |+ sh", "int"},        // char and short arithmetic
        {"= |-d", "double"},
        {"= |-'c'", "int"},
        {"n > 0 |? n : l", "long"}, // the wider numeric type
        {"byte z = |(byte) n", "byte"},
        {"n |> 0", "boolean"},
        {"String s = |\"a\"", "String"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        antlr::RefAST n = node(c.marked);
        ASSERT_TRUE(n);
        EXPECT_EQ(QString::fromLatin1(c.type), computeExpressionType(n).toString().toCString());
    }
}

TEST(ParameterModifierChecks, DialogChecksAndPreview)
{
    // An empty string means that the input is accepted; otherwise the text is the message to show.
    EXPECT_EQ(QString(), ParameterModifier::checkParameter(QStringLiteral("int"), QStringLiteral("bonus"), QStringLiteral("0")));
    // A default value of blanks alone counts as missing.
    EXPECT_EQ(QStringLiteral("Please enter default value."), ParameterModifier::checkParameter(QStringLiteral("int"), QStringLiteral("bonus"), QStringLiteral(" ")));
    // The messages for a parameter speak of a return type and a method name, although its type and
    // its own name are being checked.
    EXPECT_EQ(QStringLiteral("Invalid return type."), ParameterModifier::checkParameter(QStringLiteral("1int"), QStringLiteral("bonus"), QStringLiteral("0")));
    EXPECT_EQ(QStringLiteral("Invalid method name."), ParameterModifier::checkParameter(QStringLiteral("int"), QStringLiteral("class"), QStringLiteral("0")));
    EXPECT_EQ(QStringLiteral("Invalid return type."), ParameterModifier::checkHeader(QStringLiteral("int"), QStringLiteral("9x"), QStringLiteral("f")));
    EXPECT_EQ(QString(), ParameterModifier::checkHeader(QString(), QString(), QStringLiteral("Ctor"))); // a constructor has none
    EXPECT_EQ(QStringLiteral("Invalid method name."), ParameterModifier::checkHeader(QStringLiteral("int"), QStringLiteral("int"), QStringLiteral("a b")));
    // The first number of a row is the parameter's old index, or -1 for a new one. The last text
    // is the value that existing calls pass for a new parameter.
    const std::vector<SignatureRow> rows{{1, "int", "b", ""}, {-1, "long", "x", "0"}};
    // The marker <default> prints no access word, blanks around the type are dropped and the
    // default value 0 does not appear.
    EXPECT_EQ(QStringLiteral("int f(int b, long x)"), ParameterModifier::previewText(QStringLiteral("<default>"), QStringLiteral(" int "), QStringLiteral("f"), rows));
    EXPECT_EQ(QStringLiteral("protected int f(int b, long x)"), ParameterModifier::previewText(QStringLiteral("protected "), QStringLiteral("int"), QStringLiteral("f"), rows));
    EXPECT_TRUE(ParameterModifier::nameTaken(rows, QStringLiteral("x")));
    // The last argument is the row to leave out. Row 1 is x itself, so keeping its name is no
    // clash.
    EXPECT_FALSE(ParameterModifier::nameTaken(rows, QStringLiteral("x"), 1));
}

// The worked examples of the plan on f(a, b, c) and g(), checked on the real call and
// declaration.
TEST_F(QueriesTest, PlanExamplesOnRealCalls)
{
    struct Case
    {
        const char* method;
        std::vector<SignatureRow> rows;
        const char* declaration;
        const char* call;
    };
    const SignatureRow a{0, "int", "a", ""}, b{1, "int", "b", ""}, c{2, "int", "c", ""}, x{-1, "int", "x", "0"};
    // Arguments follow their parameters by old index. From f(1, 2, 3) the rows x, c, b give f(0,
    // 3, 2): x is new and brings its default 0, c had index 2 and brings 3, b had index 1 and
    // brings 2. The argument of a is dropped because no row refers to index 0.
    const Case cases[] = {
        {"int |f(int", {a, b, c, x}, "static int f(int a, int b, int c, int x)", "f(1, 2, 3, 0)"},
        {"int |f(int", {c, a, b}, "static int f(int c, int a, int b)", "f(3, 1, 2)"},
        {"int |f(int", {a, b}, "static int f(int a, int b)", "f(1, 2)"},
        {"int |f(int", {a, x}, "static int f(int a, int x)", "f(1, 0)"},
        {"int |f(int", {}, "static int f()", "f()"},
        {"int |f(int", {b, a, c}, "static int f(int b, int a, int c)", "f(2, 1, 3)"},
        {"int |f(int", {x, c, b}, "static int f(int x, int c, int b)", "f(0, 3, 2)"},
        {"int |g()", {x}, "static int g(int x)", "g(0)"},
    };
    const QString path = project->srcRoot() + QStringLiteral("/app/Shapes.java");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.declaration);
        MethodInfoRef method;
        {
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            // The cast gives null for a symbol that is not a method, and the assertion below stops
            // the test then.
            method = MethodInfoRef(dynamic_cast<MethodInfo*>(findReferencedSymbol(node(k.method)).get()));
        }
        ASSERT_TRUE(method);
        auto modifier = std::make_shared<ParameterModifier>(RefactorRoles{});
        modifier->setTarget(&project->packageManager(), method);
        // The header texts are passed on unchanged, so the parameter rows alone cause the
        // differences.
        SignatureTexts texts = modifier->currentTexts();
        std::unique_ptr<RefactorOperation> operation = modifier->createOperation(k.rows, texts, 4);
        const QByteArray text = appliedText(*operation, path);
        EXPECT_TRUE(text.contains(k.declaration)) << text.toStdString();
        // The words in front tell the call from the declaration. With all parameters removed, f()
        // alone would already be found in "static int f()". The call of f follows return and the
        // call of g follows a plus sign.
        EXPECT_TRUE(text.contains(QByteArray("return ") + k.call) || text.contains(QByteArray("+ ") + k.call)) << text.toStdString();
    }
}

TEST(EditTextTest, BufferColumnsLinesAndIndentWidthZero)
{
    // The offsets used below are a 0, the line end 1 and 2, the tab 3, b 4 and c 6. The second
    // line therefore begins at offset 3.
    BufferEditText text("a\r\n\tb c\r\n", 4, 0);
    EXPECT_EQ(EditText::CrLf, text.eolMode());
    EXPECT_EQ("\r\n", text.lineEnd());
    EXPECT_EQ(4, text.effectiveIndentWidth()); // 0 means the tab width, never a division by zero
    EXPECT_EQ(1, text.lineFromPosition(4));
    // The tab fills columns 0 to 3 at a tab width of 4, so b is at column 4. Its offset happens to
    // be 4 too, and findColumn leads back to it.
    EXPECT_EQ(4, text.column(4));
    EXPECT_EQ(4, text.findColumn(1, 4));
    EXPECT_EQ(4, text.lineIndentation(1));
    // The end offset is not included: 4 to 7 takes the characters at 4, 5 and 6.
    EXPECT_EQ("b c", text.textRange(4, 7));
    BufferEditText lf("x\n", 8, 2);
    EXPECT_EQ("\n", lf.lineEnd());
    EXPECT_EQ(2, lf.effectiveIndentWidth());
}

TEST(ReindentTest, ShiftsLinesKeepingTheirOffsets)
{
    IndentStyle tabs{4, true, 1, 4};
    // b() stood four columns deeper than c() and stays one tab deeper. The first line has no
    // blanks of its own but still lands level with c(). The line of blanks comes out empty.
    EXPECT_EQ("\t\ta();\n\t\t\tb();\n\n\t\tc();", ExtractMethod::reindentText("a();\n        b();\n   \n    c();", tabs, 1, 4, "\n"));
    IndentStyle blanks{2, false, 1, 8};
    // The brace moves from column 0 to 2 and x from 2 to 4, so their distance stays the same. The
    // line break becomes the one passed in.
    EXPECT_EQ("  {\r\n    x", ExtractMethod::reindentText("{\n  x", blanks, 0, -1, "\r\n"));
}

// What the dialog opens with, and the clash it records for a signature that another method of
// the class already has.
TEST(ParameterModifierTest, OpeningTextsAndClashes)
{
    ASSERT_TRUE(jdkproject::ensureJdkBooted());
    jdkproject::JdkProject project;
    project.copyTree(QStringLiteral(QUENDRAIL_TEST_DATA "/signature"));
    project.parseAll();
    const auto modifierAt = [&project](const char* marked) {
        // The lock lasts until the lambda returns, so it covers setTarget as well. It is free
        // again when createOperation is called.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        auto modifier = std::make_shared<ParameterModifier>(RefactorRoles{});
        const LSymbolRef symbol = findReferencedSymbol(project.node(QStringLiteral("app/Base.java"), marked));
        modifier->setTarget(&project.packageManager(), MethodInfoRef(dynamic_cast<MethodInfo*>(symbol.get())));
        return modifier;
    };
    struct Case
    {
        const char* marked;
        const char* access;
        const char* returnType;
        const char* name;
    };
    // The access text includes its trailing blank, as in "protected ", and is empty when the
    // source has no access word. A new access must be given in the same form.
    const Case cases[] = {
        {"void |show", "protected ", "void", "show"},
        {"void |none", "", "void", "none"},
        {"|Base() {", "", "", "Base"}, // a constructor: no return type, its class's name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        std::shared_ptr<ParameterModifier> modifier = modifierAt(c.marked);
        ASSERT_TRUE(modifier->getMethod());
        const SignatureTexts texts = modifier->currentTexts();
        EXPECT_EQ(QString::fromLatin1(c.access), texts.oldAccess);
        EXPECT_EQ(QString::fromLatin1(c.returnType), texts.oldReturnType);
        EXPECT_EQ(QString::fromLatin1(c.name), texts.oldName);
    }
    // Dropping c gives score(int, int), which the overload already is: recorded, still computed;
    // the uses of c in the bodies of the family are named too.
    std::shared_ptr<ParameterModifier> modifier = modifierAt("int |score(int a, int b, int c)");
    std::vector<SignatureRow> rows = modifier->currentRows();
    // c is the last parameter, so dropping the last row removes it and leaves a and b with their
    // old indexes.
    rows.pop_back();
    std::unique_ptr<RefactorOperation> operation = modifier->createOperation(rows, modifier->currentTexts(), 4);
    // The size is asserted first because the lines are then read by index: the clash, then one
    // line for each remaining use of c, in Base and in Sub.
    ASSERT_EQ(3, operation->errorMessages.size()) << operation->errorMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(operation->errorMessages[0].endsWith(QStringLiteral(" already exists in class Base"))) << operation->errorMessages[0].toStdString();
    EXPECT_EQ(QStringLiteral("The removed parameter c of score(int a, int b, int c) is still used at Base.java:8:35."), operation->errorMessages[1]);
    EXPECT_EQ(QStringLiteral("The removed parameter c of score(int a, int b, int c) is still used at Sub.java:6:34."), operation->errorMessages[2]);
    EXPECT_FALSE(operation->changeSet.fileChanges.empty());
    // A constructor keeps its access whatever is chosen; its parameters still change.
    std::shared_ptr<ParameterModifier> constructor = modifierAt("|Base() {");
    SignatureTexts texts = constructor->currentTexts();
    texts.newAccess = QStringLiteral("private ");
    // The only row is a new parameter n with default 1, so the constructor gains int n and its
    // calls gain the argument 1.
    std::unique_ptr<RefactorOperation> added = constructor->createOperation({{-1, "int", "n", "1"}}, texts, 4);
    const QByteArray base = appliedText(*added, project.srcRoot() + QStringLiteral("/app/Base.java"));
    // The four blanks directly before the name show that the chosen "private " was not written.
    EXPECT_TRUE(base.contains("    Base(int n) {")) << base.toStdString();
    const QByteArray main = appliedText(*added, project.srcRoot() + QStringLiteral("/app/Main.java"));
    // The call is in another file than the constructor, so the operation must hold a change for
    // Main.java too.
    EXPECT_TRUE(main.contains("new Base(1)")) << main.toStdString();
}

} // namespace
