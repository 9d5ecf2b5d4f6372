// Long chains that generated files and minified scripts hold (member, call, index and array
// dimension chains, chained assignments and conditionals, long operator chains), 100,000 links
// each, and pages and functions nested 100,000 deep, through the tools that run the editors',
// the outlines' and the project's roads: each tool ends on its own (no signal), within a bound
// on its memory, and says where a Java chain met the nesting bound.
#include "EditorTestSupport.h"

#include "codemodel/CodeModelFixtures.h"

#include "foundation/ThreadStart.h"

#include <QDir>
#include <QProcess>

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {

constexpr int Links = 100000;
constexpr qsizetype HeadBytes = 1024 * 1024;

QByteArray repeated(const char* part, int times)
{
    QByteArray out;
    const QByteArray p(part);
    out.reserve(p.size() * times);
    for (int i = 0; i < times; ++i)
        out += p;
    return out;
}

struct ToolRun
{
    bool ended = false; // ended on its own, not by a signal
    int exitCode = -1;
    qint64 outputBytes = 0;
    qint64 outputLines = 0;
    QByteArray head;    // the first megabyte of standard output
};

// Runs a tool of the build with its address space bounded (not in sanitizer builds, whose
// shadow memory needs far more), and keeps only the size and the start of what it printed.
ToolRun runTool(const QString& name, const QStringList& args)
{
    TestProcess p;
    QStringList shellArgs{QStringLiteral("-c")};
#ifdef QUENDRAIL_LARGE_FRAMES
    shellArgs << QStringLiteral("exec \"$0\" \"$@\"");
#else
    shellArgs << QStringLiteral("ulimit -v 4000000; exec \"$0\" \"$@\"");
#endif
    shellArgs << QStringLiteral(QUENDRAIL_BIN_DIR "/") + name << args;
    ToolRun run;
    const auto take = [&run](const QByteArray& chunk) {
        run.outputBytes += chunk.size();
        run.outputLines += chunk.count('\n');
        if (run.head.size() < HeadBytes)
            run.head += chunk.left(HeadBytes - run.head.size());
    };
    QObject::connect(&p, &QProcess::readyReadStandardOutput, [&] { take(p.readAllStandardOutput()); });
    // What the tool says on standard error is read as it comes (the child never waits on a
    // full pipe) and looked through for sanitizer reports.
    QObject::connect(&p, &QProcess::readyReadStandardError, [&] { p.readAllStandardError(); });
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral("/bin/sh"), shellArgs);
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    take(p.readAllStandardOutput());
    run.ended = p.exitStatus() == QProcess::NormalExit;
    run.exitCode = p.exitCode();
    return run;
}

struct Shape
{
    const char* name;
    QByteArray text;
};

// The Java chain shapes, in a file of their own each.
std::vector<Shape> javaShapes()
{
    return {
        {"member chain", "class A { Object x = a" + repeated(".b", Links) + "; }\n"},
        {"call chain", "class A { Object x = a" + repeated(".b()", Links) + "; }\n"},
        {"index chain", "class A { Object x = a" + repeated("[0]", Links) + "; }\n"},
        {"array dimensions", "class A { Object x = new int" + repeated("[1]", Links) + "; }\n"},
        {"array type", "class A { int" + repeated("[]", Links) + " x; }\n"},
        {"qualified type", "class A { a" + repeated(".b", Links) + " x; }\n"},
        {"import", "import a" + repeated(".b", Links) + ";\nclass A { }\n"},
        {"chain in a method", "class A { void m() { a" + repeated(".b(0)[0]", Links) + ".c(); } }\n"},
    };
}

struct Road
{
    const char* tool;
    QStringList options;
};

// Each shape through each road: the tool ends on its own, prints a bounded text, and (where it
// prints errors) says that the nesting was too deep.
void runJavaRoads(const std::vector<Road>& roads)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/A.java");
    for (const Shape& s : javaShapes()) {
        writeBytes(path, s.text);
        for (const Road& r : roads) {
            const ToolRun run = runTool(QString::fromLatin1(r.tool), r.options + QStringList{path});
            const std::string what = std::string(s.name) + " through " + r.tool + " " + r.options.join(u' ').toStdString();
            EXPECT_TRUE(run.ended) << what;
            EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << what << ": exit " << run.exitCode;
            // The chain is cut where it met the bound: what is printed stays far below its size.
            EXPECT_LT(run.outputBytes, 4 * 1024 * 1024) << what;
            // errmarks prints the marks of the moment its editor settled, which on a loaded machine
            // may come before the parse's record; its road is held to ending and to its bound.
            const bool printsErrors = !r.options.contains(QStringLiteral("--model")) && QLatin1String(r.tool) == QLatin1String("javaparse");
            if (printsErrors)
                EXPECT_TRUE(run.head.contains("nesting too deep")) << what << ": " << run.head.right(400).toStdString();
        }
    }
}

} // namespace

TEST(LongChainsTools, JavaChainsMeetTheNestingBoundInTheParseAndModelTools)
{
    runJavaRoads({{"javaparse", {}}, {"javaparse", {QStringLiteral("--tree")}}, {"javaparse", {QStringLiteral("--model")}},
                  {"outlinedump", {QStringLiteral("--classified")}}});
}

TEST(LongChainsTools, JavaChainsMeetTheNestingBoundInTheCheckAndTheEditorsMarks)
{
    if (!QDir(fixtures::jdkHome()).exists())
        GTEST_SKIP() << "no JDK 17";
    const QStringList jdk{QStringLiteral("--jdk"), fixtures::jdkHome()};
    runJavaRoads({{"javaparse", QStringList{QStringLiteral("--check")} + jdk}, {"errmarks", jdk}});
}

namespace {

// Each shape, written to a file of the given name, through the tool with and without --tree.
void runWithAndWithoutTree(const char* tool, const QString& fileName, const std::vector<Shape>& shapes,
                           const std::function<void(const ToolRun&, const Shape&, const std::string&)>& check)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    for (const Shape& s : shapes) {
        writeBytes(path, s.text);
        for (const QStringList& args : {QStringList{path}, QStringList{QStringLiteral("--tree"), path}}) {
            const ToolRun run = runTool(QString::fromLatin1(tool), args);
            const std::string what = std::string(s.name) + " through " + tool + " " + args.join(u' ').toStdString();
            EXPECT_TRUE(run.ended) << what;
            check(run, s, what);
        }
    }
}

} // namespace

TEST(LongChainsTools, ScriptChainsEndWithoutExhaustingStackOrMemory)
{
    const std::vector<Shape> scripts = {
        {"chained assignments", "a" + repeated(" = a", Links) + ";\n"},
        {"chained conditionals", "x = " + repeated("a ? b : ", Links) + "c;\n"},
        {"operator chain", "x = 1" + repeated(" + a", Links) + ";\n"},
        {"member chain", "x = a" + repeated(".b", Links) + ";\n"},
        {"call chain", "x = a" + repeated(".b()", Links) + ";\n"},
        {"index chain", "x = a" + repeated("[0]", Links) + ";\n"},
        {"nested functions", repeated("function f(){", Links) + repeated("}", Links) + "\n"},
    };
    runWithAndWithoutTree("es3parse", QStringLiteral("a.js"), scripts, [](const ToolRun& run, const Shape& s, const std::string& what) {
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << what << ": exit " << run.exitCode;
        // A dump indents deep nodes no further than a fixed depth: its size follows the node
        // count (some hundred bytes a node), not the square of the depth.
        EXPECT_LT(run.outputBytes, qint64(s.text.size()) * 1000) << what;
    });
}

TEST(LongChainsTools, PageChainsMeetTheNestingBoundWhereTheyAre)
{
    const std::vector<Shape> pages = {
        {"member chain", "<% Object x = a" + repeated(".b", Links) + "; %>\n"},
        {"call chain", "<% Object x = a" + repeated(".b()", Links) + "; %>\n"},
        {"index chain", "<%= a" + repeated("[0]", Links) + " %>\n"},
        {"array dimensions", "<% Object x = new int" + repeated("[1]", Links) + "; %>\n"},
        {"operator chain", "<%= 1" + repeated(" + a", Links) + " %>\n"},
        {"conditionals", "<%= " + repeated("a ? b : ", Links) + "c %>\n"},
    };
    runWithAndWithoutTree("jspparse", QStringLiteral("p.jsp"), pages, [](const ToolRun& run, const Shape&, const std::string& what) {
        EXPECT_EQ(run.exitCode, 0) << what;
        EXPECT_LT(run.outputBytes, 4 * 1024 * 1024) << what;
        EXPECT_TRUE(run.head.contains("nesting too deep")) << what << ": " << run.head.right(400).toStdString();
        // The record stands at the place in the page, not at 0:0.
        EXPECT_FALSE(run.head.contains(":0:0:")) << what;
    });
}

namespace {

// A tool's run on a file of the given name and text: it ends on its own with the exit code,
// and prints the number of lines and ends in the last line (when given).
struct DeepRoad
{
    const char* what;
    QString fileName;
    QByteArray text;
    QString tool;
    QStringList options; // the file's path follows them, or stands for the "@" in them
    qint64 lines = -1;
    std::vector<int> exitCodes{0};
    QByteArray lastLine;
};

void runDeepRoads(const std::vector<DeepRoad>& roads)
{
    for (const DeepRoad& r : roads) {
        QTemporaryDir dir;
        const QString path = dir.filePath(r.fileName);
        writeBytes(path, r.text);
        QStringList args = r.options;
        if (args.filter(QStringLiteral("@")).isEmpty())
            args << path;
        else
            args.replaceInStrings(QStringLiteral("@"), path);
        const ToolRun run = runTool(r.tool, args);
        const std::string what = std::string(r.what) + " through " + r.tool.toStdString() + " " + r.options.join(u' ').toStdString();
        EXPECT_TRUE(run.ended) << what;
        EXPECT_NE(std::find(r.exitCodes.begin(), r.exitCodes.end(), run.exitCode), r.exitCodes.end()) << what << ": exit " << run.exitCode;
        if (r.lines >= 0) {
            EXPECT_EQ(run.outputLines, r.lines) << what;
        }
        if (!r.lastLine.isEmpty()) {
            EXPECT_LT(run.outputBytes, HeadBytes) << what;
            EXPECT_EQ(run.head.trimmed().split('\n').last(), r.lastLine) << what;
        }
    }
}

} // namespace

// A page of 100,000 nested tags through the tag outline and the page tool's tag table and tree:
// a line per tag, each tool ending on its own.
TEST(LongChainsTools, DeepPagesThroughTheTagOutlineAndThePageTool)
{
    const QString page = QStringLiteral("deep.html");
    const QByteArray divs = repeated("<div>", Links) + "x" + repeated("</div>", Links) + "\n";
    const QByteArray lines = repeated("<span>\n", Links) + "x\n" + repeated("</span>\n", Links);
    runDeepRoads({
        {"nested divs", page, divs, QStringLiteral("outlinedump"), {QStringLiteral("--tags")}, Links},
        {"nested spans a line each", page, lines, QStringLiteral("outlinedump"), {QStringLiteral("--tags")}, Links},
        {"nested divs", page, divs, QStringLiteral("htmlparse"), {QStringLiteral("--tree")}, Links},
        {"nested divs", page, divs, QStringLiteral("htmlparse"), {QStringLiteral("--tags")}, Links},
    });
}

// Member chains and nested functions through the script outline, the model tool (whose unit
// goes at its end, on its main thread) and the JavaScript editor's completion task.
TEST(LongChainsTools, DeepScriptsThroughTheOutlineTheModelAndTheEditor)
{
    const QString script = QStringLiteral("f.js");
    const QByteArray chain = "a" + repeated(".b", Links) + " = 1;\n";
    const QByteArray longChain = "a" + repeated(".b", 3 * Links) + " = 1;\n";
    const QByteArray functions = repeated("function f(){", Links) + repeated("}", Links) + "\n";
    const QByteArray functionLines = repeated("function f(){\n", Links) + repeated("}\n", Links);
    const QStringList model{QStringLiteral("--model")};
    runDeepRoads({
        {"member chain", script, chain, QStringLiteral("outlinedump"), {QStringLiteral("--js")}, Links + 1},
        {"member chain", script, chain, QStringLiteral("es3parse"), model},
        {"member chain of 300,000 links", script, longChain, QStringLiteral("es3parse"), model},
        {"nested functions", script, functions, QStringLiteral("outlinedump"), {QStringLiteral("--js")}},
        {"nested functions", script, functions, QStringLiteral("es3parse"), model},
        // The list of the global scope, as at a lesser depth; the nest past the parser's bound
        // is one syntax error, also in a page.
        {"nested functions", script, functions, QStringLiteral("webassist"), {QStringLiteral("--complete"), QStringLiteral("@:1:14")}, -1, {0}, "list=js items=81"},
        {"nested functions", script, functions, QStringLiteral("es3parse"), {}, 1, {1}},
        {"nested functions a line each", script, functionLines, QStringLiteral("es3parse"), {}, 1, {1}},
        {"nested functions in a page", QStringLiteral("f.html"), "<html><body><script>\n" + functions + "</script></body></html>\n", QStringLiteral("es3parse"), {QStringLiteral("--embedded")}, 1, {1}},
        {"nested functions in a JSP page", QStringLiteral("f.jsp"), "<%@ page contentType=\"text/html\" %>\n<html><body><script>\n" + functionLines + "</script></body></html>\n", QStringLiteral("es3parse"), {QStringLiteral("--embedded")}, 1, {1}},
        {"member chain", script, chain, QStringLiteral("webassist"), {QStringLiteral("--complete"), QStringLiteral("@:1:3")}},
    });
}
