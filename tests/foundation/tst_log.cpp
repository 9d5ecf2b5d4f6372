/*
 * Checks the log's line format, its categories and levels, the copy sent to standard error,
 * opening and closing, and writing from several threads. The open log and the debug switch are
 * shared by the whole process, so the fixture opens a log in a fresh folder before each test and
 * closes it afterwards. Tests write through the QLOG macros and then read the file back as lines.
 * Standard error is captured around statements that would otherwise clutter the test output or
 * whose copy is being checked.
 */
#include "foundation/Log.h"
#include "foundation/LogCategory.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QTime>

#include <string>
#include <thread>
#include <vector>

namespace {

// The log of one test, in a folder of its own.
class LogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        LogOpenIn(m_dir.path());
        ASSERT_EQ(LogFilePath(), m_dir.path() + "/$log_tmp.txt");
    }
    // This runs before m_dir is destroyed, so the log is closed before its folder is removed. A
    // test may already have closed the log itself, so a second LogClose must do no harm.
    void TearDown() override { LogClose(); }

    // Tests call this while the log is still open, so a line has to reach the file by the time its
    // statement ends.
    QByteArray contents() const
    {
        QFile file(m_dir.path() + "/$log_tmp.txt");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList lines() const
    {
        QString text = QString::fromUtf8(contents());
        // Without dropping the final newline, split would return an extra empty entry: "a\nb\n"
        // must count as two lines, not three.
        if (text.endsWith('\n'))
            text.chop(1);
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    // Builds the id as it appears in a line prefix: 96 becomes "096" and 1000 stays "1000". Call
    // it on the thread that wrote the line, since it uses the current thread's id.
    static QString idText()
    {
        const quint64 id = LogCurrentThreadId();
        return (id < 1000 ? "0" : "") + QString::number(id);
    }

    QTemporaryDir m_dir;
};

using LogTest = LogFixture;
using LogThreadTest = LogFixture;

const char* const TimePattern = R"(^\d\d:\d\d:\d\d\.\d\d\d )";

} // namespace

// The id is not padded to a fixed width: one zero goes in front of any id below 1000, so 5 gives
// "05", 999 gives "0999" and 1000 is unchanged. The time fields do have fixed widths, with 7 ms
// written as "007".
TEST(LogPrefixTest, TimeAndThreadIdAreZeroPadded)
{
    struct Case
    {
        QTime time;
        quint64 thread;
        const char* expected;
    } cases[] = {
        {QTime(9, 5, 3, 7), 96, "09:05:03.007 096"},
        {QTime(0, 0, 0, 45), 5, "00:00:00.045 05"},
        {QTime(23, 59, 59, 999), 999, "23:59:59.999 0999"},
        {QTime(12, 30, 7, 100), 1000, "12:30:07.100 1000"},
        {QTime(1, 2, 3, 0), 123456, "01:02:03.000 123456"},
        {QTime(10, 10, 10, 10), 0, "10:10:10.010 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogLinePrefix(c.time, c.thread), c.expected);
}

TEST(LogCategoryTest, ThirtyOneFixedCategoriesAllOnButCodeUnitsIntegrity)
{
    // The order matters, because each name is compared with the category at the same index.
    const char* names[] = {"CoreConsistency", "RefreshIdentifiedClasses", "ScanClassDirectories", "LoadClasses",
                           "ClassFileReader", "ParseJavaCode", "CheckErrorCode", "AuxiliaryCoreLogic",
                           "CodeUnitsIntegrity", "Unspecified", "SenseCodeLogic", "SuggestCompletionLogic",
                           "UserTriggerCodeSensing", "ProgramTriggerCodeSensing", "SaveFile", "LoadFile",
                           "ThreadSync", "GuiConsistency", "JavaDebugger", "JavaEditor", "ProjectManager",
                           "ClassView", "PackageView", "ProjectMaintenance", "GotoDefinition", "OrganizeImport",
                           "GenerateGetterSetter", "GenerateImplementationStubs", "ParseJspCode", "ParseHtmlCode",
                           "ParseJsCode"};
    const auto& all = LogCategories::all();
    // This must stop the test on a mismatch, because the loop below indexes names by the size of
    // all.
    ASSERT_EQ(std::size(names), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_STREQ(all[i]->name(), names[i]);
        EXPECT_EQ(all[i]->isEnabled(), std::string(names[i]) != "CodeUnitsIntegrity") << names[i];
        // Compares pointers, so find must return the very object held in the list.
        EXPECT_EQ(LogCategories::find(names[i]), all[i]);
    }
    EXPECT_EQ(LogCategories::find("Nothing"), nullptr);
}

TEST_F(LogTest, LinesCarryTimeThreadLevelCategoryAndText)
{
    testing::internal::CaptureStderr();
    QLOG_INFO(ThreadSync) << "stopThreading() wait";
    QLOG_ERROR(LoadClasses) << "cannot read " << 42 << ' ' << QString::fromUtf8("Tür.jar");
    QLOG_WARNING(JavaEditor) << "check skipped";
    // With an empty name the "name: " part disappears, and the text follows the "*** " mark
    // directly.
    LogCategory unnamed{"", true};
    QLOG_AT(unnamed, LogLevel::Info) << "no category";
    testing::internal::GetCapturedStderr();

    const QByteArray bytes = contents();
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(bytes.endsWith('\n'));
    const QStringList written = lines();
    ASSERT_EQ(written.size(), 4);
    // Joins the time, this thread's id and the "| *** " separator. Info lines have no level label,
    // while errors and warnings put theirs after the category.
    const QString prefix = TimePattern + QRegularExpression::escape(idText()) + R"(\| \*\*\* )";
    const QString expected[] = {
        "ThreadSync: stopThreading\\(\\) wait",
        "LoadClasses: ERROR: cannot read 42 Tür\\.jar",
        "JavaEditor: WARNING: check skipped",
        "no category",
    };
    for (int i = 0; i < 4; ++i) {
        const QRegularExpression pattern(prefix + expected[i] + "$");
        EXPECT_TRUE(pattern.match(written[i]).hasMatch()) << written[i].toStdString();
    }
}

TEST_F(LogTest, ErrorsAndWarningsAlsoGoToStandardErrorIdentically)
{
    testing::internal::CaptureStderr();
    QLOG_INFO(Unspecified) << "only in the file";
    QLOG_ERROR(Unspecified) << "broken";
    QLOG_WARNING(Unspecified) << "odd";
    const std::string err = testing::internal::GetCapturedStderr();

    const QStringList written = lines();
    ASSERT_EQ(written.size(), 3);
    // The comparison includes the time down to the millisecond, so the copy must carry the same
    // prefix as the line in the file.
    EXPECT_EQ(err, (written[1] + '\n' + written[2] + '\n').toStdString());
    EXPECT_EQ(err.find("only in the file"), std::string::npos);
}

TEST_F(LogTest, DisabledCategoryIsNeverWrittenNorEvaluated)
{
    int evaluated = 0;
    // The counter shows whether the streamed operands ran at all. Disabled statements must skip
    // them, so callers cannot rely on side effects inside a log statement.
    auto sideEffect = [&] { return ++evaluated; };
    QLOG_INFO(CodeUnitsIntegrity) << "integrity " << sideEffect();
    // Switching a category off silences its errors too.
    QLOG_ERROR(CodeUnitsIntegrity) << "integrity " << sideEffect();
    EXPECT_EQ(evaluated, 0);
    EXPECT_EQ(LogBegin(LogCategories::CodeUnitsIntegrity, LogLevel::Error), nullptr);
    EXPECT_TRUE(contents().isEmpty());
}

TEST_F(LogTest, SecondOpenNeitherReopensNorEmpties)
{
    QLOG_INFO(Unspecified) << "first";
    // A log is already open, so this call must keep both the current path and the line already
    // written.
    LogOpen();
    QLOG_INFO(Unspecified) << "second";
    EXPECT_EQ(LogFilePath(), m_dir.path() + "/$log_tmp.txt");
    const QStringList written = lines();
    ASSERT_EQ(written.size(), 2);
    EXPECT_TRUE(written[0].endsWith("Unspecified: first"));
    EXPECT_TRUE(written[1].endsWith("Unspecified: second"));
}

TEST_F(LogTest, StatementsAfterCloseAreDropped)
{
    QLOG_INFO(Unspecified) << "before";
    LogClose();
    EXPECT_FALSE(LogIsOpen());
    QLOG_ERROR(Unspecified) << "after";
    EXPECT_EQ(LogBegin(LogCategories::Unspecified, LogLevel::Info), nullptr);
    // LogBegin returns null when nothing is to be written, so LogEnd has to accept that null.
    LogEnd(nullptr);
    EXPECT_EQ(lines().size(), 1);
}

TEST_F(LogTest, OpenReplacesAnEarlierLogInTheFolder)
{
    QLOG_INFO(Unspecified) << "old run";
    LogClose();
    // Opening the same folder again starts with an empty file, so "old run" must be gone.
    LogOpenIn(m_dir.path());
    EXPECT_TRUE(contents().isEmpty());
}

TEST_F(LogThreadTest, LinesOfConcurrentThreadsNeverMix)
{
    constexpr int Threads = 4;
    constexpr int Lines = 200;
    testing::internal::CaptureStderr();
    std::vector<std::thread> threads;
    // t is captured by value because the loop variable changes while earlier threads are still
    // running.
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < Lines; ++i) {
                // Every third line is a warning, 67 of the 200 per thread, so writes to the file
                // alone are interleaved with writes that also go to standard error.
                if (i % 3 == 0)
                    QLOG_WARNING(ThreadSync) << "thread " << t << " line " << i;
                else
                    QLOG_INFO(ThreadSync) << "thread " << t << " line " << i;
            }
        });
    for (auto& thread : threads)
        thread.join();
    // Capturing ends only after every thread has been joined, so none of them can still be
    // writing.
    testing::internal::GetCapturedStderr();

    const QStringList written = lines();
    // A lost or split line changes the total of 4 * 200 = 800, and two lines run together break
    // the pattern below. The order between threads is left open.
    ASSERT_EQ(written.size(), Threads * Lines);
    // The id is matched as any digits, because each line carries the id of the thread that wrote
    // it.
    const QRegularExpression pattern(QString(TimePattern) +
                                     R"(\d+\| \*\*\* ThreadSync: (WARNING: )?thread \d line \d+$)");
    for (const QString& line : written)
        ASSERT_TRUE(pattern.match(line).hasMatch()) << line.toStdString();
}

TEST_F(LogTest, DebugLinesAreWrittenToTheFileOnlyWhileTheDebugLevelIsOn)
{
    int evaluated = 0;
    auto sideEffect = [&] { return ++evaluated; };
    // The test relies on debug starting off, and it switches it off again below so that later
    // tests find the same state.
    ASSERT_FALSE(LogDebugEnabled());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    QLOG_DEBUG(ParseJavaCode) << "hidden " << sideEffect();
    LogSetDebug(true);
    QLOG_DEBUG(ParseJavaCode) << "shown " << sideEffect();
    LogSetDebug(false);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    // Only the statement between the two LogSetDebug calls runs its operands, which is why the
    // line ends in "shown 1".
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    const QStringList written = lines();
    ASSERT_EQ(written.size(), 1);
    // Debug lines carry no level label, so the text comes straight after the category name.
    const QRegularExpression pattern(TimePattern + QRegularExpression::escape(idText()) + R"(\| \*\*\* ParseJavaCode: shown 1$)");
    EXPECT_TRUE(pattern.match(written[0]).hasMatch()) << written[0].toStdString();
}
