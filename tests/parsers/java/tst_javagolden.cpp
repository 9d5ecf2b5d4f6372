// Golden files: each data/golden/*.java is parsed and its tree (with token ranges) and error
// records are compared with the .txt beside it. QUENDRAIL_UPDATE_GOLDEN=1 writes a differing
// output beside it as .txt.new (the test still fails).

#include "JavaTestUtil.h"
#include "support/GoldenFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>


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
    EXPECT_TRUE(golden::matchesFile(base + ".txt", actual));
}

INSTANTIATE_TEST_SUITE_P(Golden, JavaGoldenTest, ::testing::ValuesIn(goldenCases()),
    [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
