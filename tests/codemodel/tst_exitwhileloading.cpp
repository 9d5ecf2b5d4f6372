// A program closed while the class library still loads: its loaders stop and are waited for
// before the application object goes, so none of them meets a half-destroyed application.
//
// The closing program is this test program itself, started again with one test that begins
// the load of the JDK's class library and returns at once: the program then ends (its
// application object goes, then the process exits) while the loader is at work.

#include "CodeModelFixtures.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include "support/TestProcess.h"

namespace {

const char* const ChildVariable = "QUENDRAIL_EXIT_WHILE_LOADING_CHILD";
const char* const JobsLine = "loaders at work when the application went: ";

// The started program's part: begins the load and reports, as the application object is
// destroyed, how many loaders are still at work.
TEST(ExitWhileLoading, ChildBeginsTheLoadAndEnds)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs only in the program that ExitWhileLoading starts";
    GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
    db.setBootClassPath(bootClassPathOfJdk(fixtures::jdkHome()));
    ASSERT_GT(db.getCoreManager().getJobCount(), 0) << "no load begun";
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] {
        std::printf("%s%d\n", JobsLine, getGlobalSymbolsDatabase().getCoreManager().getJobCount());
        std::fflush(stdout);
    });
}

TEST(ExitWhileLoading, TheProgramEndsCleanlyWithNoLoaderLeft)
{
    ASSERT_FALSE(bootClassPathOfJdk(fixtures::jdkHome()).isEmpty()) << "no JDK";
    // Several closings: the loader is met at different points of its work.
    for (int run = 0; run < 3; ++run) {
        TestProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    { QStringLiteral("--gtest_filter=ExitWhileLoading.ChildBeginsTheLoadAndEnds") });
        ASSERT_TRUE(child.waitForFinished(120000)) << "the program did not end";
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const QString err = QString::fromUtf8(child.readAllStandardError());
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "crashed:\n" << err.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << err.toStdString();
        EXPECT_TRUE(out.contains(QString::fromLatin1(JobsLine) + QLatin1Char('0')))
            << "a loader outlived the application object:\n"
            << out.toStdString();
    }
}

} // namespace
