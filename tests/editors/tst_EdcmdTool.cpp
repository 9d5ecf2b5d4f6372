// The edcmd tool: command ids run on a file in an offscreen view, the text printed.
#include "EditorTestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {
QByteArray runEdcmd(const QStringList& args, int* exitCode)
{
    TestProcess p;
    p.start(QStringLiteral(QUENDRAIL_BIN_DIR "/edcmd"), args);
    p.waitForFinished(60000);
    *exitCode = p.exitCode();
    return p.readAllStandardOutput();
}
} // namespace

TEST(EdcmdTool, RunsTheCommandsInOrderAndPrintsTheText)
{
    const QString data = QStringLiteral(QUENDRAIL_TEST_DATA "/commands/");
    struct Case { QStringList args; QByteArray text; };
    const Case cases[] = {
        // The question of Capitalize takes its first button, "Convert".
        { { data + "capitalize.txt", "35006" }, "Hello World" },
        { { data + "capitalize.txt", "35006", "35011" }, "hELLO wORLD" },
        { { "--tab", "2", data + "tabs.txt", "35014" }, "a  b    c\n    d  e\n" },
        { { "--tab", "2", data + "leading.txt", "35016" }, "\t\t\tx\n\t  y\n\t z\n\t\t\t\tw\n" },
        { { "--lexer", "3", data + "blanks.txt", "36103" }, "a\nb\nc\n" },
        // Comment in the web editors: the page's markup delimiters, "//" in a script.
        { { "--template", "305", data + "page.jsp", "16009" }, "<%--<p>a</p>--%>\n" },
        { { "--template", "304", data + "page.jsp", "16009" }, "<!--<p>a</p>-->\n" },
        { { "--template", "306", data + "script.js", "16009" }, "//var a = 1;\n" },
    };
    for (const Case& c : cases) {
        int code = -1;
        EXPECT_EQ(runEdcmd(c.args, &code), c.text) << c.args.join(' ').toStdString();
        EXPECT_EQ(code, 0);
    }
    // The file is not changed.
    EXPECT_EQ(bytesOf(data + "capitalize.txt"), QByteArray("hELLO wORLD"));
    int code = 0;
    runEdcmd({ data + "capitalize.txt", "1" }, &code);
    EXPECT_EQ(code, 1);
    runEdcmd({ data + "capitalize.txt" }, &code);
    EXPECT_EQ(code, 2);
}
