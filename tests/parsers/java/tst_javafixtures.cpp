// Valid Java 5 sources (generics, enums, annotations, varargs, nested, local and anonymous
// classes, labelled statements, every statement form) parse without any error record; the JDK's
// compiler confirms that they are valid.

#include "JavaTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "support/TestProcess.h"

namespace {

// Full paths in name order. A missing folder gives an empty list, not an error.
QStringList fixtureFiles()
{
    QDir dir(QStringLiteral(QUENDRAIL_TEST_DATA "/valid"));
    QStringList files;
    for (const QString& f : dir.entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name))
        files << dir.filePath(f);
    return files;
}

// The fixed JDK path wins over whatever is on PATH; the result is empty when neither exists, and
// the caller then skips its test.
QString findJavac()
{
    const QString jdk = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/bin/javac");
    if (QFileInfo::exists(jdk))
        return jdk;
    return QStandardPaths::findExecutable(QStringLiteral("javac"));
}

TEST(JavaFixturesTest, ValidSourcesParseWithoutErrors)
{
    const QStringList files = fixtureFiles();
    // Without this minimum, an empty list would let the loop below pass having parsed nothing.
    ASSERT_GE(files.size(), 4);
    for (const QString& file : files) {
        const JavaParseResult result = parseText(readTextFile(file.toStdString()));
        EXPECT_TRUE(result.errors.empty()) << file.toStdString() << "\n" << dumpJavaErrors(result.errors);
        EXPECT_TRUE(result.abortMessage.empty()) << file.toStdString();
        EXPECT_TRUE(result.tree) << file.toStdString();
    }
}

TEST(JavaFixturesTest, CompilerAcceptsTheFixtures)
{
    const QString javac = findJavac();
    if (javac.isEmpty())
        GTEST_SKIP() << "no javac";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    TestProcess p;
    // javac writes its diagnostics to standard error; merging the channels lets readAll() show
    // them when the exit code is not 0.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The --release option needs javac 9 or later. Class files go to the temporary directory,
    // which is deleted with out, so the fixture folder stays unchanged.
    p.start(javac, QStringList{QStringLiteral("--release"), QStringLiteral("8"), QStringLiteral("-Xlint:none"),
                       QStringLiteral("-d"), out.path()} + fixtureFiles());
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

} // namespace
