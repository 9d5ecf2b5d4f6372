// The jrefactor tool when an apply or an undo cannot be carried out: a new file whose name is
// taken, a read-only file, a full disk under one package, the edited file itself on a full
// disk, and real JDK sources. It prints the failure, exits with 1 and every file keeps its
// bytes; it never waits on a dialog.

#include "codemodel/JarReader.h"
#include "support/SmallFileSystem.h"
#include "JRefactorRun.h"
#include "JavaFixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include <unistd.h>
#include "support/TestProcess.h"

namespace {

void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The output's lines.
QStringList lines(const QString& output)
{
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

const QByteArray circle = "package geo;\n"
                          "\n"
                          "public class Circle {\n"
                          "    private double r = 1.0;\n"
                          "\n"
                          "    public String describe() {\n"
                          "        return \"circle \" + r;\n"
                          "    }\n"
                          "\n"
                          "    public double area() {\n"
                          "        return Math.PI * r * r;\n"
                          "    }\n"
                          "}\n";
const QByteArray square = "package geo;\n\npublic class Square {\n    double side = 2;\n}\n";
const QByteArray mainClass = "package geo;\n"
                             "\n"
                             "public class Main {\n"
                             "    public static void main(String[] args) {\n"
                             "        Circle c = new Circle();\n"
                             "        System.out.println(c.describe() + \" \" + c.area());\n"
                             "    }\n"
                             "}\n";

// Circle, Square and Main of the package geo under "src" of the folder; their paths below it.
QStringList writeGeoSources(const QString& folder)
{
    const QStringList sources{QStringLiteral("src/geo/Circle.java"), QStringLiteral("src/geo/Square.java"), QStringLiteral("src/geo/Main.java")};
    writeText(folder + QLatin1Char('/') + sources[0], circle);
    writeText(folder + QLatin1Char('/') + sources[1], square);
    writeText(folder + QLatin1Char('/') + sources[2], mainClass);
    return sources;
}

} // namespace

// Each case fails at a different place; every file keeps its bytes and the last line says so.
TEST(ToolFailuresTest, AnApplyThatCannotBeCarriedOutChangesNothing)
{
    struct Case
    {
        const char* name;
        const char* arguments;
        const char* readOnly; // a file made read-only first
        const char* failure;  // the line that reports it
    };
    const Case cases[] = {
        {"extract superclass onto a name whose file exists", "--apply --force --extract-superclass src/geo/Circle.java:3:14 Square --members describe",
         nullptr, "failed src/geo/Square.java: already exists"},
        {"rename with a read-only file", "--apply --force --rename src/geo/Circle.java:10:19 size", "src/geo/Main.java",
         "failed src/geo/Main.java: is read-only"},
        {"extract superclass with the edited file read-only", "--apply --force --extract-superclass src/geo/Circle.java:3:14 Round --members describe",
         "src/geo/Circle.java", "failed src/geo/Circle.java: is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QStringList sources = writeGeoSources(dir.path());
        if (c.readOnly)
            QFile::setPermissions(dir.filePath(QLatin1String(c.readOnly)), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        const std::map<QString, QByteArray> before = javafixture::files(dir.path());
        int exitCode = -1;
        const QString output = jrefactor::run(dir.path(), QLatin1String(c.arguments), sources, &exitCode);
        EXPECT_EQ(1, exitCode) << output.toStdString();
        EXPECT_TRUE(lines(output).contains(QLatin1String(c.failure))) << output.toStdString();
        EXPECT_EQ(lines(output).value(lines(output).size() - 1), QStringLiteral("not applied: no file was changed")) << output.toStdString();
        EXPECT_EQ(before, javafixture::files(dir.path()));
        // Nothing is left to undo.
        EXPECT_EQ(QStringLiteral("message No refactoring to undo.\n"), jrefactor::run(dir.path(), QStringLiteral("--undo"), {}, &exitCode));
    }
}

namespace {

// Package p on the ordinary disk, package q on a small one of its own.
class FullPackageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!disk.mounted())
            GTEST_SKIP() << SmallFileSystem::skipMessage();
        writeText(dir.filePath(sources[0]), "package p;\n\npublic class A {\n    public static int foo() {\n        return 1;\n    }\n}\n");
        writeText(dir.filePath(sources[1]), "package q;\n\nimport p.A;\n\npublic class B {\n    int x = A.foo();\n\n    int twice() {\n"
                                            "        return x * 2;\n    }\n}\n");
        original = javafixture::files(dir.path());
    }

    QString run(const QString& arguments, int* exitCode)
    {
        // The backups go to the ordinary disk.
        return jrefactor::run(dir.path(), QStringLiteral("--backup-root ") + backups.path() + QLatin1Char(' ') + arguments, sources, exitCode);
    }

    QTemporaryDir dir;
    QTemporaryDir backups;
    SmallFileSystem disk{dir.filePath(QStringLiteral("src/q"))};
    const QStringList sources{QStringLiteral("src/p/A.java"), QStringLiteral("src/q/B.java")};
    std::map<QString, QByteArray> original;
};

} // namespace

TEST_F(FullPackageTest, AnApplyOntoAFullDiskPutsBackWhatItWroteAndSaysSo)
{
    ASSERT_TRUE(disk.fill());
    int exitCode = -1;
    const QString output = run(QStringLiteral("--apply --rename src/p/A.java:4:23 baz"), &exitCode);
    EXPECT_EQ(1, exitCode) << output.toStdString();
    const QStringList out = lines(output);
    EXPECT_TRUE(out.contains(QStringLiteral("wrote src/p/A.java"))) << output.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("failed src/q/B.java: No space left on device"))) << output.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("restored src/p/A.java"))) << output.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("wrote src/q/B.java"))) << output.toStdString();
    EXPECT_EQ(out.value(out.size() - 1), QStringLiteral("not applied: no file was changed"));
    EXPECT_EQ(original, javafixture::files(dir.path()));
}

// The file being edited is the one that cannot be saved: the editor's own message is printed as
// a line and answered, never waited on.
TEST_F(FullPackageTest, TheEditedFileOnAFullDiskIsReportedWithoutWaiting)
{
    ASSERT_TRUE(disk.fill());
    TestProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(jrefactor::toolPath(), QStringList{QStringLiteral("--backup-root"), backups.path(), QStringLiteral("--apply"),
                                                     QStringLiteral("--rename"), QStringLiteral("src/q/B.java:8:9"), QStringLiteral("thrice")}
                                             + sources);
    ASSERT_TRUE(process.waitForFinished(120000)) << "the tool waits";
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(1, process.exitCode()) << output.toStdString();
    EXPECT_TRUE(lines(output).contains(QStringLiteral("failed src/q/B.java: No space left on device"))) << output.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("question Error: Unable to save")) && errors.contains(QStringLiteral("No space left on device")))
        << errors.toStdString();
    EXPECT_EQ(original, javafixture::files(dir.path()));
}

// All or nothing: the file restored before the one that found the disk full gets back what
// the refactoring left in it; the file on the full disk has a second name and keeps its time.
TEST_F(FullPackageTest, AnUndoOntoAFullDiskChangesNothingKeepsTheRecordAndWorksOnceThereIsRoom)
{
    const QString b = dir.filePath(sources[1]);
    const QString secondName = dir.filePath(QStringLiteral("src/q/B.java.link"));
    ASSERT_EQ(::link(QFile::encodeName(b).constData(), QFile::encodeName(secondName).constData()), 0);
    int exitCode = -1;
    const QString applied = run(QStringLiteral("--apply --rename src/p/A.java:4:23 baz"), &exitCode);
    ASSERT_EQ(0, exitCode) << applied.toStdString();
    const std::map<QString, QByteArray> renamed = javafixture::files(dir.path());
    ASSERT_TRUE(renamed.at(QStringLiteral("src/q/B.java")).contains("A.baz()"));
    const QFileInfo beforeUndo(b);
    ASSERT_TRUE(disk.fill());
    const QString failed = run(QStringLiteral("--undo"), &exitCode);
    EXPECT_EQ(1, exitCode) << failed.toStdString();
    const QStringList out = lines(failed);
    EXPECT_TRUE(out.contains(QStringLiteral("restored src/p/A.java"))) << failed.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("failed src/q/B.java: restore failed: No space left on device"))) << failed.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("put back src/p/A.java"))) << failed.toStdString();
    EXPECT_TRUE(out.value(out.size() - 1).startsWith(QLatin1String("not undone: every file is as the refactoring left it"))) << failed.toStdString();
    EXPECT_EQ(renamed, javafixture::files(dir.path()));
    EXPECT_EQ(beforeUndo.lastModified(), QFileInfo(b).lastModified());
    ASSERT_TRUE(disk.empty());
    const QString undone = run(QStringLiteral("--undo"), &exitCode);
    EXPECT_EQ(0, exitCode) << undone.toStdString();
    EXPECT_EQ(original, javafixture::files(dir.path()));
    QFile link(secondName);
    ASSERT_TRUE(link.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.at(sources[1]), link.readAll()) << "the second name shows the restored text";
}

// The tool reads every Java file below the package root: backups there would be read as
// sources by the next run, so such a backup root is refused before anything is read.
TEST(ToolFailuresTest, ABackupRootInsideTheSourcesIsRefused)
{
    QTemporaryDir dir;
    const QStringList sources{QStringLiteral("src/geo/Circle.java"), QStringLiteral("src/geo/Main.java")};
    writeText(dir.filePath(sources[0]), circle);
    writeText(dir.filePath(sources[1]), mainClass);
    const std::map<QString, QByteArray> before = javafixture::files(dir.path());
    for (const char* root : {"src", "src/geo/bk", "./src/../src/x"}) {
        SCOPED_TRACE(root);
        TestProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(jrefactor::toolPath(), QStringList{QStringLiteral("--backup-root"), QLatin1String(root), QStringLiteral("--apply"),
                                                         QStringLiteral("--rename"), QStringLiteral("src/geo/Circle.java:10:19"), QStringLiteral("size")}
                                                 + sources);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(2, process.exitCode());
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QLatin1String("inside the source folder")));
        EXPECT_EQ(before, javafixture::files(dir.path()));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QLatin1String(root) + QStringLiteral("/_refactorbackup"))));
    }
    // Beside the sources it is taken.
    int exitCode = -1;
    const QString output = jrefactor::run(dir.path(), QStringLiteral("--backup-root bk --apply --rename src/geo/Circle.java:10:19 size"), sources, &exitCode);
    EXPECT_EQ(0, exitCode) << output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("bk/_refactorbackup"))));
}

namespace {

const QString jdkSources = QStringLiteral("/usr/lib/jvm/openjdk-17/lib/src.zip");

// A copy of a few java.util sources of the JDK, as the project "src".
class JdkSourcesFailureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        JarReader zip{String(jdkSources)};
        if (!QFileInfo::exists(jdkSources) || !zip.open())
            GTEST_SKIP() << "no JDK sources at " << jdkSources.toStdString();
        for (const char* name : {"Collection", "List", "AbstractCollection", "AbstractList", "AbstractSequentialList", "ArrayList",
                                 "LinkedList", "Vector", "Stack"}) {
            const QString entry = QStringLiteral("java.base/java/util/%1.java").arg(QLatin1String(name));
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(zip.locateFile(String(entry)) && zip.readCurrentEntry(bytes)) << entry.toStdString();
            const QString file = QStringLiteral("src/java/util/%1.java").arg(QLatin1String(name));
            writeText(dir.filePath(file), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
            sources << file;
        }
        original = javafixture::files(dir.path());
    }

    // "FILE:L:C" of the first place of the text in the file (columns from 1; the sources use
    // blanks, no tabs).
    QString placeOf(const QString& file, const QByteArray& text, int offsetInText = 0) const
    {
        const QByteArray bytes = original.at(file);
        const qsizetype at = bytes.indexOf(text);
        EXPECT_GE(at, 0) << text.toStdString();
        const qsizetype lineStart = bytes.lastIndexOf('\n', at) + 1;
        return QStringLiteral("%1:%2:%3").arg(file).arg(bytes.left(at).count('\n') + 1).arg(at - lineStart + offsetInText + 1);
    }

    QTemporaryDir dir;
    QStringList sources;
    std::map<QString, QByteArray> original;
};

} // namespace

TEST_F(JdkSourcesFailureTest, ARefactoringThatCannotBeAppliedWholeLeavesEveryFile)
{
    struct Case
    {
        const char* name;
        QString arguments;
        const char* readOnly;
        const char* failure;
    };
    const Case cases[] = {
        {"rename used in several files, one read-only",
         QStringLiteral("--apply --force --rename ") + placeOf(QStringLiteral("src/java/util/AbstractList.java"), "void removeRange(", 5) + QStringLiteral(" dropRange"),
         "src/java/util/ArrayList.java", "failed src/java/util/ArrayList.java: is read-only"},
        {"extract superclass onto an existing file",
         QStringLiteral("--apply --force --extract-superclass ") + placeOf(QStringLiteral("src/java/util/ArrayList.java"), "class ArrayList<E>", 6)
             + QStringLiteral(" AbstractCollection --members trimToSize"),
         nullptr, "failed src/java/util/AbstractCollection.java: already exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readOnly)
            QFile::setPermissions(dir.filePath(QLatin1String(c.readOnly)), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        int exitCode = -1;
        const QString output = jrefactor::run(dir.path(), c.arguments, sources, &exitCode);
        EXPECT_EQ(1, exitCode) << output.toStdString();
        EXPECT_TRUE(lines(output).contains(QLatin1String(c.failure))) << output.toStdString();
        EXPECT_EQ(lines(output).value(lines(output).size() - 1), QStringLiteral("not applied: no file was changed")) << output.toStdString();
        EXPECT_EQ(original, javafixture::files(dir.path()));
        if (c.readOnly)
            QFile::setPermissions(dir.filePath(QLatin1String(c.readOnly)), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// Each kind of refactoring with its backups on a small disk that has room for the backups and
// none for the undo record: the record is written before any file changes, so nothing is
// applied, the output says why, and nothing is left to undo.
TEST(ToolFailuresTest, NoRefactoringIsAppliedWithoutItsUndoRecord)
{
    struct Case
    {
        const char* name;
        const char* arguments;
        int backups; // the files changed, each backed up in a page of its own
    };
    const Case cases[] = {
        {"rename", "--apply --force --rename src/geo/Circle.java:10:19 size", 2},
        {"change method signature", "--apply --force --signature src/geo/Circle.java:10:19 --name size", 2},
        {"extract method", "--apply --force --extract-method src/geo/Main.java:6:9-6:59 --name show", 1},
        {"extract interface", "--apply --force --extract-interface src/geo/Circle.java:3:14 Shape --members area", 1},
        {"extract superclass", "--apply --force --extract-superclass src/geo/Circle.java:3:14 Round --members describe", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QStringList sources = writeGeoSources(dir.path());
        const std::map<QString, QByteArray> before = javafixture::files(dir.path());
        SmallFileSystem disk{QString(), QStringLiteral("size=%1k").arg(4 * c.backups)};
        if (!disk.mounted())
            GTEST_SKIP() << SmallFileSystem::skipMessage();
        const QString backupRoot = QStringLiteral("--backup-root ") + disk.path() + QLatin1Char(' ');
        int exitCode = -1;
        const QString output = jrefactor::run(dir.path(), backupRoot + QLatin1String(c.arguments), sources, &exitCode);
        const QStringList out = lines(output);
        EXPECT_EQ(1, exitCode) << output.toStdString();
        EXPECT_EQ(c.backups, out.filter(QRegularExpression(QStringLiteral("^backup "))).size()) << output.toStdString();
        EXPECT_EQ(1, out.filter(QRegularExpression(QStringLiteral("^failed .*: the undo record cannot be written: No space left on device$"))).size())
            << output.toStdString();
        EXPECT_TRUE(out.filter(QRegularExpression(QStringLiteral("^(wrote|created|renamed) "))).isEmpty()) << output.toStdString();
        EXPECT_EQ(out.value(out.size() - 1), QStringLiteral("not applied: no file was changed")) << output.toStdString();
        EXPECT_EQ(before, javafixture::files(dir.path()));
        EXPECT_EQ(QStringLiteral("message No refactoring to undo.\n"), jrefactor::run(dir.path(), backupRoot + QStringLiteral("--undo"), {}, &exitCode));
    }
}
