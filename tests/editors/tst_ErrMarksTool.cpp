// The errmarks tool: a file opened in the Java editor of a one-project workspace, its marks
// printed once the editor has settled.
#include "EditorTestSupport.h"

#include "codemodel/CodeModelFixtures.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {
QStringList runErrMarks(const QStringList& args, int* exitCode)
{
    TestProcess p;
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

namespace {
// The errors a plain parse prints ("error LINE:COL @OFFSET: TEXT", a text may go on over
// lines), as "LINE:COL TEXT" with the text's white space made single.
QStringList plainParseErrors(const QString& path)
{
    TestProcess p;
    p.start(QStringLiteral(QUENDRAIL_BIN_DIR "/javaparse"), { path });
    p.waitForFinished(120000);
    static const QRegularExpression head(QStringLiteral("^error (\\d+:\\d+) @\\d+: "), QRegularExpression::MultilineOption);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QStringList errors;
    QRegularExpressionMatchIterator it = head.globalMatch(out);
    QRegularExpressionMatch match = it.hasNext() ? it.next() : QRegularExpressionMatch();
    while (match.hasMatch()) {
        const QRegularExpressionMatch next = it.hasNext() ? it.next() : QRegularExpressionMatch();
        const qsizetype end = next.hasMatch() ? next.capturedStart() : out.size();
        errors << match.captured(1) + QLatin1Char(' ') + out.mid(match.capturedEnd(), end - match.capturedEnd()).simplified();
        match = next;
    }
    errors.sort();
    return errors;
}
} // namespace

template <size_t N>
QByteArray literalBytes(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1)); // NUL bytes inside included
}

// What the lexer reports (a character no token takes, a bad escape) reaches the project's
// check and the editor's marks with the texts and places a plain parse gives, together with
// the syntax errors of broken literals and comments.
TEST(ErrMarksTool, LexerFaultsReachTheCheckAndTheMarksAsAPlainParseReportsThem)
{
    if (!QDir(fixtures::jdkHome()).exists())
        GTEST_SKIP() << "no JDK 17";
    struct Case
    {
        const char* name;
        QByteArray text;
        QString lexerReport; // what the lexer says, empty where the parser reports the fault
    };
    const Case cases[] = {
        { "BadCharacter", literalBytes("class A {\n    int \\1x = 1;\n}\n"), QStringLiteral("2:9 unexpected char: '\\'") },
        { "NulBetweenTokens", literalBytes("class A {\n    int \0x = 1;\n}\n"), QStringLiteral("2:9 unexpected char: 0x00") },
        { "UnterminatedString", literalBytes("class A {\n    String s = \"abc;\n    int y;\n}\n"), QString() },
        { "UnterminatedComment", literalBytes("class A {\n    int y;\n    /* never closed\n"), QString() },
        { "BadEscape", literalBytes("class A {\n    String s = \"a\\qb\";\n}\n"), QStringLiteral("2:19 unexpected char: 'q'") },
        { "BadUnicodeEscape", literalBytes("class A {\n    char c = '\\u00g1';\n}\n"), QStringLiteral("2:19 unexpected char: 'g'") },
    };
    static const QRegularExpression checkLine(QStringLiteral("^.*A\\.java:(\\d+:\\d+): (.*)$"));
    static const QRegularExpression markLine(QStringLiteral("^(\\d+:\\d+)-\\d+ (.*)$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/A.java");
        writeBytes(path, c.text);
        const QStringList plain = plainParseErrors(path);
        ASSERT_FALSE(plain.isEmpty());
        if (!c.lexerReport.isEmpty())
            EXPECT_TRUE(plain.contains(c.lexerReport)) << plain.join(QLatin1Char('\n')).toStdString();

        TestProcess check;
        check.start(QStringLiteral(QUENDRAIL_BIN_DIR "/javaparse"), { QStringLiteral("--check"), QStringLiteral("--jdk"), fixtures::jdkHome(), path });
        check.waitForFinished(120000);
        QStringList checked;
        for (const QString& line : QString::fromUtf8(check.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (const QRegularExpressionMatch m = checkLine.match(line); m.hasMatch())
                checked << m.captured(1) + QLatin1Char(' ') + m.captured(2).simplified();
        checked.sort();
        EXPECT_EQ(checked, plain);
        EXPECT_EQ(check.exitCode(), 1);

        // The editor's marks, counted from 1 alike (one at the end of the file is drawn on the
        // last character that shows); a message may run over lines.
        int code = -1;
        QStringList marked;
        for (const QString& line : runErrMarks({ QStringLiteral("--jdk"), fixtures::jdkHome(), path }, &code).join(QLatin1Char(' ')).split(QRegularExpression(QStringLiteral(" (?=\\d+:\\d+-\\d+ |marks=)"))))
            if (const QRegularExpressionMatch m = markLine.match(line); m.hasMatch())
                marked << m.captured(1) + QLatin1Char(' ') + m.captured(2).simplified();
        EXPECT_EQ(marked.size(), plain.size()) << marked.join(QLatin1Char('\n')).toStdString();
        if (!c.lexerReport.isEmpty())
            EXPECT_TRUE(marked.contains(c.lexerReport)) << marked.join(QLatin1Char('\n')).toStdString();
    }
}
