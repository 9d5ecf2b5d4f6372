// The marks of Java code in a page's scriptlet, in the running program: the JSP editor marks
// what the Java editor marks for the same code in a method, at the same places in the code;
// and a statement that a scriptlet's end cuts off before its ';' is marked at that "%>", in
// whichever block of the page it stands, as the servlet's compiler finds it.

#include "JavaProjectInFrame.h"
#include "OffscreenProgramTest.h"

#include "editors/CJavaBaseDoc.h"
#include "editors/CJavaBaseView.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/FrameNavigation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct SnippetRow
{
    const char* name;
    const char* code; // one line of statements
};

const SnippetRow kSnippets[] = {
    { "unknownIdentifier", "int y = missingName + 1;" },
    { "unknownType", "Missing m = null;" },
    { "unknownMethod", "String s = \"abc\".nosuch();" },
    { "unknownCall", "undefinedCall(1);" },
    { "unknownInLoop", "for (int i = 0; i < 3; i++) { total += i; }" },
    { "missingSemicolon", "int w = 2" },
    { "missingValue", "int q = ;" },
    { "missingSemicolonAfterCall", "String s = \"abc\"; s.length()" },
    { "stringToInt", "int x = \"s\";" },
    { "clean", "String t = \"abc\"; t.length();" },
};

// Where the code stands in each file (1-based line, 0-based column of its first character).
// The method's '}' follows the code in the Java file where the scriptlet's "%>" follows it in
// the page, one blank after it.
constexpr int JavaCodeLine = 5;
constexpr int JavaCodeColumn = 8;
constexpr int PageCodeLine = 3;
constexpr int PageCodeColumn = 3;
constexpr const char* Marker = "settledMarker";

QByteArray javaFile(const std::string& className, const char* code)
{
    return QByteArray("package demo;\n\npublic class ") + className.c_str() + " {\n    void run() {\n        " + code
        + " }\n\n    void settled() {\n        int mark = " + Marker + ";\n    }\n}\n";
}

// A page whose third line holds `body` from its first column.
QByteArray pageWith(const QByteArray& body)
{
    return "<html>\n<body>\n" + body + "\n</body>\n</html>\n<%! void settled() {\n        int mark = " + Marker + ";\n    } %>\n";
}

QByteArray pageFile(const char* code)
{
    return pageWith(QByteArray("<% ") + code + " %>");
}

bool markerShown(const EditorErrorList& errors)
{
    return std::any_of(errors.begin(), errors.end(), [](const auto& e) { return e->getMessage().find(Marker) != std::string::npos; });
}

// A mark placed from the code's first character: "dLINE COL-END MESSAGE". The token the
// method's '}' is in the Java file is the scriptlet's "%>" in the page: a page mark found at
// that "%>" reads as one found at the '}'.
std::vector<std::string> marksOfCode(const EditorErrorList& errors, int codeLine, int codeColumn, bool page)
{
    static const std::string foundEnd = "found '%>'";
    std::vector<std::string> marks;
    for (const auto& error : errors) {
        std::string message = error->getMessage();
        if (message.find(Marker) != std::string::npos)
            continue;
        int end = error->GetEndColumn();
        const size_t at = message.find(foundEnd);
        if (page && at != std::string::npos && at + foundEnd.size() == message.size()) {
            message.replace(at, foundEnd.size(), "found '}'");
            --end;
        }
        const int line = error->GetLine() + 1 - codeLine;
        marks.push_back("d" + std::to_string(line) + " " + std::to_string(error->GetColumn() - codeColumn) + "-"
                        + std::to_string(end - codeColumn) + " " + message);
    }
    std::sort(marks.begin(), marks.end());
    return marks;
}

void waitForMarks(CJavaBaseDoc& document, CJavaBaseView& view)
{
    QElapsedTimer waited;
    waited.start();
    while (!markerShown(document.errorList()) && waited.elapsed() < 60000) {
        MessageLayer::serveSendQueue();
        QApplication::processEvents();
        view.OnIdle();
        QThread::msleep(20);
    }
}

class ScriptletMarksTest : public OffscreenProgramTest
{
protected:
    // The project "P" with `files` below its source folder, its window shown.
    bool openProject(const std::map<QString, QByteArray>& files)
    {
        folder = work.filePath(QStringLiteral("P"));
        if (!openJavaProjectInFrame(*frame, prompts, folder, files))
            return false;
        frame->resize(1000, 700);
        frame->show();
        QApplication::setActiveWindow(frame);
        return true;
    }

    // The marks of a source file, opened in its editor, once they have settled; `marks` stays
    // empty and the test fails when they do not.
    void settledMarks(const QString& path, int codeLine, int codeColumn, bool page, std::vector<std::string>& marks)
    {
        ActivateOrOpenDocument(*frame, path, false, false);
        auto* view = dynamic_cast<CJavaBaseView*>(FindOpenDocumentView(*frame, path));
        ASSERT_NE(view, nullptr);
        view->setFocus();
        auto* document = dynamic_cast<CJavaBaseDoc*>(view->document());
        ASSERT_NE(document, nullptr);
        waitForMarks(*document, *view);
        ASSERT_TRUE(markerShown(document->errorList())) << path.toStdString();
        marks = marksOfCode(document->errorList(), codeLine, codeColumn, page);
    }

    // Each row's page, made by `page` from its body, opened in its editor: its marks, from the
    // body's first character on the page's third line, are the row's.
    template <typename Row, size_t N>
    void expectPageMarks(const Row (&rows)[N], QByteArray (*page)(const QByteArray&))
    {
        std::map<QString, QByteArray> files;
        for (const Row& row : rows)
            files[QStringLiteral("web/") + QLatin1String(row.name) + QStringLiteral(".jsp")] = page(row.body);
        ASSERT_TRUE(openProject(files));

        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            std::vector<std::string> marks;
            settledMarks(folder + QStringLiteral("/src/web/") + QLatin1String(row.name) + QStringLiteral(".jsp"), PageCodeLine, 0, false, marks);
            if (HasFatalFailure())
                return;
            std::vector<std::string> expected = row.marks;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(marks, expected);
        }
    }

    QString folder;
};

} // namespace

TEST_F(ScriptletMarksTest, AScriptletIsMarkedAsTheSameCodeInAMethod)
{
    std::map<QString, QByteArray> files;
    for (const SnippetRow& row : kSnippets) {
        const std::string className = std::string("J_") + row.name;
        files[QStringLiteral("demo/") + QString::fromStdString(className) + QStringLiteral(".java")] = javaFile(className, row.code);
        files[QStringLiteral("web/") + QLatin1String(row.name) + QStringLiteral(".jsp")] = pageFile(row.code);
    }
    ASSERT_TRUE(openProject(files));

    for (const SnippetRow& row : kSnippets) {
        SCOPED_TRACE(row.name);
        const QString java = folder + QStringLiteral("/src/demo/J_") + QLatin1String(row.name) + QStringLiteral(".java");
        const QString page = folder + QStringLiteral("/src/web/") + QLatin1String(row.name) + QStringLiteral(".jsp");
        std::vector<std::string> marks[2];
        settledMarks(java, JavaCodeLine, JavaCodeColumn, false, marks[0]);
        settledMarks(page, PageCodeLine, PageCodeColumn, true, marks[1]);
        if (HasFatalFailure())
            return;
        std::string j, p;
        for (const auto& m : marks[0]) j += m + "\n";
        for (const auto& m : marks[1]) p += m + "\n";
        std::printf("%s\n  java:\n%s  page:\n%s", row.name, j.c_str(), p.c_str());
        EXPECT_EQ(marks[1], marks[0]);
    }
}

namespace {

// A statement a scriptlet's end cuts off, wherever the scriptlet stands: marked at its "%>"
// ("expecting ';', found '%>'"), as the page's servlet has page text or an expression after it.
// The body stands on the page's third line from its first column; marks are "dLINE COL-END
// MESSAGE" from there.
struct PageRow
{
    const char* name;
    const char* body;
    std::vector<std::string> marks;
};

const PageRow kPages[] = {
    { "middleScriptlet", "<% int a = 1; %><b>x</b><% int w = 2 %><i>y</i><% int b = 3; %>",
      { "d0 37-38 expecting ';', found '%>'" } },
    { "blanksBeforeEnd", "<% int w = 2    %><p/>", { "d0 16-17 expecting ';', found '%>'" } },
    { "blockCommentBeforeEnd", "<% int w = 2 /* two */ %><p/>", { "d0 23-24 expecting ';', found '%>'" } },
    { "lineCommentBeforeEnd", "<% int w = 2 // two %><p/>", { "d0 20-21 expecting ';', found '%>'" } },
    { "lineEndBeforeEnd", "<% int w = 2\n%><p/>", { "d1 0-1 expecting ';', found '%>'" } },
    { "expressionAfter", "<% int w = 2 %><%= w %>", { "d0 13-14 expecting ';', found '%>'" } },
    { "callInLoopBody", "<% for (int i = 0; i < 2; i++) { go(i) %>x<% } %>",
      { "d0 33-34 undeclared identifier: go", "d0 39-40 expecting ';', found '%>'" } },
    { "declaration", "<%! int w = 2 %>", { "d0 14-15 expecting ';', found '%>'" } },
    { "declarationAfterMethod", "<%! int v() { return 1; } int w = 2 %>", { "d0 36-37 expecting ';', found '%>'" } },
    // An expression block takes no ';'.
    { "expression", "<p><%= 1 + 2 %></p><%= \"a\".length() %>", {} },
    { "completeScriptlets", "<% int w = 2; %><p/><% w++; // note %><p/><% if (w > 1) { %>x<% } %>", {} },
};

} // namespace

TEST_F(ScriptletMarksTest, AStatementCutOffByItsScriptletsEndIsMarkedThere)
{
    expectPageMarks(kPages, pageWith);
}

namespace {

// A scriptlet that no page text or expression follows: the next scriptlet or the page's end goes
// on with its code, so its last statement must have ended at its "%>", which is marked, as the
// servlet's compiler marks the missing ';' behind the scriptlet's last token. The body stands on
// the page's third line, after the settled marker's declaration; nothing follows it.
QByteArray pageEndingWith(const QByteArray& body)
{
    return QByteArray("<%! void settled() { int mark = ") + Marker + "; } %>\n<html>\n" + body;
}

const PageRow kLastScriptlets[] = {
    { "lastScriptlet", "<% int x = 1 %>", { "d0 13-14 expecting ';', found '%>'" } },
    { "lastScriptletString", "<% String s = \"a\" %>\n", { "d0 18-19 expecting ';', found '%>'" } },
    { "lastScriptletBlankLines", "<% int x = 1 %>\n\n  \n", { "d0 13-14 expecting ';', found '%>'" } },
    { "lastScriptletCall", "<p>x</p><% String s = \"a\"; s.length() %>", { "d0 38-39 expecting ';', found '%>'" } },
    { "nextScriptletOnItsLine", "<% int x = 1 %>\n<% int y = 2; %>", { "d0 13-14 expecting ';', found '%>'" } },
    { "nextScriptletAtOnce", "<% int x = 1 %><% int y = 2; %>", { "d0 13-14 expecting ';', found '%>'" } },
    { "braceInNextScriptlet", "<% if (true) { int x = 1 %>\n<% } %>", { "d0 25-26 expecting ';', found '%>'" } },
    { "declarationAfter", "<% int x = 1 %>\n<%! int z; %>\n", { "d0 13-14 expecting ';', found '%>'" } },
    { "keywordInNextScriptlet", "<% Object o = null %><% try { } finally { } %>", { "d0 19-20 expecting ';', found '%>'" } },
    { "breakBeforeBrace", "<% while (true) { break %>\n<% } %>", { "d0 24-25 expecting ';', found '%>'" } },
    // Code that goes on in the next scriptlet, or ends, is not marked.
    { "codeGoesOn", "<% String s = \"a\" %><% + \"b\"; %>\n<% if (true) { int q = 1; %>\n<% } %>", {} },
    { "lastScriptletEnded", "<% int x = 1; %>\n<% x++; %>", {} },
};

} // namespace

TEST_F(ScriptletMarksTest, AStatementCutOffWhereNoPageTextFollowsIsMarkedAtItsScriptletsEnd)
{
    expectPageMarks(kLastScriptlets, pageEndingWith);
}
