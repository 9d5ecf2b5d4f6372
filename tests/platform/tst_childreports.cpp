#include "support/TestProcess.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <climits>

// In the sanitizer builds a child that a test starts ends at its first sanitizer report, and
// the report fails the test that started it, whether or not the test looked at the child's
// exit or output. Each probe runs in a child process of this program, only in a sanitizer
// build.

namespace {

const char* const ProbeVariable = "QUENDRAIL_CHILD_REPORT_PROBE";

bool isProbeRun()
{
    return qEnvironmentVariableIsSet(ProbeVariable);
}

// Values the compiler cannot see through.
volatile int largest = INT_MAX;
volatile int one = 1;
volatile int pastTheEnd = 8;
int* volatile held = nullptr;

} // namespace

TEST(ChildReportProbe, UndefinedBehaviour)
{
    if (!isProbeRun())
        GTEST_SKIP() << "a probe runs as a child of ChildReports tests";
    const int overflowed = largest + one;
    EXPECT_NE(overflowed, 0);
}

TEST(ChildReportProbe, Leak)
{
    if (!isProbeRun())
        GTEST_SKIP() << "a probe runs as a child of ChildReports tests";
    held = new int[16];
    held = nullptr; // the block is lost
    EXPECT_EQ(held, nullptr);
}

TEST(ChildReportProbe, HeapOverflow)
{
    if (!isProbeRun())
        GTEST_SKIP() << "a probe runs as a child of ChildReports tests";
    int* block = new int[8];
    block[pastTheEnd] = one;
    delete[] block;
}

TEST(ChildReportProbe, Clean)
{
    if (!isProbeRun())
        GTEST_SKIP() << "a probe runs as a child of ChildReports tests";
    EXPECT_EQ(largest - one, INT_MAX - 1);
}

TEST(ChildReports, ASanitizerReportOfAChildFailsItsTest)
{
    if (!TestProcess::sanitizerBuild())
        GTEST_SKIP() << "children report only in the sanitizer builds";
    struct Case {
        const char* probe;
        bool fails;
    };
    const Case cases[] = {
        {"UndefinedBehaviour", true},
        {"Leak", true},
        {"HeapOverflow", true},
        {"Clean", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe);
        const auto run = [&c] {
            TestProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(ProbeVariable), QStringLiteral("1"));
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=ChildReportProbe.") + QLatin1String(c.probe)});
            ASSERT_TRUE(child.waitForFinished(120000));
            // The test looks at nothing of the child: the helper does when the child goes.
        };
        if (c.fails)
            EXPECT_NONFATAL_FAILURE(run(), "the sanitizer ended the child");
        else
            run();
    }
}

// A report of undefined behaviour in what a child printed fails the test, whatever its exit.
TEST(ChildReports, AReportLineInWhatAChildPrintedFailsItsTest)
{
    if (!TestProcess::sanitizerBuild())
        GTEST_SKIP() << "children report only in the sanitizer builds";
    struct Case {
        const char* script;
        bool read;   // the test reads the output itself before the child goes
        bool fails;
    };
    const Case cases[] = {
        {"echo 'a.cpp:3:7: runtime error: signed integer overflow' >&2", false, true},
        {"echo 'a.cpp:3:7: runtime error: signed integer overflow' >&2", true, true},
        {"printf 'x\\nb.cpp:1:2: runtime error: load of misaligned address'", false, true},
        {"echo 'the runtime error was mentioned'; exit 1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = [&c] {
            TestProcess child;
            child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(c.script)});
            ASSERT_TRUE(child.waitForFinished(30000));
            if (c.read) {
                child.readAllStandardOutput();
                child.readAllStandardError();
            }
        };
        if (c.fails)
            EXPECT_NONFATAL_FAILURE(run(), "the child reported undefined behaviour");
        else
            run();
    }
}
