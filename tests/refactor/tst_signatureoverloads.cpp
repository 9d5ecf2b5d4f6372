// Change method signature never moves a call to another method: each row changes a signature
// so that some call would reach another method than today (a call of another overload that the
// changed method takes, a rewritten call that another overload takes), or removes a parameter
// its body uses. The tool must name the call (or the use) and write nothing without --force;
// forced, javac and java show that the program does change; undo gives every byte back.

#include "JRefactorRun.h"
#include "JavaFixtureFolder.h"
#include "MarkedPlace.h"

#include "codemodel/JavaTools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using marked::Place;
using marked::placeOf;

class SignatureOverloadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(jrefactor::toolPath()));
        const QString from = QStringLiteral(QUENDRAIL_TEST_DATA "/overloadtable/app");
        sources = javafixture::copyFlatFolder(from, dir.filePath(QStringLiteral("app")), QStringLiteral("app/"));
        original = files();
    }

    QString run(const QString& arguments, int* exitCode) { return jrefactor::run(dir.path(), arguments, sources, exitCode); }
    std::map<QString, QByteArray> files() const { return javafixture::files(dir.filePath(QStringLiteral("app"))); }

    // What the program prints, or the compiler's messages when it does not compile.
    QByteArray compileAndRun()
    {
        return javafixture::outcomeOf(dir.filePath(QStringLiteral("app")), dir.filePath(QStringLiteral("classes")), QStringLiteral("app.Main"));
    }

    QTemporaryDir dir;
    QStringList sources;
    std::map<QString, QByteArray> original;
};

} // namespace

TEST_F(SignatureOverloadsTest, ACallWhoseMethodWouldChangeIsNamedAndNothingIsWrittenUnlessForced)
{
    struct Row
    {
        const char* file;     // the changed method's file
        const char* method;   // its name, marked
        const char* change;   // the tool's options after --signature F:L:C
        const char* callFile; // the file of the call (or use) the error line names
        const char* call;     // the call's name (or the use), marked
        const char* says;     // what the error line says after the place
        bool implied = false; // a super() the constructor (or class) at the place does not write
    };
    const Row rows[] = {
        // The most specific method, not the first that applies: a call of another overload
        // that the changed method takes by a more specific parameter.
        {"NarrowestOverload", "String |m(CharSequence", "--params 's;+int x=0'", "NarrowestOverload", "println(|m(\"a\", 1))", " reaches m(Object o, int a) now but would reach m(CharSequence s, int x)."},
        {"NarrowestOverload", "String |h(CharSequence", "--params 's;+boolean b=false'", "NarrowestOverload", "println(|h(\"x\", true))", " reaches h(Object o, boolean b) now but would reach h(CharSequence s, boolean b)."},
        // Primitive widening: int goes to long before double, and int before long.
        {"Widening", "String |k(long", "--params 'l;+boolean exact=false'", "Widening", "println(|k(i, true))", " reaches k(double d, boolean b) now but would reach k(long l, boolean exact)."},
        {"Widening", "String |n(long", "--params 'l;+int j=0'", "Widening", "println(|n(5, 1))", " reaches n(double d, int i) now but would reach n(long l, int j)."},
        {"Widening", "String |w(int", "--params 'a;+long b=0'", "Widening", "println(|w(1, 2))", " reaches w(long a, long b) now but would reach w(int a, long b)."},
        // The changed method's own call, rewritten, reaches another overload.
        {"Rewritten", "String |q(Object", "--params 'o;+int n=0'", "Rewritten", "println(|q(\"s\"))", " reaches q(Object o) now but would reach q(String s, int n)."},
        {"Rewritten", "String |s(String a) {", "--params 'a;+String o=null'", "Rewritten", "println(|s(\"a\", \"b\"))", " reaches s(String a, Object o) now but would reach s(String a, String o)."},
        // Boxing: among the methods that take the arguments with boxing, the most specific.
        {"Boxing", "String |b(Integer", "--params 'a;+int c=0'", "Boxing", "println(|b(5, 1))", " reaches b(Object a, int c) now but would reach b(Integer a, int c)."},
        {"Boxing", "String |u(Integer", "--params 'a;+Integer b=null'", "Boxing", "println(|u(7, 8))", " reaches u(Number a, Number b) now but would reach u(Integer a, Integer b)."},
        // Variable arity: the most specific of the variable-arity methods.
        {"VariableArity", "String |v(String...", "--params '+int n=0;xs'", "VariableArity", "println(|v(1, \"a\", \"b\"))", " reaches v(int n, Object... xs) now but would reach v(int n, String... xs)."},
        // Inherited overloads; an instance method beside an inherited static one.
        {"Sub", "String |k(long", "--params 'i;+boolean exact=false'", "Sub", "println(sub.|k(i, true))", " reaches k(double d, boolean b) now but would reach k(long i, boolean exact)."},
        {"Sub", "String |t(CharSequence", "--params 's;+int x=0'", "Sub", "println(|t(\"a\", 1))", " reaches t(Object o, int a) now but would reach t(CharSequence s, int x)."},
        // A new name: the renamed call reaches another method of the new name.
        {"Renamed", "String |z(Object", "--name y", "Renamed", "println(|z(\"c\"))", " reaches z(Object o) now but would reach y(String s)."},
        // Constructors: a creation, this(...), super(...) and an anonymous class's creation
        // that another constructor would take; one that would be ambiguous; the changed
        // constructor's own creation, rewritten, reaching another one.
        {"Built", "|Made(CharSequence s)", "--params 's;+int x=0'", "Built", "println(new |Made(\"a\", 1)", " reaches Made(Object o, int a) now but would reach Made(CharSequence s, int x)."},
        {"Built", "|Chained(long l)", "--params 'l;+boolean exact=false'", "Built", "this|(3, true)", " reaches Chained(double d, boolean b) now but would reach Chained(long l, boolean exact)."},
        {"Built", "|Parent(String s)", "--params 's;+int n=0'", "Built", "super|(\"c\", 1)", " reaches Parent(Object o, int a) now but would reach Parent(String s, int n)."},
        {"Built", "|Task(CharSequence s)", "--params 's;+boolean b=false'", "Built", "new |Task(\"e\", true) { }", " reaches Task(Object o, boolean b) now but would reach Task(CharSequence s, boolean b)."},
        {"Built", "|Pair(String a)", "--params 'a;+Object b=null'", "Built", "new |Pair(\"x\", \"y\")", " reaches Pair(Object a, String b) now but would be ambiguous."},
        {"Built", "|Own(Object o)", "--params 'o;+int n=0'", "Built", "new |Own(\"s\")", " reaches Own(Object o) now but would reach Own(String s, int n)."},
        // The super() a subclass's constructor, or its default constructor, calls unwritten.
        {"Built", "|Root() {", "--params '+int x=0'", "Built", "|Leaf() {", " reaches Root() now but no method would take its arguments.", true},
        {"Built", "|Root() {", "--params '+int x=0'", "Built", "class |Bare", " reaches Root() now but no method would take its arguments.", true},
    };
    const QByteArray before = compileAndRun();
    ASSERT_TRUE(before.startsWith("m(Object, int)\n")) << before.toStdString();
    for (const Row& row : rows) {
        const QString file = QString::fromLatin1(row.file) + QStringLiteral(".java");
        const QString callFile = QString::fromLatin1(row.callFile) + QStringLiteral(".java");
        SCOPED_TRACE(std::string(row.file) + " " + row.method + " " + row.change);
        const Place method = placeOf(original[file], row.method);
        const Place call = placeOf(original[callFile], row.call);
        ASSERT_GT(method.line, 0);
        ASSERT_GT(call.line, 0);
        const QString signature = QStringLiteral("--signature app/%1:%2:%3 %4").arg(file).arg(method.line).arg(method.column).arg(QLatin1String(row.change));
        const QString expected = QStringLiteral("error The call %1%2:%3:%4")
                                     .arg(row.implied ? QStringLiteral("super() implied at ") : QString(), callFile)
                                     .arg(call.line)
                                     .arg(call.column) +
                                 QLatin1String(row.says);

        int exitCode = -1;
        QString output = run(QStringLiteral("--apply ") + signature, &exitCode);
        EXPECT_EQ(1, exitCode) << output.toStdString();
        EXPECT_TRUE(output.contains(expected)) << expected.toStdString() << "\n" << output.toStdString();
        EXPECT_EQ(original, files());

        // Forced, the program does change: the error line was no false alarm.
        output = run(QStringLiteral("--apply --force ") + signature, &exitCode);
        EXPECT_EQ(0, exitCode) << output.toStdString();
        EXPECT_NE(original, files());
        EXPECT_NE(before, compileAndRun());
        output = run(QStringLiteral("--undo"), &exitCode);
        EXPECT_EQ(0, exitCode) << output.toStdString();
        EXPECT_EQ(original, files());
    }
}

// The calls a rename or signature change rewrites are exactly those javac binds to the method:
// Java's most specific overload (subtyping, widening, boxing, the null literal, variable arity,
// an inherited overload, constructors by new, super(...) and an anonymous class), not the first
// one declared that takes the arguments. Applied without --force, the program prints what it
// printed; undo gives every byte back.
TEST_F(SignatureOverloadsTest, OnlyTheCallsJavacBindsToTheMethodAreRewritten)
{
    struct Row
    {
        const char* file;    // the method's file
        const char* method;  // its name, marked
        const char* command; // "--rename %1 NAME" or "--signature %1 ..."; %1 is the place
    };
    const Row rows[] = {
        {"Reach", "static String |m(Object", "--rename %1 mo"},
        {"Reach", "static String |k(double", "--rename %1 kd"},
        {"Reach", "static String |c(long", "--rename %1 cl"},
        {"Reach", "static String |b(Object", "--rename %1 bo"},
        {"Reach", "static String |s(Object", "--rename %1 so"},
        {"Reach", "static String |v(Object", "--rename %1 vo"},
        {"ReachSub", "String |i(Object", "--rename %1 io"},
        {"Reach", "static String |m(Object", "--signature %1 --params 'o;+int x=0'"},
        {"Built", "|Picked(Object o)", "--signature %1 --params 'o;+int x=0'"},
        {"Built", "|Picked(double d)", "--signature %1 --params 'd;+int x=0'"},
    };
    const QByteArray before = compileAndRun();
    ASSERT_TRUE(before.contains("m(CharSequence)\nm(Object)\n")) << before.toStdString();
    for (const Row& row : rows) {
        const QString file = QString::fromLatin1(row.file) + QStringLiteral(".java");
        SCOPED_TRACE(std::string(row.file) + " " + row.method + " " + row.command);
        const Place method = placeOf(original[file], row.method);
        ASSERT_GT(method.line, 0);
        const QString command = QString::fromLatin1(row.command).arg(QStringLiteral("app/%1:%2:%3").arg(file).arg(method.line).arg(method.column));
        int exitCode = -1;
        QString output = run(QStringLiteral("--apply ") + command, &exitCode);
        EXPECT_EQ(0, exitCode) << output.toStdString();
        EXPECT_FALSE(output.contains(QLatin1String("\nerror "))) << output.toStdString();
        EXPECT_NE(original, files());
        EXPECT_EQ(before, compileAndRun());
        output = run(QStringLiteral("--undo"), &exitCode);
        EXPECT_EQ(0, exitCode) << output.toStdString();
        EXPECT_EQ(original, files());
    }
}

// A removed parameter that the body still reads: the error line names the use; forced, the
// program no longer compiles; undo gives every byte back.
TEST_F(SignatureOverloadsTest, ARemovedParameterInUseIsNamed)
{
    const Place method = placeOf(original[QStringLiteral("Uses.java")], "int |sum(");
    const Place use = placeOf(original[QStringLiteral("Uses.java")], "c + |b;");
    const QString signature = QStringLiteral("--signature app/Uses.java:%1:%2 --params 'a'").arg(method.line).arg(method.column);
    int exitCode = -1;
    QString output = run(QStringLiteral("--apply ") + signature, &exitCode);
    EXPECT_EQ(1, exitCode) << output.toStdString();
    const QString expected = QStringLiteral("error The removed parameter b of sum(int a, int b) is still used at Uses.java:%1:%2.").arg(use.line).arg(use.column);
    EXPECT_TRUE(output.contains(expected)) << expected.toStdString() << "\n" << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("parameter a "))) << output.toStdString();
    EXPECT_EQ(original, files());
    output = run(QStringLiteral("--apply --force ") + signature, &exitCode);
    EXPECT_EQ(0, exitCode) << output.toStdString();
    EXPECT_TRUE(compileAndRun().startsWith("does not compile"));
    run(QStringLiteral("--undo"), &exitCode);
    EXPECT_EQ(0, exitCode);
    EXPECT_EQ(original, files());
}

// A boxed boolean is no Number: the call x(true) reaches x(Object), so changing x(Object)
// rewrites it and nothing is questioned; javac and java see the same program; undo gives every
// byte back.
TEST_F(SignatureOverloadsTest, ABooleanArgumentReachesObjectNotNumber)
{
    const QByteArray before = compileAndRun();
    const Place method = placeOf(original[QStringLiteral("BoxedBoolean.java")], "String |x(Object");
    int exitCode = -1;
    const QString output =
        run(QStringLiteral("--apply --signature app/BoxedBoolean.java:%1:%2 --params 'o;+int k=0'").arg(method.line).arg(method.column), &exitCode);
    EXPECT_EQ(0, exitCode) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("\nerror "))) << output.toStdString();
    EXPECT_TRUE(files()[QStringLiteral("BoxedBoolean.java")].contains("println(x(true, 0))")) << output.toStdString();
    EXPECT_EQ(before, compileAndRun());
    run(QStringLiteral("--undo"), &exitCode);
    EXPECT_EQ(0, exitCode);
    EXPECT_EQ(original, files());
}

// A class of another package with the same simple name is no supertype: renaming one.B.g to f
// leaves the calls of f in two.C (a subclass of two.B) as they are, and nothing is questioned;
// javac and java see the same program; undo gives every byte back.
TEST(SignatureSameNamesTest, AClassOfTheSameNameInAnotherPackageDoesNotJoinTheCheck)
{
    ASSERT_TRUE(QFileInfo::exists(jrefactor::toolPath()));
    QTemporaryDir dir;
    QStringList sources;
    for (const QString& package : {QStringLiteral("one"), QStringLiteral("two")})
        sources += javafixture::copyFlatFolder(QStringLiteral(QUENDRAIL_TEST_DATA "/samenames/") + package, dir.filePath(package), package + QLatin1Char('/'));
    const std::map<QString, QByteArray> original = javafixture::files(dir.path());
    const QString classes = dir.filePath(QStringLiteral("classes"));
    const QByteArray before = javafixture::compileAndRun(dir.path(), classes, QStringLiteral("one.B"));
    ASSERT_TRUE(before.contains("two.B.f(Object)")) << before.toStdString();
    const Place method = placeOf(original.at(QStringLiteral("one/B.java")), "static String |g(double");
    int exitCode = -1;
    QString output = jrefactor::run(dir.path(), QStringLiteral("--apply --signature one/B.java:%1:%2 --name f").arg(method.line).arg(method.column), sources, &exitCode);
    EXPECT_EQ(0, exitCode) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("error "))) << output.toStdString();
    EXPECT_TRUE(javafixture::files(dir.path())[QStringLiteral("one/B.java")].contains("println(f(2))")) << output.toStdString();
    EXPECT_EQ(before, javafixture::compileAndRun(dir.path(), classes, QStringLiteral("one.B")));
    output = jrefactor::run(dir.path(), QStringLiteral("--undo"), sources, &exitCode);
    EXPECT_EQ(0, exitCode) << output.toStdString();
    EXPECT_EQ(original, javafixture::files(dir.path()));
}
