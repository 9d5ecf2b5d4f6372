// The jspparse tool: tokens as TYPE "TEXT" LINE:COL, the tree with its DECL, DIRECTIVE and
// ELEMENTS sections (elements as KIND LINE:COL-LINE:COL), errors as PATH:LINE:COL: TEXT.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "support/TestProcess.h"

namespace {

QString runTool(const QStringList& args)
{
    TestProcess p;
    p.start(QUENDRAIL_BIN_DIR "/jspparse", args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString writePage(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("page.jsp"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
}

TEST(JspParseTool, PrintsElementsWithTheirKinds)
{
    QTemporaryDir dir;
    const QString page = writePage(dir, "<% int a; %>\n<%= a %><%! int b; %><%@ page %>\n");
    const QString out = runTool({QStringLiteral("--tree"), page});
    const qsizetype elements = out.indexOf(QLatin1String("ELEMENTS\n"));
    ASSERT_GE(elements, 0) << out.toStdString();
    EXPECT_EQ(out.mid(elements).toStdString(),
        "ELEMENTS\n"
        "scriptlet 1:1-1:11\n"
        "expression 2:1-2:7\n"
        "declaration 2:9-2:20\n"
        "directive 2:22-2:31\n");
}

TEST(JspParseTool, PrintsTokensAndErrors)
{
    QTemporaryDir dir;
    const QString page = writePage(dir, "<%= \"a\\tb\" %>\n<% int %>");
    const QString out = runTool({QStringLiteral("--tokens"), page});
    EXPECT_EQ(out.toStdString(),
        "BLOCK \"<%=\" 1:1\n"
        "STRING_LITERAL \"\\\"a\\\\tb\\\"\" 1:5\n"
        "VIRTUAL_JSP_CODE_END \"%>\" 1:12\n"
        "JSP_CODE_END \"%>\" 1:12\n"
        "BLOCK \"<%\" 2:1\n"
        "LITERAL_int \"int\" 2:4\n"
        "EOF \"\" 2:10\n"
            + page.toStdString() + ":2:4: unexpected token: int\n");
}

// A JSP comment left open takes the rest of the page: said at its opening; a page whose
// nesting is too deep says so at the token where the bound was met, not at 0:0.
TEST(JspParseTool, UnclosedCommentsAndDeepNestingAreReportedWhereTheyAre)
{
    QTemporaryDir dir;
    const QString open = writePage(dir, "<% int a; %>\n  <%-- note <% int b; %>\n");
    EXPECT_EQ(runTool({open}).toStdString(), open.toStdString() + ":2:3: unclosed JSP comment: '--%>' expected\n");

    const QString deep = writePage(dir, "<%= " + QByteArray(5000, '(') + "1" + QByteArray(5000, ')') + " %>\n");
    const QStringList lines = runTool({deep}).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines) {
        EXPECT_TRUE(line.startsWith(deep + QStringLiteral(":1:"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QLatin1String("nesting too deep"))) << line.toStdString();
    }
}

// Pages left open at their ends. A block or directive without its "%>" is an error (a directive
// at its opener, a code block where its "%>" was expected) and its element stays open; markup
// left open (a tag, a CDATA section, an EL expression) is page text, which the code parser reads
// through as the server does, so the blocks inside and after it are still found. Each row: the
// page, its errors as LINE:COL: TEXT, its elements.
struct OpenPageCase
{
    QByteArray page;
    const char* errors;
    const char* elements;
};

class JspParseToolOpenPageTest : public ::testing::TestWithParam<OpenPageCase>
{
};

TEST_P(JspParseToolOpenPageTest, ErrorsAndElements)
{
    QTemporaryDir dir;
    const QString page = writePage(dir, GetParam().page);
    const QString prefix = page + QLatin1Char(':');
    QString errors = runTool({page});
    errors.replace(prefix, QString());
    EXPECT_EQ(errors.toStdString(), GetParam().errors);
    const QString tree = runTool({QStringLiteral("--tree"), page});
    const qsizetype at = tree.indexOf(QLatin1String("ELEMENTS\n"));
    ASSERT_GE(at, 0) << tree.toStdString();
    QString elements = tree.mid(at + 9);
    elements.replace(prefix, QString());
    EXPECT_EQ(elements.toStdString(), std::string(GetParam().elements) + GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(Cases, JspParseToolOpenPageTest, ::testing::Values(
    OpenPageCase{"<%@", "1:1: unclosed JSP directive: '%>' expected\n", "directive 1:1-0:0\n"},
    OpenPageCase{"<% int a; %>\n <%@ page\r\nimport=\"a\" %", "2:2: unclosed JSP directive: '%>' expected\n",
                 "scriptlet 1:1-1:11\ndirective 2:2-0:0\n"},
    OpenPageCase{QByteArray("<%@ page \0 %>\n<%@ page\r\nimport=\"a\" %>\n<% int x; %>", 50), "",
                 "directive 1:1-1:12\ndirective 2:1-3:12\nscriptlet 4:1-4:11\n"},
    OpenPageCase{"<%", "1:3: expecting '%>', found ''\n", "scriptlet 1:1-0:0\n"},
    OpenPageCase{"<%!", "1:4: expecting '%>', found ''\n", "declaration 1:1-0:0\n"},
    OpenPageCase{"<%=", "1:4: unexpected end of file\n1:4: expecting '%>', found ''\n", "expression 1:1-0:0\n"},
    OpenPageCase{"<jsp:include page=\"a.jsp\"\n<% int x = 1; %>", "", "scriptlet 2:1-2:15\n"},
    OpenPageCase{"<a href=\"<%= x", "1:15: expecting '%>', found ''\n1:15: expecting '%>', found ''\n",
                 "expression 1:10-0:0\n"},
    OpenPageCase{"<![CDATA[ <%= a %> ", "", "expression 1:11-1:17\n"},
    OpenPageCase{"${ a %> b \n<%= c %>", "", "expression 2:1-2:7\n"},
    OpenPageCase{QByteArray("<% String s = \"a\0b\"; %>\n<% int \0x; %>", 37), "2:8: unexpected char: 0x00\n", "scriptlet 1:1-1:22\nscriptlet 2:1-2:12\n"},
    // Inside a name, as javac reads them: one name, no error.
    OpenPageCase{QByteArray("<% int a\1b = 1; out.print(a\0b\177); %>", 35), "", "scriptlet 1:1-1:34\n"}));

} // namespace
