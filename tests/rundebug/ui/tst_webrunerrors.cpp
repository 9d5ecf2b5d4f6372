// Pages the real server cannot compile: a scriptlet left open, an expression that does not
// parse, a Java error in a scriptlet. Run tells each in the Server pane as one clean line
// with the page and its line, the webrun tool prints the same line, and a double click on
// such a line in the Server pane opens the page at its line.
#include "RecordingNavigator.h"

#include "tools/WebProjectFixture.h"
#include "tools/WebRunRig.h"

#include "foundation/ProcessUtils.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputServer.h"
#include "rundebug/ui/PanOutputs.h"

#include <QProcess>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {

struct BrokenPage
{
    const char* name;
    const char* text;
    const char* line; // what the Server pane shows after the web folder
};

const BrokenPage kBrokenPages[] = {
    { "syntax.jsp", "<html>\n<body>\n<% int x = 1;\n<p>after</p>\n</body>\n</html>\n", "/syntax.jsp:3: error: Unterminated [<%] tag" },
    { "el.jsp", "<html>\n<body>\n<p>sum</p>\n<p>${1 +}</p>\n</body>\n</html>\n",
      "/el.jsp:4: error: Failed to parse the expression [${1 +}]" },
    { "java.jsp", "<%@ page contentType=\"text/html\" %>\n<html>\n<body>\n<% int x = \"s\"; %>\n<p><%= x %></p>\n</body>\n</html>\n",
      "/java.jsp:4: error: Type mismatch: cannot convert from String to int" },
};

class ServerErrorPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QList<QPair<QString, QByteArray>> pages;
        for (const BrokenPage& p : kBrokenPages)
            pages.append({ QString::fromLatin1(p.name), QByteArray(p.text) });
        QString error;
        ASSERT_TRUE(fixture.create(QStringLiteral("errs"), 10000, &error, pages)) << error.toStdString();
        ASSERT_TRUE(rig.open(fixture.projectFile, &error)) << error.toStdString();
    }
    void TearDown() override
    {
        rig.close();
        const int port = fixture.server() ? fixture.server()->getPort() : 0;
        EXPECT_TRUE(WebRunRig::pumpUntil([port] { return !IsPortInUse(port, QString()); }, 15000));
    }
    QString webRoot() const { return rig.project->getWebRoot(); }

    WebProjectFixture fixture;
    WebRunRig rig;
};

// The Server pane's lines that tell an error of a page of the web folder.
QStringList errorLines(const QString& text, const QString& webRoot)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.startsWith(webRoot) && line.contains(QLatin1String(": error: ")))
            lines.append(QString(line).remove(QLatin1Char('\r')));
    return lines;
}

} // namespace

TEST_F(ServerErrorPages, EachErrorIsOneCleanLineAndADoubleClickOpensThePageAtIt)
{
    QStringList expected;
    for (const BrokenPage& p : kBrokenPages) {
        ASSERT_TRUE(rig.run(false, QString::fromLatin1(p.name), 90000)) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
        expected.append(webRoot() + QLatin1String(p.line));
    }
    const QString server = rig.launcher.text(AdmProcessLauncher::Server);
    EXPECT_EQ(errorLines(server, webRoot()).join(u'\n').toStdString(), expected.join(u'\n').toStdString()) << server.toStdString();

    // The pane's text in the Server pane; a double click on each error line opens its page
    // at its line.
    RecordingNavigator navigator;
    PanOutputs outputs;
    outputs.setNavigator(&navigator);
    PanOutputServer* pane = outputs.serverPane();
    pane->appendOutput(server, 0);
    outputs.resize(900, 600);
    outputs.show();
    outputs.onShowServerOutput();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outputs));
    COutputBaseEdit* edit = pane->edit();
    for (int i = 0; i < expected.size(); ++i) {
        const QTextBlock block = edit->document()->find(expected[i]).block();
        ASSERT_TRUE(block.isValid()) << expected[i].toStdString();
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock);
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
        QTest::mouseDClick(edit->viewport(), Qt::LeftButton, {}, edit->cursorRect(cursor).center() - QPoint(8, 0));
        ASSERT_EQ(navigator.jumps.size(), i + 1) << expected[i].toStdString();
        const QString page = webRoot() + u'/' + QString::fromLatin1(kBrokenPages[i].name);
        EXPECT_EQ(navigator.jumps.last().path, page);
        EXPECT_EQ(navigator.jumps.last().line + 1, expected[i].section(u':', 1, 1).toInt()) << expected[i].toStdString();
    }
    rig.close();

    // The tool: one line each, the same.
    for (int i = 0; i < expected.size(); ++i) {
        TestProcess tool;
        tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/webrun"), { QStringLiteral("run"), fixture.projectFile, QStringLiteral("--settings"),
                                                                  fixture.settingsPath, QStringLiteral("--page"),
                                                                  QString::fromLatin1(kBrokenPages[i].name), QStringLiteral("--stop") });
        ASSERT_TRUE(tool.waitForFinished(240000));
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QStringList told;
        for (const QString& line : err.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("webrun: server: ")))
                told.append(line.mid(16));
        EXPECT_EQ(told.join(u'\n').toStdString(), expected[i].toStdString()) << err.toStdString();
        EXPECT_EQ(tool.exitCode(), 1);
    }
}
