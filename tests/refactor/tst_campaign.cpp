// The refactoring campaign over a small shop of real-shaped code (generics, overloads, inner,
// nested and anonymous classes, interfaces, library overrides): refactorings at seeded random
// places applied through jrefactor, each compiled by javac, its calls and overrides compared with
// javac's view before, and undone byte for byte. Any fault fails the test, except the fault
// classes listed as known below.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    for (const char* kind : {"rename-constructor", "rename-creation"})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^kind %1 tried=\\d+ applied=[1-9]").arg(QLatin1String(kind)), QRegularExpression::MultilineOption)
                        .match(run.output)
                        .hasMatch())
            << kind << "\n"
            << run.output.toStdString();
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
