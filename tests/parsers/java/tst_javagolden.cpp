// Golden files: each data/golden/*.java is parsed and its tree (with token ranges) and error
// records are compared with the .txt beside it. QUENDRAIL_UPDATE_GOLDEN=1 rewrites the .txt files.

#include "JavaTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include <cstdlib>

namespace {

std::vector<std::string> goldenCases()
{
    std::vector<std::string> names;
    QDir dir(QStringLiteral(QUENDRAIL_TEST_DATA "/golden"));
    for (const QString& f : dir.entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name))
        names.push_back(f.chopped(5).toStdString());
    return names;
}

class JavaGoldenTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(JavaGoldenTest, TreeAndErrorsMatch)
{
    const std::string base = std::string(QUENDRAIL_TEST_DATA "/golden/") + GetParam();
    const std::string actual = dumpParse(parseText(readTextFile(base + ".java")));
    if (std::getenv("QUENDRAIL_UPDATE_GOLDEN")) {
        writeTextFile(base + ".txt", actual);
        return;
    }
    const std::string expected = readTextFile(base + ".txt");
    ASSERT_FALSE(expected.empty()) << "missing golden file " << base << ".txt";
    EXPECT_EQ(expected, actual);
}

INSTANTIATE_TEST_SUITE_P(Golden, JavaGoldenTest, ::testing::ValuesIn(goldenCases()),
    [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
