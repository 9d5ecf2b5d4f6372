// Golden files: every data/golden/*.js is parsed as a script file and its tree and error records
// are compared with the .txt beside it. QUENDRAIL_UPDATE_GOLDEN=1 writes NAME.txt.new beside
// each file that differs (and still fails).

#include "Es3TestUtil.h"
#include "support/GoldenFile.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

TEST(Es3Golden, TreesAndErrorsMatchTheGoldenFiles)
{
    const QDir dir(QUENDRAIL_TEST_DATA "/golden");
    const QStringList scripts = dir.entryList({"*.js"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString& name : scripts) {
        const std::string path = dir.filePath(name).toStdString();
        const std::string expectedPath = path.substr(0, path.size() - 3) + ".txt";
        const std::string actual = dumpEs3Parse(parseEs3ForTest(readTextFile(path)));
        EXPECT_TRUE(golden::matchesFile(expectedPath, actual)) << name.toStdString();
    }
}

} // namespace
