// Extract method and the selected-expression matching on one fixture: the header, the call and
// the new method's place and indentation, every refusal, and after each applied extraction
// the fixture compiles with javac and java prints the same.

#include "analysis/JdkProjectFixture.h"

#include "codemodel/SymbolsLockState.h"
#include "refactor/EditText.h"
#include "refactor/ExtractMethod.h"
#include "refactor/FileChange.h"
#include "refactor/RefactorOperation.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Relative to the project's source root. The folder matches the package of app.Main, the class
// that compileAndRun starts.
const QString FileName = QStringLiteral("app/Main.java");

// With a refusal the other two stay empty. The text also stays empty when the operation holds no
// change for the file.
struct Extraction
{
    QString refusal;
    QString signature;
    QByteArray text; // the file after the changes
};

// SetUp records what the untouched fixture prints. A test then marks a selection, extract turns it
// into a refusal or a changed text, and checkRuns compiles that text and compares its output with
// the recorded one.
class ExtractTest : public ::testing::Test
{
protected:
    // A fresh copy of the fixture, its lines ending with eol and indented with indent per level.
    void load(const QByteArray& eol = "\n", const QByteArray& indent = "    ")
    {
        project = std::make_unique<jdkproject::JdkProject>();
        QFile in(QStringLiteral(QUENDRAIL_TEST_DATA "/extract/app/Main.java"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        QByteArray out;
        // A text that ends with a line feed gives one empty piece at the end, which gets an eol as
        // well. The chop after the loop takes that surplus one off again.
        for (const QByteArray& line : text.split('\n')) {
            QByteArray l = line;
            QByteArray lead;
            // Only whole groups of four leading blanks are levels: eight blanks become two
            // indents, and a rest of one to three stays with the line.
            while (l.startsWith("    ")) {
                lead += indent;
                l = l.mid(4);
            }
            out += lead + l + eol;
        }
        out.chop(eol.size());
        source = out;
        project->write(FileName, source.toStdString());
        // Parsing comes after the write, and source keeps the same bytes, so offsets found in
        // source fit the parsed tree.
        project->parseAll();
        path = project->srcRoot() + QLatin1Char('/') + FileName;
    }

    QByteArray compileAndRun()
    {
        // Old class files would still run if the compilation failed, and their output could hide
        // the failure.
        QDir(project->tempPath() + QStringLiteral("/classes")).removeRecursively();
        QString messages;
        // An ASSERT would not compile here, since it returns without a value from a function that
        // has a result.
        EXPECT_TRUE(project->compile(&messages)) << messages.toStdString();
        QByteArray output;
        javatools::runTool(javatools::jdkTool(QStringLiteral("java")),
                           {QStringLiteral("-cp"), project->tempPath() + QStringLiteral("/classes"), QStringLiteral("app.Main")}, &output);
        return output;
    }

    // The selection of the occurrence of the text (from its '|' marks when it has two).
    std::shared_ptr<ExtractMethod> select(const QByteArray& marked, int occurrence = 1)
    {
        QByteArray plain = marked;
        plain.replace("|", "");
        int at = -1;
        // Each search starts one byte behind the last hit, so the loop ends on the wanted
        // occurrence.
        for (int i = 0; i < occurrence; ++i)
            at = int(source.indexOf(plain, at + 1));
        EXPECT_GE(at, 0) << marked.toStdString();
        int start = at, end = at + int(plain.size());
        const int bar = int(marked.indexOf('|'));
        if (bar >= 0) {
            start = at + bar;
            // One is taken off because the first bar is not in the source. In "int z = |(x + y)|;"
            // the bars are at 8 and 16, so the selection runs from at + 8 to at + 15, the end
            // excluded.
            end = at + int(marked.indexOf('|', bar + 1)) - 1;
        }
        // This frees the buffer of the previous selection, to which an earlier strategy still
        // points: finish with one strategy before selecting again.
        text = std::make_unique<BufferEditText>(source, 4, 4);
        text->select(start, end);
        return std::make_shared<ExtractMethod>(RefactorRoles{}, text.get(), project->file(FileName));
    }

    Extraction extract(const QByteArray& marked, const QString& name = QStringLiteral("newMethod"), const QString& access = QStringLiteral("private"))
    {
        Extraction result;
        std::shared_ptr<ExtractMethod> strategy = select(marked);
        // The refusal is asked for first, and nothing is built for a refused selection.
        result.refusal = strategy->refusal();
        if (!result.refusal.isEmpty())
            return result;
        // The name and the access go into the header and the call, so they are set before the
        // signature and the operation are made.
        strategy->setNameAndAccess(name, access);
        result.signature = strategy->buildSignatureText();
        std::unique_ptr<RefactorOperation> operation = strategy->createOperation(4);
        // The change set is searched by the exact full path, which load puts together from the
        // source root and FileName.
        FileChange* file = operation->changeSet.findFileChange(path);
        EXPECT_NE(nullptr, file);
        if (!file)
            return result;
        file->loadDocument();
        // Applied for real, but to the document in memory: the file on disk changes only in
        // checkRuns.
        file->applyToDocument(false, file->getDocument());
        result.text = file->getDocument()->text();
        return result;
    }

    // Writes the extracted text, compiles it and runs it: it prints what the fixture printed.
    void checkRuns(const Extraction& e)
    {
        ASSERT_FALSE(e.text.isEmpty());
        project->write(FileName, e.text.toStdString());
        EXPECT_EQ(before, compileAndRun()) << e.text.toStdString();
        // The fixture is put back because the next case extracts from the same project, whose tree
        // was parsed from this source.
        project->write(FileName, source.toStdString());
    }

    void SetUp() override
    {
        ASSERT_TRUE(jdkproject::ensureJdkBooted());
        load();
        before = compileAndRun();
        // Without this check, a fixture that prints nothing would match an extracted program that
        // fails to run.
        ASSERT_FALSE(before.isEmpty());
    }

    std::unique_ptr<jdkproject::JdkProject> project;
    // Owned here because ExtractMethod receives a bare pointer to it, which must stay valid as
    // long as the strategy is used.
    std::unique_ptr<BufferEditText> text;
    QByteArray source;
    QByteArray before;
    QString path;
};

TEST_F(ExtractTest, ExtractionsGiveTheirHeadersAndRunTheSame)
{
    struct Case
    {
        const char* selection;
        const char* signature;
        const char* call;
        // Where the whole method is given, it is indented with tabs although the fixture loaded
        // here uses four blanks.
        const char* body;
    };
    const Case cases[] = {
        // Two statements using the parameters a and b.
        {"System.out.println(\"a=\" + a);\n        System.out.println(\"b=\" + b);", "private void newMethod(int a, int b)",
         "        newMethod(a, b);\n        System.out.println(\"total",
         "\tprivate void newMethod(int a, int b)\n\t{\n\t\tSystem.out.println(\"a=\" + a);\n\t\tSystem.out.println(\"b=\" + b);\n\t}"},
        // An expression with its parentheses.
        {"\"total \" + |(a + b)| * 2", "private int newMethod(int a, int b)", "\"total \" + newMethod(a, b) * 2", "return (a + b);"},
        {"println(|\"total \" + (a + b) * 2|)", "private String newMethod(int a, int b)", "println(newMethod(a, b))", "return \"total \" + (a + b) * 2;"},
        // Bytes added are an int.
        {"int z = |(x + y)|;", "private int newMethod(byte x, byte y)", "int z = newMethod(x, y);", "return (x + y);"},
        // Static code calls a static method.
        {"int r = |n * 2|;", "private static int newMethod(int n)", "int r = newMethod(n);", "return n * 2;"},
        // A return as the selection's last statement.
        {"return i;", "private int newMethod(int i)", "return newMethod(i);", "return i;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        const Extraction e = extract(c.selection);
        ASSERT_EQ(QString(), e.refusal);
        EXPECT_EQ(QString::fromLatin1(c.signature), e.signature);
        EXPECT_TRUE(e.text.contains(c.call)) << e.text.toStdString();
        EXPECT_TRUE(e.text.contains(c.body)) << e.text.toStdString();
        // After the closing brace of the class's last method, with one empty line before it.
        EXPECT_TRUE(e.text.contains(QByteArray("        c.count(4);\n    }\n\n\t") + c.signature)) << e.text.toStdString();
        // Finding the expected pieces does not prove the rest of the file sound, so each result is
        // also compiled and run.
        checkRuns(e);
    }
}

TEST_F(ExtractTest, RefusalsNameTheirReason)
{
    struct Case
    {
        const char* selection;
        const char* message;
    };
    // The bars in the first row select three blanks of an indentation and no code. The row with
    // "int m" is refused for a declaration needed later, the one with "seen" for an assignment
    // read later.
    const Case cases[] = {
        {"|   |     int total", "Please select some statements or expression to extract"},
        {"private int base = 10;", "Please select inside a method's body"},
        {"println(\"a=\" + a);\n        System.out", "Not a complete statement nor valid expression"},
        {"System.out.println(\"a=\" + a);\n        System.out.println(\"b=\"", "Please select the whole statement(s)"},
        {"v += k;\n        }\n        return v + w + u;", "Selected code are not properly nested in structure"},
        {"super();", "Cannot extract this(...); or super(...); from a constructor"},
        {"int m = a + b;", "The variable m is declared in the selection and used after it."},
        {"seen = n + 1;", "The variable seen is assigned in the selection and read after it."},
        {"for (int i = 0; i < values.length; i++) {\n            if (values[i] == wanted) {\n                return i;\n            }\n        }",
         "The selection can only be extracted when its return statement is its last statement."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        EXPECT_EQ(QString::fromLatin1(c.message), extract(c.selection).refusal);
    }
}

TEST_F(ExtractTest, ExpressionMatching)
{
    struct Case
    {
        const char* selection;
        const char* expression; // null: none
    };
    // The sum a + b + c groups from the left as (a + b) + c. So "a + b" is a node of the tree,
    // while "b + c" in the same sum covers parts of two and matches none.
    const Case cases[] = {
        {"a + |b * c|;", "b * c"},
        {"int w = |a + b| + c", "a + b"},
        {"u = |v - w|;", "v - w"},       // the second declarator
        {"k < |b + c|;", "b + c"},       // the for condition
        {"int k = |a|;", "a"},           // the for initialiser
        {"a + |b * c;|", nullptr},       // a stray character
        {"int w = a + |b + c|", nullptr}, // not a subtree
    };
    // The test reads nodes of the syntax tree itself here, so it holds the lock from finding a
    // node until its extent is computed.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        std::shared_ptr<ExtractMethod> strategy = select(c.selection);
        const antlr::RefAST node = strategy->getExpressionNode();
        if (!c.expression) {
            EXPECT_FALSE(node);
            continue;
        }
        ASSERT_TRUE(node);
        const AstRange extent = strategy->computeExpressionExtent(node);
        // Extents count lines and columns from one, findColumn from zero. The end lies just behind
        // the expression, so the range needs no further correction.
        const int from = text->findColumn(extent.start.line - 1, extent.start.column - 1);
        const int to = text->findColumn(extent.end.line - 1, extent.end.column - 1);
        EXPECT_EQ(QByteArray(c.expression), text->textRange(from, to));
    }
}

TEST_F(ExtractTest, CrLfFilesAndTabIndentationKeepTheirForm)
{
    struct Case
    {
        QByteArray eol;
        QByteArray indent;
    };
    // Blanks with plain line feeds are left out, as that is the form the other tests load.
    for (const Case& c : {Case{"\r\n", "    "}, Case{"\n", "\t"}, Case{"\r\n", "\t"}}) {
        SCOPED_TRACE(c.eol.size() == 2 ? "crlf" : "lf");
        load(c.eol, c.indent);
        // The two statements stand two levels deep, so the text between them must be built from
        // the same eol and indent to be found in the source.
        const Extraction e = extract("System.out.println(\"a=\" + a);" + c.eol + c.indent + c.indent + "System.out.println(\"b=\" + b);");
        ASSERT_EQ(QString(), e.refusal);
        // The line ends follow the file, but the new method is indented with tabs in each of the
        // three forms. Only the brace before it has the file's own indent.
        QByteArray expected = "c.count(4);" + c.eol + c.indent + "}" + c.eol + c.eol + "\tprivate void newMethod(int a, int b)" + c.eol + "\t{" + c.eol
                              + "\t\tSystem.out.println(\"a=\" + a);" + c.eol + "\t\tSystem.out.println(\"b=\" + b);" + c.eol + "\t}";
        EXPECT_TRUE(e.text.contains(expected)) << e.text.toStdString();
        if (c.eol == "\r\n")
            EXPECT_EQ(e.text.count("\n"), e.text.count("\r\n")); // no bare line feed
        // The output to match was recorded in SetUp from the first layout. It still holds, since
        // line ends and indentation do not change what the program prints.
        checkRuns(e);
    }
}

} // namespace
