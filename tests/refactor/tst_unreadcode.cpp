// A rename never applies when the old name lies in code the parser cannot read: a lambda, a
// diamond, a default method of a nested interface, or any other syntax error whose recovery
// skipped an identifier of the name. Each refusing row was applied by the tool before and broke
// the build (javac: "cannot find symbol"); now it is refused with a message that names the file
// and the line, and nothing is written. The name in a comment or a string of such a file is no
// occurrence, a private member's name in another file is out of reach, and a syntax error that
// skipped no identifier of the name does not matter: those rows apply, compile, print what they
// printed and undo byte for byte. So do renames of a method whose name lies in unread code only
// where it cannot stand for the method (judged from the tokens around it).

#include "JRefactorRun.h"
#include "JavaFixtureFolder.h"
#include "MarkedPlace.h"

#include "refactor/UnreadCodeCheck.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

using marked::Place;
using marked::placeOf;

const char* const kCounter = "package app;\n\npublic class Counter {\n    public int count() {\n        return 3;\n    }\n}\n";

struct Row
{
    const char* title;
    std::vector<std::pair<const char*, const char*>> files; // besides Counter.java unless given
    const char* renamedFile;
    const char* renamed; // the renamed name, marked
    const char* refusedFile; // the file the refusal names; null: applied
    int refusedLine;
    const char* name = "count"; // the name the refusal names
};

const Row Rows[] = {
    {"Lambda",
     {{"Main.java", "package app;\n\npublic class Main {\n    public static void main(String[] args) {\n        Counter c = new Counter();\n"
                    "        Runnable r = () -> System.out.println(c.count());\n        r.run();\n    }\n}\n"}},
     "Counter.java", "int |count()", "Main.java", 6},
    {"Diamond",
     {{"Main.java", "package app;\n\nimport java.util.ArrayList;\nimport java.util.List;\n\npublic class Main {\n"
                    "    public static void main(String[] args) {\n        Counter c = new Counter();\n"
                    "        List<String> names = new ArrayList<>(c.count());\n        names.add(\"x\");\n"
                    "        System.out.println(names);\n    }\n}\n"}},
     "Counter.java", "int |count()", "Main.java", 9},
    // The call is in the default method itself; the rename starts on the implementing method.
    {"DefaultMethod",
     {{"Main.java", "package app;\n\npublic class Main {\n    interface Valued {\n        int count();\n\n"
                    "        default int twice() {\n            return count() * 2;\n        }\n    }\n\n"
                    "    static class Item implements Valued {\n        public int count() {\n            return 4;\n        }\n    }\n\n"
                    "    public static void main(String[] args) {\n        System.out.println(new Item().twice());\n    }\n}\n"},
      {"Counter.java", "package app;\n\npublic class Counter {\n}\n"}},
     "Main.java", "public int |count()", "Main.java", 7},
    // The error (a default method without the name) is seven lines above the skipped call.
    {"ErrorFarAbove",
     {{"Main.java", "package app;\n\npublic class Main {\n    interface Shape {\n        default String label() {\n"
                    "            return \"shape\";\n        }\n\n        int sides();\n\n        static int measure(Counter c) {\n"
                    "            return c.count();\n        }\n    }\n\n    public static void main(String[] args) {\n"
                    "        System.out.println(Shape.measure(new Counter()));\n    }\n}\n"}},
     "Counter.java", "int |count()", "Main.java", 5},
    // The diamond drops the field's declaration: the call through it is read but answers to
    // no symbol, and it takes as many arguments as the renamed method.
    {"ThroughALostField",
     {{"Main.java", "package app;\n\nimport java.util.ArrayList;\nimport java.util.List;\n\npublic class Main {\n"
                    "    static List<Counter> all = new ArrayList<>();\n\n    static int first() {\n        return all.get(0).count();\n    }\n\n"
                    "    public static void main(String[] args) {\n        all.add(new Counter());\n        System.out.println(first());\n    }\n}\n"}},
     "Counter.java", "int |count()", "Main.java", 7},
    // The same with a call of another class's count(int): one argument cannot reach count().
    {"ThroughALostFieldWithOtherArguments",
     {{"Main.java", "package app;\n\nimport java.util.ArrayList;\nimport java.util.List;\n\npublic class Main {\n"
                    "    static class Tally {\n        int count(int k) {\n            return k + 1;\n        }\n    }\n\n"
                    "    static List<Tally> all = new ArrayList<>();\n\n    static int first() {\n        return all.get(0).count(2);\n    }\n\n"
                    "    public static void main(String[] args) {\n        all.add(new Tally());\n        System.out.println(first() + new Counter().count());\n    }\n}\n"}},
     "Counter.java", "int |count()", nullptr, 0},
    // Only in a comment and a string of a file with a lambda: no occurrence there.
    {"CommentAndString",
     {{"Main.java", "package app;\n\npublic class Main {\n    // count() is called by Other\n    public static void main(String[] args) {\n"
                    "        Runnable r = () -> System.out.println(\"count\" + Other.get());\n        r.run();\n    }\n}\n"},
      {"Other.java", "package app;\n\nclass Other {\n    static int get() {\n        return new Counter().count();\n    }\n}\n"}},
     "Counter.java", "int |count()", nullptr, 0},
    // A private method's name in another file (with a lambda) is another method.
    {"PrivateElsewhere",
     {{"Main.java", "package app;\n\npublic class Main {\n    private static int count() {\n        return 1;\n    }\n\n"
                    "    public static void main(String[] args) {\n        Runnable r = () -> System.out.println(count() + new Counter().total());\n"
                    "        r.run();\n    }\n}\n"},
      {"Counter.java", "package app;\n\npublic class Counter {\n    private int count() {\n        return 3;\n    }\n\n"
                       "    public int total() {\n        return count() + 1;\n    }\n}\n"}},
     "Counter.java", "private int |count()", nullptr, 0},
    // The syntax error (a default method) skipped no identifier of the name.
    {"ErrorWithoutTheName",
     {{"Main.java", "package app;\n\npublic class Main {\n    interface Shape {\n        default String label() {\n"
                    "            return \"shape\";\n        }\n    }\n\n    public static void main(String[] args) {\n"
                    "        System.out.println(new Counter().count());\n    }\n}\n"}},
     "Counter.java", "int |count()", nullptr, 0},
    // In code the parser cannot read, tokens of the name that cannot stand for the renamed
    // method: a call with another number of arguments (in a lambda; around a diamond), a
    // declaration with another number of parameters, an instance method's declaration beside a
    // static method, a field the parser lost. Each was refused before.
    {"ACallWithOtherArgumentsInALambda",
     {{"Main.java", "package app;\n\npublic class Main {\n    static class Tally {\n        int count(int k) {\n            return k + 1;\n        }\n    }\n\n"
                    "    public static void main(String[] args) {\n        Tally t = new Tally();\n"
                    "        Runnable r = () -> System.out.println(t.count(2));\n        r.run();\n"
                    "        System.out.println(new Counter().count());\n    }\n}\n"}},
     "Counter.java", "int |count()", nullptr, 0},
    {"ACallWithOtherArgumentsAroundADiamond",
     {{"Main.java", "package app;\n\nimport java.util.ArrayList;\nimport java.util.List;\n\npublic class Main {\n"
                    "    static int count(List<Integer> all, int k) {\n        return all.size() + k;\n    }\n\n"
                    "    public static void main(String[] args) {\n"
                    "        List<Integer> sizes = new ArrayList<>(List.of(count(new ArrayList<>(List.of(1, 2)), 3)));\n"
                    "        System.out.println(sizes + \" \" + new Counter().count());\n    }\n}\n"}},
     "Counter.java", "int |count()", nullptr, 0},
    {"ADeclarationWithOtherParameters",
     {{"Main.java", "package app;\n\nimport java.util.function.Supplier;\n\npublic class Main {\n"
                    "    public static void main(String[] args) {\n        Supplier<Object> s = () -> new Object() {\n"
                    "            int count(int k) {\n                return k;\n            }\n\n"
                    "            public String toString() {\n                return \"shape\";\n            }\n        };\n"
                    "        System.out.println(s.get() + \" \" + new Counter().count());\n    }\n}\n"}},
     "Counter.java", "int |count()", nullptr, 0},
    {"AnInstanceMethodBesideAStaticOne",
     {{"Main.java", "package app;\n\nimport java.util.function.Supplier;\n\npublic class Main {\n"
                    "    public static void main(String[] args) {\n        Supplier<Object> s = () -> new Object() {\n"
                    "            int count() {\n                return 4;\n            }\n\n"
                    "            public String toString() {\n                return \"shape\";\n            }\n        };\n"
                    "        System.out.println(s.get() + \" \" + Counter.count());\n    }\n}\n"},
      {"Counter.java", "package app;\n\npublic class Counter {\n    public static int count() {\n        return 3;\n    }\n}\n"}},
     "Counter.java", "static int |count()", nullptr, 0},
    {"AFieldOfTheNameTheParserLost",
     {{"Main.java", "package app;\n\nimport java.util.ArrayList;\nimport java.util.List;\n\npublic class Main {\n"
                    "    static List<String> count = new ArrayList<>();\n\n    public static void main(String[] args) {\n"
                    "        count.add(\"x\");\n        System.out.println(count.size() + new Counter().count());\n    }\n}\n"}},
     "Counter.java", "int |count()", nullptr, 0},
    {"Clean",
     {{"Main.java", "package app;\n\npublic class Main {\n    public static void main(String[] args) {\n"
                    "        System.out.println(new Counter().count());\n    }\n}\n"}},
     "Counter.java", "int |count()", nullptr, 0},
};

// Rows of a signature change of a constructor: its super(...) call spells no name.
const Row SignatureRows[] = {
    {"SuperCallWithALambda",
     {{"Counter.java", "package app;\n\npublic class Counter {\n    final int start;\n\n    public Counter(int start) {\n"
                       "        this.start = start;\n    }\n}\n"},
      {"Sub.java", "package app;\n\nimport java.util.function.IntSupplier;\n\nclass Sub extends Counter {\n    Sub() {\n"
                   "        super(pick(() -> 2));\n    }\n\n    static int pick(IntSupplier s) {\n        return s.getAsInt();\n    }\n}\n"},
      {"Main.java", "package app;\n\npublic class Main {\n    public static void main(String[] args) {\n"
                    "        System.out.println(new Counter(1).start + new Sub().start);\n    }\n}\n"}},
     "Counter.java", "public |Counter(int", "Sub.java", 7, "Counter"},
    {"ConstructorOfACleanProject",
     {{"Counter.java", "package app;\n\npublic class Counter {\n    final int start;\n\n    public Counter(int start) {\n"
                       "        this.start = start;\n    }\n}\n"},
      {"Sub.java", "package app;\n\nclass Sub extends Counter {\n    Sub() {\n        super(2);\n    }\n}\n"},
      {"Main.java", "package app;\n\npublic class Main {\n    public static void main(String[] args) {\n"
                    "        System.out.println(new Counter(1).start + new Sub().start);\n    }\n}\n"}},
     "Counter.java", "public |Counter(int", nullptr, 0, "Counter"},
};

std::vector<Row> signatureRows()
{
    std::vector<Row> rows(std::begin(Rows), std::end(Rows));
    rows.insert(rows.end(), std::begin(SignatureRows), std::end(SignatureRows));
    return rows;
}

// The rows' files in a folder of the package app.
class UnreadCodeTest : public jrefactor::AppFolderTest, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(jrefactor::toolPath()));
        const QString app = dir.filePath(QStringLiteral("app"));
        QDir().mkpath(app);
        std::map<QString, QByteArray> texts{{QStringLiteral("Counter.java"), kCounter}};
        for (const auto& [name, text] : GetParam().files)
            texts[QString::fromLatin1(name)] = text;
        for (const auto& [name, text] : texts) {
            QFile file(app + QLatin1Char('/') + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
            sources << QStringLiteral("app/") + name;
        }
        original = files();
    }
};

} // namespace

TEST_P(UnreadCodeTest, ARenameWhoseNameLiesInUnreadCodeIsRefusedAndAnyOtherApplies)
{
    const Row& row = GetParam();
    const QByteArray before = compileAndRun();
    const QString file = QString::fromLatin1(row.renamedFile);
    const Place at = placeOf(original[file], row.renamed);
    ASSERT_GT(at.line, 0);
    const QString command = QStringLiteral("--apply --rename app/%1:%2:%3 amount").arg(file).arg(at.line).arg(at.column);
    int exitCode = -1;
    const QString output = run(command, &exitCode);
    if (row.refusedFile) {
        const QString says = QStringLiteral("app/%1 line %2 has code that cannot be read, so occurrences of 'count' in it cannot be found.")
                                 .arg(QLatin1String(row.refusedFile))
                                 .arg(row.refusedLine);
        EXPECT_EQ(1, exitCode) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("message Cannot rename: "))) << output.toStdString();
        EXPECT_TRUE(output.contains(says)) << says.toStdString() << "\n" << output.toStdString();
        EXPECT_TRUE(original == files()) << "a refused rename wrote";
        return;
    }
    EXPECT_FALSE(output.contains(QLatin1String("message "))) << output.toStdString();
    EXPECT_TRUE(original != files());
    expectAppliedAndUndone(exitCode, output, {}, before);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnreadCodeTest, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.title); });

// Change method signature rewrites every call and every declaration of the family: where one may
// lie in unread code it is refused as a rename is, and nothing is written. The others add a
// parameter, compile, print what they printed and undo byte for byte.
class UnreadCodeSignatureTest : public UnreadCodeTest
{
};

TEST_P(UnreadCodeSignatureTest, ASignatureChangeWhoseCallsMayLieInUnreadCodeIsRefusedAndAnyOtherApplies)
{
    const Row& row = GetParam();
    const QByteArray before = compileAndRun();
    const QString file = QString::fromLatin1(row.renamedFile);
    const Place at = placeOf(original[file], row.renamed);
    ASSERT_GT(at.line, 0);
    const bool constructor = QLatin1String(row.name) == QLatin1String("Counter");
    const QString params = constructor ? QStringLiteral("start;+int extra=0") : QStringLiteral("+int extra=0");
    const QString command = QStringLiteral("--apply --signature app/%1:%2:%3 --params '%4'").arg(file).arg(at.line).arg(at.column).arg(params);
    int exitCode = -1;
    const QString output = run(command, &exitCode);
    if (row.refusedFile) {
        const QString says = QStringLiteral("app/%1 line %2 has code that cannot be read, so occurrences of '%3' in it cannot be found.")
                                 .arg(QLatin1String(row.refusedFile))
                                 .arg(row.refusedLine)
                                 .arg(QLatin1String(row.name));
        EXPECT_EQ(1, exitCode) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("message Cannot change the method signature: "))) << output.toStdString();
        EXPECT_TRUE(output.contains(says)) << says.toStdString() << "\n" << output.toStdString();
        EXPECT_TRUE(original == files()) << "a refused signature change wrote";
        return;
    }
    EXPECT_FALSE(output.contains(QLatin1String("message "))) << output.toStdString();
    EXPECT_TRUE(original != files());
    expectAppliedAndUndone(exitCode, output, {}, before);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnreadCodeSignatureTest, ::testing::ValuesIn(signatureRows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.title); });

// The identifiers of a name are tokens: not the name inside a comment, a string, a character
// literal or a longer identifier.
TEST(UnreadCodeCheck, OnlyIdentifierTokensOfTheNameCount)
{
    const QByteArray text = "class A { // count\n  /* count */ String s = \"count\"; int counter; int count; char c = 'c';\n"
                            "  int f() { return this.count + counter; } }\n";
    const std::vector<std::pair<int, int>> expected{{2, 52}, {3, 25}};
    EXPECT_EQ(expected, UnreadCodeCheck::identifierPlaces(text, "count"));
    EXPECT_TRUE(UnreadCodeCheck::identifierPlaces(text, "missing").empty());
}

namespace {

struct TokenRow
{
    const char* text; // one identifier token "count"
    int parameters;
    bool variableArity;
    bool isStatic;
    bool mayStand;
};

// Where the name cannot stand for the method the check needs no node of the index; wherever
// the tokens leave a doubt it may.
const TokenRow TokenRows[] = {
    {"void f() { x.count(2); }", 0, false, false, false},
    {"void f() { int count = 5; }", 0, false, false, false},
    {"void f() { System.out.println(count); }", 0, false, false, false},
    {"void f() { count.size(); }", 0, false, false, false},
    {"interface S { default int count(int sides) { return sides; } }", 0, false, false, false},
    {"interface S { default int count() { return 4; } }", 0, false, true, false},
    {"interface S { static int count() { return 4; } }", 0, false, false, false},
    {"void f() { x.count(new ArrayList<>(List.of(1, 2)), 3); }", 0, false, false, false},
    {"void f() { x.count(new int[] {1, 2}); }", 2, false, false, false},
    {"interface S { int count(Map<K, List<V>> m); }", 2, false, false, false},
    {"void f() { x.count(1, 2); }", 3, false, false, false},
    {"void f() { x.count(); }", 0, false, false, true},
    {"void f() { count(); }", 0, false, false, true},
    {"void f() { r.forEach(Foo::count); }", 3, false, false, true},
    {"void f() { r.forEach(Foo::<String>count); }", 3, false, false, true},
    {"void f() { r.forEach(Foo::<Map<K, V>>count); }", 3, false, false, true},
    {"void f() { if (a > count) { } }", 0, false, false, false},
    {"void f() { r.forEach(Foo::<@A(1) String>count); }", 3, false, false, true},
    {"void f() { x.count(a < b, c); }", 1, false, false, true},
    {"void f() { x.count(Foo.<A, B>make(), y); }", 2, false, false, true},
    {"void f() { x.count(new int[] {1, 2}); }", 1, false, false, true},
    {"void f() { x.count((a, b) -> a + b); }", 1, false, false, true},
    {"void f() { x.count(a -> a, b); }", 2, false, false, true},
    {"void f() { x.count(1, 2, 3); }", 1, true, false, true},
    {"void f() { x.count(); }", 1, true, false, true},
    {"int f(int k) { return switch (k) { default -> { yield count(1); } }; }", 1, false, true, true},
    {"int f() { return 1 > count(2) ? 1 : 0; }", 1, false, true, true},
    {"int count() { return 1; }", 0, false, false, true},
    {"static int count(int a) { return a; }", 1, false, true, true},
    {"int count(Map<K, V> m) { return 1; }", 1, false, false, true},
    {"<T> List<T> count(T a) { return null; }", 1, false, false, true},
    {"int count(Foo this, int a) { return a; }", 1, false, false, true},
    {"void f() { x.count(y, z", 0, false, false, true},
    {"void f() { x.count(2); } #", 0, false, false, true},
};

class MethodNameTokenTest : public ::testing::TestWithParam<TokenRow>
{
};

} // namespace

TEST_P(MethodNameTokenTest, ATokenStandsForTheMethodUnlessItsShapeRulesItOut)
{
    const TokenRow& row = GetParam();
    const QByteArray text = QByteArray("class A { ") + row.text + " }\n";
    ASSERT_EQ(1u, UnreadCodeCheck::identifierPlaces(text, "count").size());
    const MethodNameUses uses(row.parameters, row.variableArity, row.isStatic);
    EXPECT_EQ(row.mayStand ? 1u : 0u, UnreadCodeCheck::methodPlaces(text, "count", uses).size()) << row.text;
}

INSTANTIATE_TEST_SUITE_P(Shapes, MethodNameTokenTest, ::testing::ValuesIn(TokenRows));
