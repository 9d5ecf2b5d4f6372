// The prototype source of classes known only from a jar (classdump --prototype over a jar
// built from the fixtures in data/prototype), compared with the expected texts beside them;
// the prototype of a plain class compiles again with javac.

#include "CodeModelFixtures.h"

#include "support/GoldenFile.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {

// The suite compiles the Java fixtures once and packs chosen classes into a jar in a temporary
// directory. Each test then passes that jar to prototypeOf, which runs the classdump executable
// and hands back its output and exit code for checking. The directory and the jar path are static,
// so the tests share one jar and must not change it.
const QString DataDir = QStringLiteral(QUENDRAIL_TEST_DATA "/prototype");

QString prototypeOf(const QString& jar, const QString& className, int* exitCode = nullptr)
{
    TestProcess process;
    process.start(QStringLiteral(QUENDRAIL_BIN_DIR "/classdump"),
                  {QStringLiteral("--jdk"), fixtures::jdkHome(), QStringLiteral("--cp"), jar, QStringLiteral("--prototype"), className});
    // A run gets three minutes. The check is EXPECT because ASSERT needs a void function; after a
    // timeout the test is marked failed but the code below still runs.
    EXPECT_TRUE(process.waitForFinished(180000));
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class PrototypeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        std::map<QString, QByteArray> sources;
        QDirIterator it(DataDir, {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            sources[QDir(DataDir).relativeFilePath(file.fileName())] = file.readAll();
        }
        QString messages;
        ASSERT_TRUE(fixtures::compileSources(dir->path(), sources, &messages)) << messages.toStdString();
        // Missing stays out of the jar: the prototype of Box cannot resolve it.
        jar = dir->path() + QStringLiteral("/proto.jar");
        ASSERT_TRUE(fixtures::makeJar(jar, dir->path() + QStringLiteral("/classes"),
                                      {QStringLiteral("proto/Plain.class"), QStringLiteral("proto/Shape.class"),
                                       QStringLiteral("proto/Box.class"), QStringLiteral("Loose.class")}));
    }
    static void TearDownTestSuite()
    {
        // Deleting the object also removes the directory with the jar in it.
        delete dir;
        dir = nullptr;
    }
    static QTemporaryDir* dir;
    static QString jar;
};

QTemporaryDir* PrototypeTest::dir = nullptr;
QString PrototypeTest::jar;

TEST_F(PrototypeTest, ClassesOfTheJarMatchTheirExpectedPrototypes)
{
    for (const char* name : {"proto.Plain", "proto.Shape", "proto.Box", "Loose"}) {
        const QString className = QString::fromLatin1(name);
        int exitCode = -1;
        const QString text = prototypeOf(jar, className, &exitCode);
        EXPECT_EQ(exitCode, 0) << name;
        // Only the part after the last dot names the expected text: proto.Box gives Box.expected,
        // and Loose, which has no dot, gives Loose.expected.
        const QString expected = DataDir + QLatin1Char('/') + className.section(QLatin1Char('.'), -1) + QStringLiteral(".expected");
        EXPECT_TRUE(golden::matchesFile(expected.toStdString(), text.toStdString())) << name;
    }
}

TEST_F(PrototypeTest, PlainClassPrototypeCompiles)
{
    const QString text = prototypeOf(jar, QStringLiteral("proto.Plain"));
    // Stops here if the class is absent, since an empty source is valid Java and could compile
    // without proving anything.
    ASSERT_TRUE(text.contains(QLatin1String("public class Plain")));
    QTemporaryDir out;
    std::map<QString, QByteArray> sources{{QStringLiteral("proto/Plain.java"), text.toUtf8()}};
    QString messages;
    EXPECT_TRUE(fixtures::compileSources(out.path(), sources, &messages)) << messages.toStdString() << text.toStdString();
}

// A class that cannot be found must leave standard output empty and end with exit code 1.
TEST_F(PrototypeTest, UnknownClassIsReported)
{
    int exitCode = 0;
    EXPECT_TRUE(prototypeOf(jar, QStringLiteral("proto.Nowhere"), &exitCode).isEmpty());
    EXPECT_EQ(exitCode, 1);
}

} // namespace
