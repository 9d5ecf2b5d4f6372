// The refactoring campaign over a small shop of real-shaped code (generics, overloads, inner,
// nested and anonymous classes, interfaces, library overrides): refactorings at seeded random
// places applied through jrefactor, each compiled by javac, its calls and overrides compared with
// javac's view before, and undone byte for byte. Any fault fails the test, except the fault
// classes listed as known below.

#include "codemodel/JavaTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include "support/TestProcess.h"

namespace {

QString campaignPath()
{
    return QStringLiteral(QUENDRAIL_BIN_DIR "/refcampaign");
}

// Fault classes ("FAULT KIND", as the tool prints them) that the refactorings are known to
// cause today: none. An entry would be a fault to mend, not a behaviour to keep: never add
// one to make the test pass.
const std::set<QString> KnownFaultsAllowedForNow = {};

struct Campaign
{
    QString output;
    int exitCode = -1;
};

Campaign runCampaign(const QStringList& arguments)
{
    TestProcess process;
    process.start(campaignPath(), arguments);
    EXPECT_TRUE(process.waitForFinished(600000));
    return Campaign{QString::fromUtf8(process.readAllStandardOutput()) + QString::fromUtf8(process.readAllStandardError()), process.exitCode()};
}

// The run's summary: as many targets as asked, at least minApplied applied, and no fault but
// the known ones.
void expectSoundRun(const Campaign& run, int targets, int minApplied)
{
    const QRegularExpression summary(QStringLiteral("^targets=(\\d+) applied=(\\d+) refused=(\\d+) faults=(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = summary.match(run.output);
    ASSERT_TRUE(m.hasMatch()) << run.output.toStdString();
    EXPECT_EQ(targets, m.captured(1).toInt());
    // Most places are refactored for real: a campaign that only hears refusals checks nothing.
    EXPECT_GE(m.captured(2).toInt(), minApplied) << run.output.toStdString();
    const QRegularExpression fault(QStringLiteral("^fault (\\S+) (\\S+) .*$"), QRegularExpression::MultilineOption);
    for (auto it = fault.globalMatch(run.output); it.hasNext();) {
        const QRegularExpressionMatch f = it.next();
        const QString faultClass = f.captured(1) + QLatin1Char(' ') + f.captured(2);
        EXPECT_TRUE(KnownFaultsAllowedForNow.count(faultClass)) << "unexpected fault: " << f.captured(0).toStdString() << "\n" << run.output.toStdString();
    }
    EXPECT_NE(2, run.exitCode) << run.output.toStdString();
}

// The run applied at least one refactoring of each kind.
void expectKindsApplied(const Campaign& run, std::initializer_list<const char*> kinds)
{
    for (const char* kind : kinds)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^kind %1 tried=\\d+ applied=[1-9]").arg(QLatin1String(kind)), QRegularExpression::MultilineOption)
                        .match(run.output)
                        .hasMatch())
            << kind << "\n"
            << run.output.toStdString();
}

} // namespace

TEST(Campaign, SeededRefactoringsOfTheShopCompileKeepTheirCallsAndUndo)
{
    ASSERT_TRUE(QFileInfo::exists(campaignPath()));
    const Campaign run = runCampaign({QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--count"), QStringLiteral("12"),
                                      QStringLiteral("--jobs"), QStringLiteral("3"), QStringLiteral(QUENDRAIL_TEST_DATA "/campaign")});
    expectSoundRun(run, 12, 6);
}

// Renames started on a class, on a constructor and on the class name of a new expression, over
// member classes created as expr.new Inner(...) in other files: each judged as the others are.
TEST(Campaign, RenamesFromConstructorsAndCreationsOfMemberClassesAreJudged)
{
    ASSERT_TRUE(QFileInfo::exists(campaignPath()));
    const Campaign run = runCampaign({QStringLiteral("--seed"), QStringLiteral("3"), QStringLiteral("--count"), QStringLiteral("12"),
                                      QStringLiteral("--jobs"), QStringLiteral("3"), QStringLiteral("--kinds"),
                                      QStringLiteral("rename-class,rename-constructor,rename-creation"), QStringLiteral(QUENDRAIL_TEST_DATA "/qualifiednew")});
    expectSoundRun(run, 12, 10);
    expectKindsApplied(run, {"rename-constructor", "rename-creation"});
}

// Extracts whose selection ends with a block's last statement that throws or holds a throw (a
// reader whose every failed read throws: checked and unchecked exceptions, a local thrown, a
// catch thrown again, both branches throwing, loops left by a throw, a switch's default).
TEST(Campaign, ExtractsEndingInAThrowCompileKeepTheirCallsAndUndo)
{
    ASSERT_TRUE(QFileInfo::exists(campaignPath()));
    const Campaign run = runCampaign({QStringLiteral("--seed"), QStringLiteral("5"), QStringLiteral("--count"), QStringLiteral("12"),
                                      QStringLiteral("--jobs"), QStringLiteral("3"), QStringLiteral("--kinds"), QStringLiteral("extract-throw"),
                                      QStringLiteral(QUENDRAIL_TEST_DATA "/throwing")});
    expectSoundRun(run, 12, 6);
}

// The oracle itself: a program that does not compile is no base for a campaign, and a
// campaign that finds a fault says so in its exit code.
TEST(Campaign, AFolderThatDoesNotCompileIsRefused)
{
    ASSERT_TRUE(QFileInfo::exists(campaignPath()));
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("p")));
    QFile f(dir.filePath(QStringLiteral("p/A.java")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("package p;\n\nclass A {\n    int m() { return \"x\"; }\n}\n");
    f.close();
    const Campaign run = runCampaign({QStringLiteral("--count"), QStringLiteral("1"), dir.path()});
    EXPECT_EQ(2, run.exitCode);
    EXPECT_TRUE(run.output.contains(QStringLiteral("does not compile"))) << run.output.toStdString();
}

// Extract superclass and extract interface over a small zoo (fields several to a line, methods
// using fields and other methods, constants, constructors calling super(args), nested and
// abstract classes): each applied one compiles, reads as the class it came from, prints what
// its main printed and undoes byte for byte; the others are refused or asked about.
TEST(Campaign, ExtractedTypesCompileKeepTheirCallsAndOutputAndUndo)
{
    ASSERT_TRUE(QFileInfo::exists(campaignPath()));
    const Campaign run = runCampaign({QStringLiteral("--seed"), QStringLiteral("11"), QStringLiteral("--count"), QStringLiteral("16"),
                                      QStringLiteral("--jobs"), QStringLiteral("3"), QStringLiteral("--kinds"),
                                      QStringLiteral("extract-superclass,extract-interface"), QStringLiteral(QUENDRAIL_TEST_DATA "/typecampaign")});
    expectSoundRun(run, 16, 6);
    EXPECT_TRUE(run.output.contains(QStringLiteral("main zoo.Main runs alike"))) << run.output.toStdString();
    expectKindsApplied(run, {"extract-superclass", "extract-interface"});
}

// The library that javac compiles against reaches jrefactor too: a method that implements one of
// the library's is known as such, and its rename is not applied as if it stood alone.
TEST(Campaign, JrefactorIsGivenTheClassPathOfJavac)
{
    ASSERT_TRUE(QFileInfo::exists(campaignPath()));
    QTemporaryDir lib, sources;
    const auto write = [](const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(lib.filePath(QStringLiteral("src/lib/Handler.java")), "package lib;\n\npublic abstract class Handler {\n    public abstract String handle(String s);\n}\n");
    QString messages;
    ASSERT_TRUE(javatools::compile({lib.filePath(QStringLiteral("src/lib/Handler.java"))}, lib.filePath(QStringLiteral("classes")), &messages))
        << messages.toStdString();
    const QString jar = lib.filePath(QStringLiteral("handler.jar"));
    ASSERT_EQ(0, javatools::runTool(javatools::jdkTool(QStringLiteral("jar")), {QStringLiteral("cf"), jar, QStringLiteral("-C"), lib.filePath(QStringLiteral("classes")), QStringLiteral(".")}));
    write(sources.filePath(QStringLiteral("app/Loud.java")), "package app;\n\npublic class Loud extends lib.Handler {\n    public String handle(String s) {\n"
                                                             "        return s.toUpperCase();\n    }\n}\n");
    write(sources.filePath(QStringLiteral("app/Quiet.java")), "package app;\n\npublic class Quiet extends lib.Handler {\n    public String handle(String s) {\n"
                                                              "        return s.toLowerCase();\n    }\n}\n");
    const Campaign run = runCampaign({QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--kinds"),
                                      QStringLiteral("rename-method"), QStringLiteral("--javac"), QStringLiteral("-cp"), QStringLiteral("--javac"), jar,
                                      sources.path()});
    expectSoundRun(run, 3, 0);
    EXPECT_EQ(0, run.exitCode) << run.output.toStdString();
}

// A lone CR ends a line for javac and for the editor alike: the places after it are found.
TEST(Campaign, PlacesAfterALoneCarriageReturnAreFound)
{
    ASSERT_TRUE(QFileInfo::exists(campaignPath()));
    QTemporaryDir sources;
    QDir().mkpath(sources.filePath(QStringLiteral("app")));
    QFile f(sources.filePath(QStringLiteral("app/Calc.java")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("package app;\r\n\r\n// one line\r// and another\rpublic class Calc {\n    int twice(int x) {\n        return x * 2;\n    }\n\n"
            "    int sum(int a, int b) {\n        return twice(a) + b;\n    }\n}\n");
    f.close();
    const Campaign run = runCampaign({QStringLiteral("--seed"), QStringLiteral("2"), QStringLiteral("--count"), QStringLiteral("4"), QStringLiteral("--kinds"),
                                      QStringLiteral("rename-method,signature-swap"), sources.path()});
    expectSoundRun(run, 4, 4);
}

// Code under a constant condition has no calls in the class files; extracted into a method of
// its own it has them, and that is no changed call.
TEST(Campaign, CallsOfCodeUnderAConstantConditionAreNoNewTargets)
{
    ASSERT_TRUE(QFileInfo::exists(campaignPath()));
    QTemporaryDir sources;
    QDir().mkpath(sources.filePath(QStringLiteral("app")));
    QFile f(sources.filePath(QStringLiteral("app/Trace.java")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("package app;\n\nclass Trace {\n    static final boolean DEBUG = false;\n\n    static void show(String s) {\n        System.out.println(s);\n    }\n\n"
            "    void step(int n) {\n        if (DEBUG) {\n            show(\"step \" + n);\n            show(String.valueOf(n * 2));\n        }\n"
            "        if (!DEBUG) {\n        } else {\n            show(\"other\");\n            show(\"more\");\n        }\n    }\n}\n");
    f.close();
    const Campaign run = runCampaign({QStringLiteral("--seed"), QStringLiteral("4"), QStringLiteral("--count"), QStringLiteral("6"), QStringLiteral("--kinds"),
                                      QStringLiteral("extract"), sources.path()});
    expectSoundRun(run, 6, 3);
}
