// The errmarks tool: a file opened in the Java editor of a one-project workspace, its marks
// printed once the editor has settled.
#include "EditorTestSupport.h"

#include "codemodel/CodeModelFixtures.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
QStringList runErrMarks(const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(QStringLiteral(QUENDRAIL_BIN_DIR "/errmarks"), args);
    p.waitForFinished(120000);
    *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
}
} // namespace

TEST(ErrMarksTool, PrintsEachMarkWithItsPlaceAndMessageThenTheCount)
{
    if (!QDir(fixtures::jdkHome()).exists())
        GTEST_SKIP() << "no JDK 17";
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/p/A.java");
    QDir().mkpath(dir.path() + QStringLiteral("/p"));
    // Another class of the folder's package resolves; an unknown name does not.
    writeBytes(dir.path() + QStringLiteral("/p/B.java"), "package p;\npublic class B { static int one = 1; }\n");
    writeBytes(path, "package p;\n\npublic class A {\n    int f() {\n        int x = y + B.one;\n        return x\n    }\n}\n");
    int code = -1;
    const QStringList lines = runErrMarks({ QStringLiteral("--jdk"), fixtures::jdkHome(), path }, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lines, (QStringList{ QStringLiteral("7:5-5 expecting ';', found '}'"), QStringLiteral("5:17-17 undeclared identifier: y"),
                                   QStringLiteral("marks=2") }));

    writeBytes(path, "package p;\n\nimport java.util.List;\n\npublic class A {\n    List<String> names;\n}\n");
    EXPECT_EQ(runErrMarks({ QStringLiteral("--jdk"), fixtures::jdkHome(), path }, &code), QStringList{ QStringLiteral("marks=0") });
    runErrMarks({}, &code);
    EXPECT_EQ(code, 2);
}

// Several files of a package tree in one workspace (its root the source folder): classes of
// other packages of the tree resolve; each file's marks are led by its path and counted.
TEST(ErrMarksTool, APackageTreeIsOpenedFileByFileInOneWorkspace)
{
    if (!QDir(fixtures::jdkHome()).exists())
        GTEST_SKIP() << "no JDK 17";
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/a/b"));
    QDir().mkpath(dir.path() + QStringLiteral("/c"));
    const QString b = dir.path() + QStringLiteral("/a/b/B.java");
    const QString c = dir.path() + QStringLiteral("/c/C.java");
    writeBytes(b, "package a.b;\npublic class B { public static int one = 1; }\n");
    writeBytes(c, "package c;\n\nimport a.b.B;\n\npublic class C {\n    int f() { return B.one + z; }\n}\n");
    int code = -1;
    const QStringList lines = runErrMarks({ QStringLiteral("--jdk"), fixtures::jdkHome(), QStringLiteral("--src"), dir.path(), b, c }, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lines, (QStringList{ b + QStringLiteral(" marks=0"), c + QStringLiteral(":6:30-30 undeclared identifier: z"),
                                   c + QStringLiteral(" marks=1"), QStringLiteral("files=2 marked=1 marks=1") }));
}
