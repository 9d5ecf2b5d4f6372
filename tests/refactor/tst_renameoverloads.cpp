// Rename never moves a call to another method: each row renames a method to a name that other
// methods already have (in the class, a supertype, a subtype, an enclosing class, a static
// import), so that some call would reach another method than today, none, or several, or the
// renamed method would override or hide another. The tool must name the call (or the method it
// would meet) and write nothing without --force; forced, javac and java show that the program
// does change. A row without a call is a rename beside such a name that keeps every call: it is
// applied and the program prints what it printed. The same new name given through Change Method
// Signature meets the same check. Undo gives every byte back.

#include "JRefactorRun.h"
#include "JavaFixtureFolder.h"
#include "MarkedPlace.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using marked::Place;
using marked::placeOf;

struct Row
{
    const char* file;     // the renamed method's file
    const char* method;   // its name, marked
    const char* newName;
    const char* call;     // the call the error line names, marked in the same file; null for none
    const char* says;     // what the error line says after the call's place (or all of it); null: applied
};

const Row Rows[] = {
    // Overloads of the new name in the class: a renamed call that another one takes, a call of
    // another one that the renamed method takes, calls that would be ambiguous.
    {"InClass", "static String |m(Object", "n", "println(|m(\"a\"))", " reaches m(Object o) now but would reach n(String s)."},
    {"InClass", "static String |p(String", "q", "println(|q(\"b\"))", " reaches q(Object o) now but would reach q(String s)."},
    {"InClass", "static String |a(Object", "b", "println(|a(\"c\", \"d\"))", " reaches a(Object o, String s) now but would be ambiguous."},
    // In a supertype, in a subtype.
    {"Hierarchy", "String |m(Object", "n", "println(d.|m(\"a\"))", " reaches m(Object o) now but would reach n(String s)."},
    {"Hierarchy", "String |k(Object", "j", "println(d.|k(\"b\"))", " reaches k(Object o) now but would reach j(String s)."},
    // In an enclosing class: the class the call stands in has the name after the rename, so
    // the enclosing class's method is no longer looked at; or the other way round.
    {"Outer", "String |m(String", "n", "println(|n(\"a\"))", " reaches n(Object o) now but would reach n(String s)."},
    {"Outer", "String |w(String", "v", "println(|v(3))", " reaches v(Object o) now but no method would take its arguments."},
    {"Outer", "static String |g(String", "h", "println(|g(\"c\"))", " reaches g(String s) now but would reach h(Object o)."},
    {"Outer", "String |y(String", "x", nullptr, nullptr},
    // A method of the class shadows a statically imported one, however specific that is.
    {"Imported", "static String |m(String", "n", "println(|n(\"a\"))", " reaches n(Object o) now but would reach n(String s)."},
    {"Imported", "static String |u(Object", "t", "println(|t(\"c\"))", " reaches t(String s) now but would reach t(Object o)."},
    // A subclass two levels down has the new name with the same parameters: it would override
    // (or hide) the renamed method. A private one of the superclass is not inherited.
    {"Overridden", "String |m(String", "n", nullptr, "error  n(String s) already exists in class Bottom"},
    {"Overridden", "static String |sm(String", "sn", nullptr, "error  sn(String s) already exists in class Bottom"},
    {"Overridden", "String |r(String", "hidden", nullptr, nullptr},
};

class RenameOverloadsTest : public ::testing::TestWithParam<Row>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(jrefactor::toolPath()));
        sources = javafixture::copyFlatFolder(QStringLiteral(QUENDRAIL_TEST_DATA "/renametable/app"), dir.filePath(QStringLiteral("app")),
                                              QStringLiteral("app/"));
        original = files();
    }

    QString run(const QString& arguments, int* exitCode) { return jrefactor::run(dir.path(), arguments, sources, exitCode); }
    std::map<QString, QByteArray> files() const { return javafixture::files(dir.filePath(QStringLiteral("app"))); }
    QByteArray compileAndRun() const
    {
        return javafixture::outcomeOf(dir.filePath(QStringLiteral("app")), dir.filePath(QStringLiteral("classes")), QStringLiteral("app.Main"));
    }

    QTemporaryDir dir;
    QStringList sources;
    std::map<QString, QByteArray> original;
};

} // namespace

TEST_P(RenameOverloadsTest, ACallThatWouldReachAnotherMethodIsNamedAndACallThatKeepsItsMethodIsRenamed)
{
    const Row& row = GetParam();
    const QString file = QString::fromLatin1(row.file) + QStringLiteral(".java");
    const QByteArray before = compileAndRun();
    ASSERT_TRUE(before.startsWith("m(Object)\n")) << before.toStdString();
    const Place method = placeOf(original[file], row.method);
    ASSERT_GT(method.line, 0);
    const QString place = QStringLiteral("app/%1:%2:%3").arg(file).arg(method.line).arg(method.column);
    const QString name = QLatin1String(row.newName);
    // The rename, and the same new name given through the signature change: one check.
    for (const QString& command : {QStringLiteral("--rename %1 %2").arg(place, name), QStringLiteral("--signature %1 --name %2").arg(place, name)}) {
        SCOPED_TRACE(command.toStdString());
        int exitCode = -1;
        QString output = run(QStringLiteral("--apply ") + command, &exitCode);
        if (!row.says) {
            EXPECT_EQ(0, exitCode) << output.toStdString();
            EXPECT_FALSE(output.contains(QLatin1String("error "))) << output.toStdString();
            EXPECT_TRUE(original != files());
            EXPECT_EQ(before, compileAndRun());
        } else {
            QString expected = QString::fromLatin1(row.says);
            if (row.call) {
                const Place call = placeOf(original[file], row.call);
                ASSERT_GT(call.line, 0);
                expected = QStringLiteral("error The call %1:%2:%3").arg(file).arg(call.line).arg(call.column) + expected;
            }
            EXPECT_EQ(1, exitCode) << output.toStdString();
            EXPECT_TRUE(output.contains(expected)) << expected.toStdString() << "\n" << output.toStdString();
            EXPECT_TRUE(original == files()) << "a refused change wrote";
            // Forced, the program does change: the error line was no false alarm.
            output = run(QStringLiteral("--apply --force ") + command, &exitCode);
            EXPECT_EQ(0, exitCode) << output.toStdString();
            EXPECT_TRUE(original != files());
            EXPECT_NE(before, compileAndRun());
        }
        output = run(QStringLiteral("--undo"), &exitCode);
        EXPECT_EQ(0, exitCode) << output.toStdString();
        EXPECT_TRUE(original == files()) << "undo left the files changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Names, RenameOverloadsTest, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.file) + "_" + info.param.newName; });
