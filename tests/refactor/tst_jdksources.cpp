// The jrefactor tool on a copy of real code: Swing text sources of the JDK, taken from its
// src.zip, with each kind of refactoring applied one after the other at ten places the test
// finds in them; the result compiles with the real javac (as a patch of its module) and
// undoing every record gives back every byte.

#include "codemodel/JavaTools.h"
#include "JRefactorRun.h"
#include "JavaFixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include "support/TestProcess.h"

namespace {

// Sources that the parser reads at the level it knows (no lambdas, diamonds or
// try-with-resources), and that use each other.
const char* const kSwingText[] = {
    "View",          "BoxView",        "FlowView",         "ParagraphView",      "GlyphView",         "LabelView",
    "FieldView",     "PasswordView",   "WrappedPlainView", "DefaultHighlighter", "LayeredHighlighter", "Highlighter",
    "TabExpander",   "TabableView",    "TabSet",           "TabStop",            "Segment",           "SegmentCache",
    "Utilities",     "BadLocationException", "Position",   "ViewFactory",        "StateInvariantError", "Element",
};

// No source of that set declares a method of variable arity or a field declaration of several
// variables: two small classes of the package bring them.
const char* const kTextRuns = "package javax.swing.text;\n\n"
                              "public class TextRuns {\n"
                              "    static String join(String sep, String... parts) {\n"
                              "        StringBuilder b = new StringBuilder();\n"
                              "        for (int i = 0; i < parts.length; i++) {\n"
                              "            if (i > 0)\n"
                              "                b.append(sep);\n"
                              "            b.append(parts[i]);\n"
                              "        }\n"
                              "        return b.toString();\n"
                              "    }\n\n"
                              "    static String sample(Segment s) {\n"
                              "        return join(\"-\") + join(\"-\", s.toString()) + join(\"+\", \"a\", \"b\", \"c\");\n"
                              "    }\n"
                              "}\n";
// The three names in one declaration let the superclass step move count and total and leave extra
// behind. sum() calls TextRuns.join from another file with one trailing argument, so the
// variable-arity step must change a call outside the declaring class.
const char* const kRunCounter = "package javax.swing.text;\n\n"
                                "class RunCounter {\n"
                                "    protected int count, total = 3, extra;\n\n"
                                "    int sum() {\n"
                                "        return count + total + extra + TextRuns.join(\",\", \"x\").length();\n"
                                "    }\n"
                                "}\n";

// The closing slash matters: file names are appended directly, and the same text marks where SetUp
// cuts a zip member's path.
const QString kPackage = QStringLiteral("javax/swing/text/");

// SetUp unpacks the sources once, and the steps of the test then change that one copy on disk. The
// helpers read the files again at each call, so a place, a check or a source list reflects the
// steps applied so far.
class JdkSourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(jrefactor::toolPath()));
        // The sources are looked for relative to the jar tool: its folder, one level up, then
        // lib/src.zip.
        const QString zip = QFileInfo(javatools::jdkTool(QStringLiteral("jar"))).absolutePath() + QStringLiteral("/../lib/src.zip");
        // A JDK installed without its sources skips the test instead of failing it; a skip in
        // SetUp also keeps the test body from running.
        if (!QFileInfo::exists(zip))
            GTEST_SKIP() << "no src.zip beside the JDK";
        QStringList members;
        // Entries of the zip start with the module name, as in
        // java.desktop/javax/swing/text/View.java.
        for (const char* name : kSwingText)
            members << QStringLiteral("java.desktop/") + kPackage + QLatin1String(name) + QStringLiteral(".java");
        TestProcess jar;
        // jar extracts into its current folder and has no target argument here, so the working
        // directory decides where the members land.
        jar.setWorkingDirectory(work.path());
        // Error output joins standard output, so the readAll() in the exit code assertion shows
        // jar's messages.
        jar.setProcessChannelMode(QProcess::MergedChannels);
        jar.start(javatools::jdkTool(QStringLiteral("jar")), QStringList{QStringLiteral("xf"), zip} + members);
        ASSERT_TRUE(jar.waitForFinished(120000));
        ASSERT_EQ(0, jar.exitCode()) << jar.readAll().toStdString();
        // QFile::rename does not create folders, so the package folder has to exist before the
        // loop.
        QDir().mkpath(root() + kPackage);
        // The module folder is dropped: in java.desktop/javax/swing/text/View.java the package
        // starts at index 13, which leaves javax/swing/text/View.java below the root.
        for (const QString& member : members)
            ASSERT_TRUE(QFile::rename(work.filePath(member), root() + member.mid(member.indexOf(kPackage))));
        write(QStringLiteral("TextRuns.java"), kTextRuns);
        write(QStringLiteral("RunCounter.java"), kRunCounter);
        // Taken after the two added classes are written and before the tool first runs, so the
        // final comparison covers them too.
        original = files();
    }

    // Ends with a slash, because callers append package paths and file names without a separator.
    QString root() const { return work.filePath(QStringLiteral("src/")); }
    std::map<QString, QByteArray> files() const { return javafixture::files(root()); }
    // The map is a temporary, so a name that is not on disk gives empty bytes, not an error. A
    // contains() check then fails, but a check that something is absent would pass.
    QByteArray text(const QString& name) const { return files()[kPackage + name]; }

    void write(const QString& name, const char* content)
    {
        QFile f(root() + kPackage + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // "FILE:L:C" of the column where `at` starts inside the first line holding `line`.
    QString place(const QString& name, const char* line, const char* at) const
    {
        const QList<QByteArray> lines = text(name).split('\n');
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(line)) {
                // The search for `at` starts at the match, not at the start of the line, so the
                // same word earlier in the line is not taken. `at` must occur within `line`;
                // otherwise indexOf gives -1 and the column becomes 0.
                const qsizetype from = lines[i].indexOf(line);
                // Lines and columns count from 1, columns in bytes. For "static String join(" in
                // TextRuns.java the line index is 3 and the byte index 18, which gives
                // javax/swing/text/TextRuns.java:4:19.
                return QStringLiteral("%1%2:%3:%4").arg(kPackage, name).arg(i + 1).arg(lines[i].indexOf(at, from) + 1);
            }
        // ASSERT macros need a void function, so this records a failure and returns an empty
        // place; the step still runs the tool with it.
        ADD_FAILURE() << "no line with " << line << " in " << name.toStdString();
        return QString();
    }

    // "FILE:L:C1-L:C2" of the first occurrence of a one-line text.
    QString selection(const QString& name, const char* selected) const
    {
        const QString start = place(name, selected, selected);
        // Sections are counted from the end: the last is the column, the one before it the line.
        const int column = int(start.section(QLatin1Char(':'), -1).toInt());
        // The end column is the one just after the text: the 34 characters of "doc.getText(p0, p1
        // - p0, segment);" starting at column 13 would end at 47.
        return start + QStringLiteral("-%1:%2").arg(start.section(QLatin1Char(':'), -2, -2)).arg(column + int(qstrlen(selected)));
    }

    // The tool over every source of the project (the project folder is the package root). The
    // backups go beside the project, as the program's go to the per-user folder: the tool reads
    // every Java file below the package root, and the copies of a backup inside it would be a
    // second declaration of each class they hold.
    QString run(const QString& arguments, int* exitCode)
    {
        // Listed again for each run, since an earlier step may have created a file, such as
        // RunBase.java.
        QStringList sources;
        for (const auto& [name, bytes] : files())
            sources << name;
        return jrefactor::run(root(), QStringLiteral("--backup-root ../backups ") + arguments, sources, exitCode);
    }

    bool compiles(QString* messages)
    {
        QStringList sources;
        for (const auto& [name, bytes] : files())
            sources << root() + name;
        // Class files of an earlier compilation must not stand in for a source that no longer
        // compiles.
        QDir(work.filePath(QStringLiteral("classes"))).removeRecursively();
        // The package belongs to java.desktop, and javac accepts sources for it only as a patch of
        // that module. Classes of the module outside the copied set come compiled from the JDK, so
        // their uses of a renamed member are not checked.
        return javatools::compile(sources, work.filePath(QStringLiteral("classes")), messages,
                                  {QStringLiteral("-Xlint:none"), QStringLiteral("--patch-module"), QStringLiteral("java.desktop=") + root()});
    }

    // Holds the sources, the class files and the backups, and is deleted with the fixture.
    QTemporaryDir work;
    std::map<QString, QByteArray> original;
};

} // namespace

TEST_F(JdkSourcesTest, EveryKindAtTenPlacesCompilesWithJavacAndUndoesByteForByte)
{
    QString messages;
    // The untouched copy has to compile first, or an error after the steps would say nothing about
    // the refactorings.
    ASSERT_TRUE(compiles(&messages)) << messages.toStdString();

    struct Step
    {
        const char* what;
        // A function, not a string: each step moves text, so a place computed before the loop
        // could be out of date.
        std::function<QString()> arguments; // after "--apply --force", found in the text as it is then
        std::function<void()> check;        // of the result
    };
    const QString view = QStringLiteral("View.java");
    const Step steps[] = {
        {"rename a public method used in ten files",
         [&] { return QStringLiteral("--rename ") + place(view, "public Container getContainer()", "getContainer") + QStringLiteral(" getHostContainer"); },
         [&] {
             EXPECT_TRUE(text(QStringLiteral("BoxView.java")).contains("getHostContainer()"));
             // The new name does not contain "getContainer()", so a correct rename cannot trip
             // this check; it is a plain text search that includes comments.
             EXPECT_FALSE(text(QStringLiteral("GlyphView.java")).contains("getContainer()"));
         }},
        {"rename a public field read in six files",
         [&] { return QStringLiteral("--rename ") + place(QStringLiteral("Segment.java"), "public int count;", "count") + QStringLiteral(" length0"); },
         [&] { EXPECT_TRUE(text(QStringLiteral("Utilities.java")).contains("seg.length0")); }},
        {"change the name and access of a public method through its signature",
         [&] {
             return QStringLiteral("--signature ") + place(view, "public ViewFactory getViewFactory()", "getViewFactory")
                    + QStringLiteral(" --name viewFactory --access protected");
         },
         [&] { EXPECT_TRUE(text(view).contains("protected ViewFactory viewFactory()")); }},
        {"add a parameter to a method of variable arity",
         [&] {
             // The new parameter is listed last but expected before parts, since Java allows a
             // variable-arity parameter only at the end.
             return QStringLiteral("--signature ") + place(QStringLiteral("TextRuns.java"), "static String join(", "join")
                    + QStringLiteral(" --params 'sep;parts;+int times=1'");
         },
         [&] {
             const QByteArray runs = text(QStringLiteral("TextRuns.java"));
             EXPECT_TRUE(runs.contains("join(String sep, int times, String... parts)"));
             // These calls pass no, one and three trailing arguments; the default 1 goes after the
             // separator in each.
             EXPECT_TRUE(runs.contains("join(\"-\", 1) + join(\"-\", 1, s.toString()) + join(\"+\", 1, \"a\", \"b\", \"c\")")) << runs.toStdString();
             EXPECT_TRUE(text(QStringLiteral("RunCounter.java")).contains("TextRuns.join(\",\", 1, \"x\")"));
         }},
        {"extract a statement that throws a checked exception",
         [&] { return QStringLiteral("--extract-method ") + selection(QStringLiteral("Utilities.java"), "doc.getText(lineStart, lineEnd - lineStart, seg);") + QStringLiteral(" --name fillLine"); },
         [&] { EXPECT_TRUE(text(QStringLiteral("Utilities.java")).contains(") throws BadLocationException\n    {\n")); }},
        {"extract a statement inside a method that throws",
         [&] { return QStringLiteral("--extract-method ") + selection(QStringLiteral("WrappedPlainView.java"), "doc.getText(p0, p1 - p0, segment);") + QStringLiteral(" --name fill"); },
         [&] { EXPECT_TRUE(text(QStringLiteral("WrappedPlainView.java")).contains("fill(")); }},
        {"extract a try statement that catches what it throws",
         [&] {
             const QString from = selection(QStringLiteral("GlyphView.java"), "Document doc = getDocument();");
             const QString to = selection(QStringLiteral("GlyphView.java"), "doc.getText(p0, p1 - p0, text);");
             // Joins the start of the first selection to the end of the second, splitting at the
             // dash. No name is given, so the check looks for newMethod.
             return QStringLiteral("--extract-method ") + from.section(QLatin1Char('-'), 0, 0) + QLatin1Char('-') + to.section(QLatin1Char('-'), 1);
         },
         [&] { EXPECT_TRUE(text(QStringLiteral("GlyphView.java")).contains("newMethod(")); }},
        {"extract an interface of three methods",
         [&] {
             return QStringLiteral("--extract-interface ") + place(QStringLiteral("TabStop.java"), "public class TabStop", "TabStop")
                    + QStringLiteral(" TabPlace --members getPosition,getAlignment,getLeader");
         },
         [&] { EXPECT_TRUE(text(QStringLiteral("TabStop.java")).contains("implements Serializable, TabPlace")); }},
        {"extract a superclass with two declarators of one field declaration",
         [&] { return QStringLiteral("--extract-superclass ") + place(QStringLiteral("RunCounter.java"), "class RunCounter", "RunCounter") + QStringLiteral(" RunBase --members count,total"); },
         [&] {
             // The remaining declarator keeps the modifier and type that it shared with the two
             // moved ones.
             EXPECT_TRUE(text(QStringLiteral("RunCounter.java")).contains("    protected int extra;\n"));
             EXPECT_TRUE(text(QStringLiteral("RunBase.java")).contains("count"));
         }},
        {"rename a class that qualifies static calls in four files",
         [&] { return QStringLiteral("--rename ") + place(QStringLiteral("SegmentCache.java"), "class SegmentCache {", "SegmentCache") + QStringLiteral(" TextSegmentCache"); },
         [&] {
             // The word boundaries keep TextSegmentCache from counting as the old name.
             static const QRegularExpression oldName(QStringLiteral("\\bSegmentCache\\b"));
             // SegmentCache.java is read under its old file name, so this also requires the rename
             // to leave that file in place.
             for (const char* name : {"FieldView.java", "Utilities.java", "WrappedPlainView.java", "SegmentCache.java"}) {
                 const QByteArray code = text(QString::fromLatin1(name));
                 EXPECT_TRUE(code.contains("TextSegmentCache")) << name;
                 // Comments keep the name; the code of these files has none left.
                 QString withoutComments = QString::fromUtf8(code);
                 // The shortest match ends each block comment at its own terminator; a greedy one
                 // would remove the code between the first and last comment.
                 withoutComments.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/|//[^\\n]*"), QRegularExpression::DotMatchesEverythingOption));
                 EXPECT_FALSE(withoutComments.contains(oldName)) << name;
             }
         }},
    };
    int applied = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        int exitCode = -1;
        // With --force a step is applied even where the tool has a question; without it, nothing
        // would be written.
        const QString output = run(QStringLiteral("--apply --force ") + step.arguments(), &exitCode);
        EXPECT_EQ(0, exitCode) << output.toStdString();
        if (exitCode != 0)
            continue;
        // Counts only the steps that succeeded, so the undo loop runs once for each applied
        // change.
        ++applied;
        step.check();
    }
    // Compiled once for all steps together, and not fatal, so the undo below is still tested when
    // it fails.
    EXPECT_TRUE(compiles(&messages)) << messages.toStdString();
    for (int i = 0; i < applied; ++i) {
        int exitCode = -1;
        const QString output = run(QStringLiteral("--undo"), &exitCode);
        EXPECT_EQ(0, exitCode) << output.toStdString();
    }
    // Compares file names as well as bytes, so a created file such as RunBase.java left behind by
    // undo also fails.
    EXPECT_EQ(original, files());
}
