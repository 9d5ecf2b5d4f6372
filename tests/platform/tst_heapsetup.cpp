#include "platform/HeapSetup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <unistd.h>
#include "support/TestProcess.h"

namespace {

// Set in a copy of this test program that a test starts: the copy makes the heap set-up as a
// program's main does, before any test runs, writes what it found to the file named and ends.
constexpr const char* ProbeReport = "QUENDRAIL_HEAP_PROBE_REPORT";

QByteArray shown(const char* value)
{
    return value ? QByteArray("[") + value + ']' : QByteArray("unset");
}

// Whether the mapping that holds the address may have huge pages (the system's own answer).
QByteArray hugePagesAt(const void* address)
{
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly))
        return "unreadable";
    const auto at = reinterpret_cast<quintptr>(address);
    bool inside = false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        // A mapping's line starts with its range; its details start with a name and ':'.
        if (dash > 0 && space > dash && !line.left(space).endsWith(':')) {
            bool ok1 = false;
            bool ok2 = false;
            const quintptr begin = line.left(dash).toULongLong(&ok1, 16);
            const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
            inside = ok1 && ok2 && at >= begin && at < end;
        } else if (inside && line.startsWith("THPeligible:")) {
            return line.simplified().endsWith(" 1") ? "yes" : "no";
        }
    }
    return "not found";
}

// The name the system lists the process under (ps, top, its log).
QByteArray processName()
{
    QFile comm(QStringLiteral("/proc/self/comm"));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray("unreadable");
}

// Runs before main in the started copy.
const bool probeRan = [] {
    const char* report = std::getenv(ProbeReport);
    if (!report)
        return false;
    QFile self(QStringLiteral("/proc/self/cmdline"));
    QList<QByteArray> words;
    if (self.open(QIODevice::ReadOnly))
        words = self.readAll().split('\0');
    if (!words.isEmpty() && words.last().isEmpty())
        words.removeLast();
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string reportPath = report;
    const char* given = std::getenv(HeapSetup::TunablesVariable);
    const QByteArray start = shown(given);
    HeapSetup::applyBeforeStart(argv.data());
    // Small blocks come from the heap the C library grows.
    std::vector<void*> blocks;
    for (int i = 0; i < 256; ++i)
        blocks.push_back(std::malloc(32 * 1024));
    QFile out(QString::fromStdString(reportPath));
    if (out.open(QIODevice::WriteOnly)) {
        out.write("start " + start + '\n');
        out.write("now " + shown(std::getenv(HeapSetup::TunablesVariable)) + '\n');
        out.write("carried " + shown(std::getenv(HeapSetup::CarriedVariable)) + '\n');
        out.write("name " + processName() + '\n');
        out.write("huge pages " + hugePagesAt(blocks.back()) + '\n');
        out.close();
    }
    std::_Exit(0);
}();

bool systemGivesHugePagesOnRequestOnly()
{
    QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return mode.open(QIODevice::ReadOnly) && mode.readAll().contains("[madvise]");
}

struct Case
{
    const char* name;
    const char* caller;       // the caller's settings (null: not set)
    const char* startWhenSet; // what the program's C library starts with where the set-up applies
};

// The program runs with the caller's settings plus huge pages, unless the caller chose about
// them itself; either way the environment it goes on with (and passes to the programs it
// starts) is the caller's.
const Case cases[] = {
    {"no settings", nullptr, "glibc.malloc.hugetlb=1"},
    {"empty settings", "", "glibc.malloc.hugetlb=1"},
    {"other settings kept", "glibc.malloc.tcache_count=10", "glibc.malloc.tcache_count=10:glibc.malloc.hugetlb=1"},
    {"caller's own choice", "glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0"},
};

TEST(HeapSetupTest, TheProgramStartsWithHugePagesAndGoesOnWithTheCallersEnvironment)
{
    ASSERT_FALSE(probeRan);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString reportPath = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".txt"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QString::fromLatin1(HeapSetup::TunablesVariable));
        environment.remove(QString::fromLatin1(HeapSetup::CarriedVariable));
        if (c.caller)
            environment.insert(QString::fromLatin1(HeapSetup::TunablesVariable), QString::fromLatin1(c.caller));
        environment.insert(QString::fromLatin1(ProbeReport), reportPath);
        TestProcess program;
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_list_tests")});
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 0);
        QFile report(reportPath);
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const bool applied = HeapSetup::canApply() && QByteArray(c.startWhenSet) != c.caller;
        const QByteArray start = shown(applied ? c.startWhenSet : c.caller);
        QByteArray found = report.readAll();
        // The program goes on under its own name, executed again or not.
        const QByteArray name = QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1).left(15).toUtf8();
        QByteArray expected = "start " + start + "\nnow " + shown(c.caller) + "\ncarried unset\nname " + name + '\n';
        if (systemGivesHugePagesOnRequestOnly()) {
            // Elsewhere every mapping may have them, asked or not.
            expected += QByteArray("huge pages ") + (applied || QByteArray(c.caller).endsWith("=1") ? "yes" : "no") + '\n';
        } else {
            found.truncate(found.indexOf("huge pages "));
        }
        EXPECT_EQ(found.toStdString(), expected.toStdString());
    }
}

} // namespace
