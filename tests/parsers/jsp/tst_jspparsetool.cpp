// The jspparse tool: tokens as TYPE "TEXT" LINE:COL, the tree with its DECL, DIRECTIVE and
// ELEMENTS sections (elements as KIND LINE:COL-LINE:COL), errors as PATH:LINE:COL: TEXT.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString runTool(const QStringList& args)
{
    QProcess p;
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

} // namespace
