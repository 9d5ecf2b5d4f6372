// Every .java file of java.base in this JDK's source archive parses without a crash or a hang.
// Java 17 syntax (lambdas, diamonds, switch expressions, records) exercises the error recovery.

#include "JavaTestUtil.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include "support/TestProcess.h"

namespace {

const char* const sourceArchive = "/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip";

TEST(JavaSourceArchiveTest, JavaBaseParsesWithoutCrashOrHang)
{
    if (!QFileInfo::exists(QString::fromLatin1(sourceArchive)))
        GTEST_SKIP() << "no JDK source archive";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TestProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), QString::fromLatin1(sourceArchive),
                                          QStringLiteral("java.base/*"), QStringLiteral("-d"), dir.path()});
    ASSERT_TRUE(unzip.waitForFinished(120000));
    ASSERT_EQ(unzip.exitCode(), 0);

    int files = 0;
    int filesWithErrors = 0;
    QDirIterator it(dir.path(), {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const std::string path = it.next().toStdString();
        JavaParseOptions options;
        options.fileName = path;
        const JavaParseResult result = parseJavaText(readTextFile(path), options);
        ++files;
        if (!result.errors.empty() || !result.abortMessage.empty())
            ++filesWithErrors;
        // Errors are records with a token and a message, never a lost position.
        for (const ParseErrorRecord& e : result.errors) {
            ASSERT_TRUE(e.token) << path;
            ASSERT_FALSE(e.message.empty()) << path;
        }
    }
    EXPECT_GT(files, 3000);
    // Most of java.base is still written in the Java 5 subset.
    EXPECT_LT(filesWithErrors, files / 2);
}

} // namespace
