// The jrefactor tool on the rename fixture: its output against golden files, and what apply
// and undo leave on disk, compiled and run.

#include "codemodel/JavaTools.h"
#include "support/GoldenFile.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString toolPath = QStringLiteral(QUENDRAIL_BIN_DIR "/jrefactor");
const QString sources = QStringLiteral("app/Circle.java app/Main.java app/Point.java app/Shape.java app/Square.java");

class JRefactorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(toolPath));
        const QString from = QStringLiteral(QUENDRAIL_TEST_DATA "/rename/app");
        QDir().mkpath(dir.filePath(QStringLiteral("app")));
        for (const QString& name : QDir(from).entryList(QDir::Files))
            QFile::copy(from + QLatin1Char('/') + name, dir.filePath(QStringLiteral("app/") + name));
        original = files();
    }

    // The tool's output with the times and the record folders' stamps made stable.
    QString run(const QString& arguments, int* exitCode = nullptr)
    {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(toolPath, QStringList{QStringLiteral("--backup-root"), QStringLiteral("bk")}
                                    + arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts) + sources.split(QLatin1Char(' ')));
        EXPECT_TRUE(process.waitForFinished(180000));
        if (exitCode)
            *exitCode = process.exitCode();
        QString text = QString::fromUtf8(process.readAllStandardOutput());
        text.replace(QRegularExpression(QStringLiteral("ms=\\d+")), QStringLiteral("ms=N"));
        text.replace(QRegularExpression(QStringLiteral("_refactorbackup/\\d+(-\\d+)?")), QStringLiteral("_refactorbackup/STAMP"));
        return text;
    }

    std::map<QString, QByteArray> files() const
    {
        std::map<QString, QByteArray> all;
        QDirIterator it(dir.filePath(QStringLiteral("app")), QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            all[it.fileName()] = f.readAll();
        }
        return all;
    }

    QByteArray compileAndRun()
    {
        QDir(dir.filePath(QStringLiteral("classes"))).removeRecursively();
        QStringList javaFiles;
        for (const auto& [name, bytes] : files())
            javaFiles << dir.filePath(QStringLiteral("app/") + name);
        QString messages;
        EXPECT_TRUE(javatools::compile(javaFiles, dir.filePath(QStringLiteral("classes")), &messages)) << messages.toStdString();
        QByteArray output;
        javatools::runTool(javatools::jdkTool(QStringLiteral("java")), {QStringLiteral("-cp"), dir.filePath(QStringLiteral("classes")), QStringLiteral("app.Main")},
                           &output);
        return output;
    }

    static std::string goldenPath(const char* name) { return std::string(QUENDRAIL_TEST_DATA "/jrefactor/") + name + ".out"; }

    QTemporaryDir dir;
    std::map<QString, QByteArray> original;
};

} // namespace

TEST_F(JRefactorTest, PreviewsAndRefusalsMatchTheirGoldenFiles)
{
    struct Case
    {
        const char* golden;
        const char* arguments;
        int exitCode;
    };
    const Case cases[] = {
        {"interface_method", "--rename app/Shape.java:4:12 size", 0},
        {"field_with_markup", "--rename app/Circle.java:6:26 r", 0},          // "<", "&&" and generics escaped
        {"declared_question", "--apply --rename app/Circle.java:12:19 label", 1}, // nothing written without --force
        {"invalid_name", "--rename app/Shape.java:4:12 class", 1},
        {"unchanged_name", "--rename app/Shape.java:4:12 area", 1},
        {"no_symbol", "--rename app/Shape.java:3:2 x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        int exitCode = -1;
        const QString output = run(QString::fromLatin1(c.arguments), &exitCode);
        EXPECT_EQ(c.exitCode, exitCode);
        EXPECT_TRUE(golden::matchesFile(goldenPath(c.golden), output.toStdString()));
        EXPECT_EQ(original, files());
    }
}

TEST_F(JRefactorTest, ClassRenameAppliesCompilesRunsAndUndoesByteForByte)
{
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    int exitCode = -1;
    EXPECT_TRUE(golden::matchesFile(goldenPath("class_apply"), run(QStringLiteral("--apply --rename app/Point.java:3:14 Spot"), &exitCode).toStdString()));
    EXPECT_EQ(0, exitCode);
    EXPECT_TRUE(files().count(QStringLiteral("Spot.java")));
    EXPECT_TRUE(files()[QStringLiteral("Spot.java")].contains("this(1.0);"));
    EXPECT_EQ(before, compileAndRun());
    EXPECT_TRUE(golden::matchesFile(goldenPath("class_undo"), run(QStringLiteral("--undo"), &exitCode).toStdString()));
    EXPECT_EQ(0, exitCode);
    EXPECT_EQ(original, files());
    EXPECT_TRUE(golden::matchesFile(goldenPath("nothing_to_undo"), run(QStringLiteral("--undo"), &exitCode).toStdString()));
    EXPECT_EQ(1, exitCode);
}

TEST_F(JRefactorTest, AnUncheckedChangeStaysInTheFile)
{
    int exitCode = -1;
    EXPECT_TRUE(golden::matchesFile(goldenPath("unchecked"),
                                    run(QStringLiteral("--apply --uncheck 2 --rename app/Point.java:14:19 x0"), &exitCode).toStdString()));
    EXPECT_EQ(0, exitCode);
    const QByteArray point = files()[QStringLiteral("Point.java")];
    EXPECT_TRUE(point.contains("public double x0()"));
    EXPECT_TRUE(files()[QStringLiteral("Main.java")].contains("q.getX()"));
}
