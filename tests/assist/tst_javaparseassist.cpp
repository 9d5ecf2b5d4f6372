// javaparse's assistance commands over the javac-checked fixture: the same engine answers as in
// the editors, printed for scripts.

#include "codemodel/CodeModelFixtures.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {

// Runs the javaparse program as a child process and checks its exit status and its standard output
// line by line. A place is given as path:line:column, counted from 1, and relative paths are
// resolved against the working directory set before the start. The first test works on this
// fixture through the run function; the others use temporary folders or another data folder and
// start the program themselves. Lines that report a duration are compared only up to the time
// where it is given in milliseconds.
const QString fixture = QStringLiteral(QUENDRAIL_TEST_DATA "/complete");

// Appends p/Helper.java as the file to parse and returns the non-empty output lines. The exit
// status is stored only if the caller passes a pointer.
QStringList run(const QStringList& arguments, int* status = nullptr)
{
    TestProcess process;
    // Has to precede start, since a running process keeps the folder it was started in.
    process.setWorkingDirectory(fixture);
    process.start(QStringLiteral(QUENDRAIL_BIN_DIR "/javaparse"), arguments + QStringList{QStringLiteral("p/Helper.java")});
    // A timeout is recorded and the function goes on. The ASSERT form cannot be used here, because
    // it returns without a value.
    EXPECT_TRUE(process.waitForFinished(120000));
    if (status)
        *status = process.exitCode();
    // Skipping empty parts removes the one behind the final line feed, so no output at all gives
    // an empty list.
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(JavaparseAssistTest, CompleteTipAndDefinitionTable)
{
    struct Case
    {
        QStringList arguments;
        QStringList expected; // the output without the items line; a trailing "*" line: a prefix of it
    };
    // An item prints as its text, a tab and the type if there is one, then '?' and the image
    // number. A place without completions and a definition that is "none" are ordinary answers and
    // still end with status 0.
    const Case cases[] = {
        {{QStringLiteral("--complete"), QStringLiteral("p/Shapes.java:5:24")},
         {QStringLiteral("thrice(int)\tint?4"), QStringLiteral("twice(int)\tint?4")}},
        {{QStringLiteral("--complete"), QStringLiteral("p/Shapes.java:3:1")}, {}},
        {{QStringLiteral("--tip"), QStringLiteral("p/Shapes.java:31:17"), QStringLiteral("--call")},
         {QStringLiteral("int area(int w)"), QStringLiteral("int area(int w, int h)"), QStringLiteral("int area(int w, int h, int d)")}},
        {{QStringLiteral("--tip"), QStringLiteral("p/Shapes.java:29:31")}, {QStringLiteral("label outer")}},
        {{QStringLiteral("--definition"), QStringLiteral("p/Shapes.java:22:11")}, {QStringLiteral("p/Shapes.java:12:19")}},
        {{QStringLiteral("--definition"), QStringLiteral("p/Shapes.java:26:15")}, {QStringLiteral("none")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // No case expects -1, so a status that was never stored would fail.
        int status = -1;
        QStringList lines = run(c.arguments, &status);
        EXPECT_EQ(0, status);
        // Only --complete ends with a summary line, which is checked and removed so that the
        // remaining lines can be compared like those of the other commands.
        if (c.arguments.first() == QLatin1String("--complete")) {
            ASSERT_FALSE(lines.isEmpty());
            // The count is compared and the time is not: two expected items require a line that
            // starts with "items=2 ms=".
            EXPECT_TRUE(lines.last().startsWith(QStringLiteral("items=%1 ms=").arg(c.expected.size()))) << lines.last().toStdString();
            lines.removeLast();
        }
        // Joined into one string, so number, order and content are compared at once and a failure
        // prints both lists whole.
        EXPECT_EQ(c.expected.join(QLatin1Char('|')).toStdString(), lines.join(QLatin1Char('|')).toStdString());
    }
    // A JDK constructor opens its entry of lib/src.zip at the name.
    const QStringList jdk = run({QStringLiteral("--definition"), QStringLiteral("p/Shapes.java:24:35")});
    // Guards the access to the first line below.
    ASSERT_EQ(1, jdk.size());
    // The folder of the JDK in front and the line number behind differ between installations, so
    // only the archive and entry in the middle are compared here and the column below.
    EXPECT_TRUE(jdk[0].contains(QStringLiteral("/lib/src.zip!java.base/java/util/ArrayList.java:"))) << jdk[0].toStdString();
    EXPECT_TRUE(jdk[0].endsWith(QStringLiteral(":12"))) << jdk[0].toStdString(); // "    public ArrayList() {"
    int status = 0;
    // Combining --tip with --check is refused with status 2; status begins at 0, so the 2 has to
    // come from this run.
    run({QStringLiteral("--tip"), QStringLiteral("p/Shapes.java:1:1"), QStringLiteral("--check")}, &status);
    EXPECT_EQ(2, status);
}

// A package name typed up to its '.', the rest of the statement still missing: a package with
// classes lists them (image 1) and its sub-packages cut to what follows; a name that only
// leads to packages ("java") lists its packages.
TEST(JavaparseAssistTest, CompleteAfterAHalfTypedPackageName)
{
    QTemporaryDir dir;
    fixtures::writeFile(dir.filePath(QStringLiteral("p/T.java")),
                        "package p;\n\npublic class T {\n    void m() {\n        java.util.\n    }\n"
                        "    void n() {\n        java.\n    }\n}\n");
    // Starts a new process for each place. The text is read from the temporary folder, so the
    // fixture's run function cannot be used.
    auto complete = [&](const char* place) {
        TestProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(QUENDRAIL_BIN_DIR "/javaparse"),
                      {QStringLiteral("--complete"), QString::fromLatin1(place), QStringLiteral("p/T.java")});
        EXPECT_TRUE(process.waitForFinished(120000));
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    const QStringList util = complete("p/T.java:5:19");
    // contains compares whole lines. Image 8 marks packages, and java.util.concurrent.atomic is
    // listed as "concurrent.atomic", without the part already typed.
    for (const char* item : {"ArrayList?1", "Collections?1", "concurrent?8", "concurrent.atomic?8", "function?8"})
        EXPECT_TRUE(util.contains(QString::fromLatin1(item))) << item;
    // Neither the package itself, nor a sub-package with its full name, nor a sibling of java.util
    // may appear.
    for (const char* item : {"util?8", "java.util.concurrent?8", "lang?8"})
        EXPECT_FALSE(util.contains(QString::fromLatin1(item))) << item;
    const QStringList java = complete("p/T.java:8:14");
    // Packages at every depth are offered, so util.concurrent stands beside util.
    for (const char* item : {"lang?8", "util?8", "util.concurrent?8", "io?8"})
        EXPECT_TRUE(java.contains(QString::fromLatin1(item))) << item;
    // Besides the summary, each line has to be a package, which shows that no class slipped in.
    for (const QString& line : java)
        EXPECT_TRUE(line.endsWith(QStringLiteral("?8")) || line.startsWith(QStringLiteral("items="))) << line.toStdString();
}

// Classes of a jar without sources: a prototype under its entry name, the place of the name in
// the generated text (a tab counts one column); the default package gets none.
TEST(JavaparseAssistTest, DefinitionOfJarClassesWithoutSources)
{
    QTemporaryDir dir;
    QString messages;
    ASSERT_TRUE(fixtures::compileSources(dir.path(),
                                         {{QStringLiteral("lib/Lib.java"), "package lib; public class Lib { public static int twice(int v) { return 2 * v; } }"},
                                          {QStringLiteral("Dflt.java"), "public class Dflt { public static int one() { return 1; } }"}},
                                         &messages))
        << messages.toStdString();
    const QString jar = dir.filePath(QStringLiteral("lib.jar"));
    // Only class files are packed, so no source can be found in the jar.
    ASSERT_TRUE(fixtures::makeJar(jar, dir.path() + QStringLiteral("/classes"), {QStringLiteral("lib/Lib.class"), QStringLiteral("Dflt.class")}));
    fixtures::writeFile(dir.filePath(QStringLiteral("src/Use.java")), "class Use {\n  int f() { return lib.Lib.twice(Dflt.one()); }\n}\n");
    struct Case
    {
        const char* place;
        const char* expected;
    };
    // The columns follow from the generated text: in a line that starts with a tab and "public
    // static int twice", the tab is column 1 and twice begins at 20; in "public class Lib" the
    // name begins at 14.
    const Case cases[] = {
        {"src/Use.java:2:28", "prototype lib/Lib.java:14:20"}, // twice
        {"src/Use.java:2:24", "prototype lib/Lib.java:8:14"},  // Lib
        {"src/Use.java:2:39", "none"},                         // Dflt.one
        {"src/Use.java:2:34", "none"},                         // Dflt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        TestProcess process;
        process.setWorkingDirectory(dir.path());
        // The jar is passed with --cp, as the source names classes that exist only there.
        process.start(QStringLiteral(QUENDRAIL_BIN_DIR "/javaparse"),
                      {QStringLiteral("--definition"), QString::fromLatin1(c.place), QStringLiteral("--cp"), jar, QStringLiteral("src/Use.java")});
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(0, process.exitCode()) << process.readAllStandardError().toStdString();
        // Compares the entire output, so any additional line would fail the case.
        EXPECT_EQ(std::string(c.expected) + "\n", process.readAllStandardOutput().toStdString());
    }
}

TEST(JavaparseAssistTest, ReferencesAndFindSymbolTable)
{
    // One process object serves all the runs; each waits for its end before the next start, and
    // the working directory stays set.
    TestProcess process;
    process.setWorkingDirectory(QStringLiteral(QUENDRAIL_SOURCE_DIR "/tests/refactor/data/refs"));
    const QStringList files{QStringLiteral("r/Circle.java"), QStringLiteral("r/Shape.java"), QStringLiteral("r/Square.java"),
                            QStringLiteral("r/Use.java")};
    // Hides the run function above within this test: this one appends the four source files and
    // expects status 0 each time.
    auto run = [&](const QStringList& arguments) {
        process.start(QStringLiteral(QUENDRAIL_BIN_DIR "/javaparse"), arguments + files);
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(0, process.exitCode());
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    QStringList lines = run({QStringLiteral("--references"), QStringLiteral("r/Shape.java:4:12")});
    // Five places and the summary; the size is asserted because the lines are accessed by index
    // below.
    ASSERT_EQ(6, lines.size()) << lines.join(QLatin1Char('\n')).toStdString();
    // Ordered by file and then by line, with the place that was asked about among the results. The
    // additional parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ((QStringList{QStringLiteral("r/Circle.java:10:19"), QStringLiteral("r/Shape.java:4:12"), QStringLiteral("r/Square.java:10:19"),
                           QStringLiteral("r/Use.java:7:30"), QStringLiteral("r/Use.java:15:45")}),
              lines.mid(0, 5));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("references=5 files=4 ms="))) << lines[5].toStdString();
    // With --prefix the beginning of a name is enough, so "Squ" finds Square.
    lines = run({QStringLiteral("--find-symbol"), QStringLiteral("Squ"), QStringLiteral("--prefix")});
    // Lines that begin with '>' frame the hits; a hit gives its kind, the qualified name, and the
    // file with line and column in parentheses.
    EXPECT_EQ((QStringList{QStringLiteral(">Searching for symbol \"Squ\""), QStringLiteral("Class: \"r.Square\" - r/Square.java(3,14)"),
                           QStringLiteral(">1 occurrence(s) have been found. Completed in 0 sec(s)")}),
              lines);
    // A whole word by default: "Squ" names nothing.
    lines = run({QStringLiteral("--find-symbol"), QStringLiteral("Squ")});
    // Finding nothing is no error: the closing line reports 0 and the status checked in run stays
    // 0.
    EXPECT_EQ(QStringLiteral(">0 occurrence(s) have been found. Completed in 0 sec(s)"), lines.last());
}

} // namespace
