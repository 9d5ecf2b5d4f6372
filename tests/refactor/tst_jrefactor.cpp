// The jrefactor tool on the rename fixture: its output against golden files, and what apply
// and undo leave on disk, compiled and run.

#include "codemodel/JavaTools.h"
#include "support/GoldenFile.h"
#include "JRefactorRun.h"
#include "JavaFixtureFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString toolPath = jrefactor::toolPath();

class JRefactorTest : public ::testing::Test
{
protected:
    void SetUp() override { copyFixture(QStringLiteral("rename")); }

    // The fixture's app folder becomes the project; its files are the tool's sources.
    void copyFixture(const QString& name)
    {
        ASSERT_TRUE(QFileInfo::exists(toolPath));
        QDir(dir.filePath(QStringLiteral("app"))).removeRecursively();
        sources.clear();
        const QString from = QStringLiteral(QUENDRAIL_TEST_DATA "/") + name + QStringLiteral("/app");
        QDir().mkpath(dir.filePath(QStringLiteral("app")));
        for (const QString& file : QDir(from).entryList(QDir::Files)) {
            QFile::copy(from + QLatin1Char('/') + file, dir.filePath(QStringLiteral("app/") + file));
            QFile(dir.filePath(QStringLiteral("app/") + file)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            sources << QStringLiteral("app/") + file;
        }
        original = files();
    }

    QString run(const QString& arguments, int* exitCode = nullptr) { return jrefactor::run(dir.path(), arguments, sources, exitCode); }

    // The files of the app folder (all Java, flat), by name.
    std::map<QString, QByteArray> files() const { return javafixture::files(dir.filePath(QStringLiteral("app"))); }

    QByteArray compileAndRun()
    {
        return javafixture::compileAndRun(dir.filePath(QStringLiteral("app")), dir.filePath(QStringLiteral("classes")), QStringLiteral("app.Main"));
    }

    static std::string goldenPath(const char* name) { return jrefactor::goldenPath(name); }

    QTemporaryDir dir;
    QStringList sources;
    std::map<QString, QByteArray> original;
};

} // namespace

TEST_F(JRefactorTest, PreviewsAndRefusalsMatchTheirGoldenFiles)
{
    struct Case
    {
        const char* golden;
        const char* arguments;
        int exitCode;
    };
    const Case cases[] = {
        {"interface_method", "--rename app/Shape.java:4:12 size", 0},
        {"field_with_markup", "--rename app/Circle.java:6:26 r", 0},          // "<", "&&" and generics escaped
        {"declared_question", "--apply --rename app/Circle.java:12:19 label", 1}, // nothing written without --force
        {"invalid_name", "--rename app/Shape.java:4:12 class", 1},
        {"unchanged_name", "--rename app/Shape.java:4:12 area", 1},
        {"no_symbol", "--rename app/Shape.java:3:2 x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        int exitCode = -1;
        const QString output = run(QString::fromLatin1(c.arguments), &exitCode);
        EXPECT_EQ(c.exitCode, exitCode);
        EXPECT_TRUE(golden::matchesFile(goldenPath(c.golden), output.toStdString()));
        EXPECT_EQ(original, files());
    }
}

TEST_F(JRefactorTest, ClassRenameAppliesCompilesRunsAndUndoesByteForByte)
{
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    int exitCode = -1;
    EXPECT_TRUE(golden::matchesFile(goldenPath("class_apply"), run(QStringLiteral("--apply --rename app/Point.java:3:14 Spot"), &exitCode).toStdString()));
    EXPECT_EQ(0, exitCode);
    EXPECT_TRUE(files().count(QStringLiteral("Spot.java")));
    EXPECT_TRUE(files()[QStringLiteral("Spot.java")].contains("this(1.0);"));
    EXPECT_EQ(before, compileAndRun());
    EXPECT_TRUE(golden::matchesFile(goldenPath("class_undo"), run(QStringLiteral("--undo"), &exitCode).toStdString()));
    EXPECT_EQ(0, exitCode);
    EXPECT_EQ(original, files());
    EXPECT_TRUE(golden::matchesFile(goldenPath("nothing_to_undo"), run(QStringLiteral("--undo"), &exitCode).toStdString()));
    EXPECT_EQ(1, exitCode);
}

TEST_F(JRefactorTest, AnUncheckedChangeStaysInTheFile)
{
    int exitCode = -1;
    EXPECT_TRUE(golden::matchesFile(goldenPath("unchecked"),
                                    run(QStringLiteral("--apply --uncheck 2 --rename app/Point.java:14:19 x0"), &exitCode).toStdString()));
    EXPECT_EQ(0, exitCode);
    const QByteArray point = files()[QStringLiteral("Point.java")];
    EXPECT_TRUE(point.contains("public double x0()"));
    EXPECT_TRUE(files()[QStringLiteral("Main.java")].contains("q.getX()"));
}

// Change method signature from the tool: move the last parameter first, add one with a
// default value, rename and make public; the overload's calls stay; the program prints the
// same after javac.
TEST_F(JRefactorTest, ChangeSignatureAppliesAtDeclarationsOverridesAndCalls)
{
    copyFixture(QStringLiteral("signature"));
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    int exitCode = -1;
    const QString output = run(QStringLiteral("--apply --signature app/Base.java:7:9 --access public --name rate --params 'c;a;b;+int bonus=0'"), &exitCode);
    EXPECT_EQ(0, exitCode) << output.toStdString();
    EXPECT_TRUE(output.startsWith(QStringLiteral("refactoring 2 Change Method Signature\nsignature public int rate(int c, int a, int b, int bonus)\n")))
        << output.toStdString();
    auto now = files();
    EXPECT_TRUE(now[QStringLiteral("Base.java")].contains("public int rate(int c, int a, int b, int bonus) {")) << now[QStringLiteral("Base.java")].toStdString();
    EXPECT_TRUE(now[QStringLiteral("Base.java")].contains("int score(int a, int b) {")); // the overload
    EXPECT_TRUE(now[QStringLiteral("Sub.java")].contains("int rate(int c, int a, int b, int bonus) {"));
    EXPECT_TRUE(now[QStringLiteral("Sub.java")].contains("return super.rate(c, a, b, 0) + 1;")) << now[QStringLiteral("Sub.java")].toStdString();
    const QByteArray main = now[QStringLiteral("Main.java")];
    for (const char* call : {"b.rate(3, 1, 2, 0)", "s.rate(6, 4, 5, 0)", "b.rate(s.rate(2, 1, 0, 0), 7, 8, 0)", "b.score(2, 3)", "twice(b.rate(9, 9, 9, 0))"})
        EXPECT_TRUE(main.contains(call)) << call << "\n" << main.toStdString();
    EXPECT_EQ(before, compileAndRun());
}

TEST_F(JRefactorTest, ChangeSignatureRefusals)
{
    copyFixture(QStringLiteral("signature"));
    struct Case
    {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--signature app/Base.java:7:9 --params 'a;b;c;+int bonus'", "message Please enter default value."},
        {"--signature app/Base.java:7:9 --params 'a;b;c;+int a=1'", "message Duplicated name."},
        {"--signature app/Base.java:7:9 --return 9x", "message Invalid return type."},
        {"--signature app/Base.java:7:9 --name class", "message Invalid method name."},
        {"--signature app/Base.java:7:9 --params 'a;b;c'", "message The signature is unchanged."},
        {"--signature app/Main.java:9:9 --name x", "message Please select a valid method."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        int exitCode = -1;
        const QString output = run(QString::fromLatin1(c.arguments), &exitCode);
        EXPECT_EQ(1, exitCode);
        EXPECT_TRUE(output.contains(QString::fromLatin1(c.message) + QLatin1Char('\n'))) << output.toStdString();
        EXPECT_EQ(original, files());
    }
}

TEST_F(JRefactorTest, ExtractMethodAndExpressionMatchingFromTheTool)
{
    copyFixture(QStringLiteral("extract"));
    const QByteArray before = compileAndRun();
    struct Match
    {
        const char* place;
        const char* line;
    };
    for (const Match& m : {Match{"14:39-14:46", "expression 14:39-14:46 int"}, Match{"14:28-14:50", "expression 14:28-14:50 String"},
                           Match{"14:28-14:51", "none"}}) {
        int exitCode = -1;
        EXPECT_EQ(QString::fromLatin1(m.line) + QLatin1Char('\n'), run(QStringLiteral("--match-expression app/Main.java:") + QLatin1String(m.place), &exitCode));
        EXPECT_EQ(0, exitCode);
    }
    int exitCode = -1;
    const QString output = run(QStringLiteral("--apply --extract-method app/Main.java:12:9-13:38 --name show --access public"), &exitCode);
    EXPECT_EQ(0, exitCode) << output.toStdString();
    EXPECT_TRUE(output.startsWith(QStringLiteral("signature public void show(int a, int b)\nrefactoring 5 Extract Method\n"))) << output.toStdString();
    EXPECT_TRUE(files()[QStringLiteral("Main.java")].contains("        show(a, b);\n"));
    EXPECT_EQ(before, compileAndRun());
    EXPECT_EQ(QStringLiteral("message Please select inside a method's body\n"), run(QStringLiteral("--extract-method app/Main.java:4:5-4:27"), &exitCode));
    EXPECT_EQ(1, exitCode);
}
