// The shared golden-file comparison: an update writes the new output beside the expected
// file and still fails; the expected file itself is never touched.

#include "support/GoldenFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

std::string readAll(const QString& path)
{
    // A file that can't be opened reads as an empty string, the same as an empty file, so callers
    // compare the result with non-empty text.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

void writeAll(const QString& path, const std::string& text)
{
    QFile f(path);
    // ASSERT_TRUE returns from the enclosing function on failure, which is why this helper returns
    // void. It leaves only writeAll, not the caller.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), qint64(text.size()));
}

// The bool parameter says whether the update variable is set, so every test body runs once in each
// mode against a fresh folder.
class GoldenFileTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const char* old = std::getenv("QUENDRAIL_UPDATE_GOLDEN");
        // Being unset and being set to an empty value are different states, so a flag records
        // which one TearDown must restore. The text is copied because setenv or unsetenv may
        // invalidate the pointer from getenv.
        hadOld = old != nullptr;
        if (hadOld)
            oldValue = old;
        if (GetParam())
            setenv("QUENDRAIL_UPDATE_GOLDEN", "1", 1);
        else
            unsetenv("QUENDRAIL_UPDATE_GOLDEN");
        expected = dir.filePath(QStringLiteral("case.txt"));
        writeAll(expected, "tree\nline two\n");
    }
    void TearDown() override
    {
        if (hadOld)
            setenv("QUENDRAIL_UPDATE_GOLDEN", oldValue.c_str(), 1);
        else
            unsetenv("QUENDRAIL_UPDATE_GOLDEN");
    }

    QTemporaryDir dir;
    QString expected;
    bool hadOld = false;
    std::string oldValue;
};

TEST_P(GoldenFileTest, EqualOutputPassesAndWritesNothing)
{
    EXPECT_TRUE(golden::matchesFile(expected.toStdString(), "tree\nline two\n"));
    EXPECT_FALSE(QFile::exists(expected + ".new"));
}

TEST_P(GoldenFileTest, DifferentOutputFailsAndLeavesTheExpectedFile)
{
    // The result is kept so that both the verdict and its message can be checked.
    const ::testing::AssertionResult r = golden::matchesFile(expected.toStdString(), "tree\nline 2\n");
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("line 2"), std::string::npos) << r.message();
    EXPECT_EQ(readAll(expected), "tree\nline two\n");
    // Only the update switch writes the new output, and only beside the old file.
    EXPECT_EQ(QFile::exists(expected + ".new"), GetParam());
    if (GetParam()) {
        EXPECT_EQ(readAll(expected + ".new"), "tree\nline 2\n");
    }
}

TEST_P(GoldenFileTest, MissingExpectedFileFails)
{
    const std::string missing = dir.filePath(QStringLiteral("none.txt")).toStdString();
    // The output is empty on purpose: a missing file must not count as an empty one that matches.
    // This has to hold in update mode too.
    EXPECT_FALSE(golden::matchesFile(missing, ""));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.txt"))));
}

INSTANTIATE_TEST_SUITE_P(UpdateSwitch, GoldenFileTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "update" : "compare"; });

} // namespace
