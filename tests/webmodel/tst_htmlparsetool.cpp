// The htmlparse tool on a JSP page of the test data: its tags, tree, check, model, includes
// and statistics against the golden file (QUENDRAIL_UPDATE_GOLDEN=1 writes the new output
// beside it, and the test still fails); every page of the parser's test data; scripts included
// from http addresses.

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "support/TestProcess.h"

TEST(HtmlParseTool, JspPageGolden)
{
    const QString data = QStringLiteral(QUENDRAIL_TEST_DATA "/pages");
    TestProcess tool;
    tool.setWorkingDirectory(data);
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/htmlparse"),
        {QStringLiteral("--tokens"), QStringLiteral("--tags"), QStringLiteral("--tree"), QStringLiteral("--check"),
            QStringLiteral("--model"), QStringLiteral("--includes"), QStringLiteral("--stats"), QStringLiteral("shop.jsp")});
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QString out = QString::fromUtf8(tool.readAllStandardOutput());
    // The time and the file's stamp change from run to run.
    out.replace(QRegularExpression(QStringLiteral(" ms=\\d+")), QStringLiteral(" ms=N"));
    out.replace(QRegularExpression(QStringLiteral(" stamp=\\d+")), QStringLiteral(" stamp=N"));
    QFile golden(data + QStringLiteral("/shop.jsp.golden"));
    const QString expected = golden.open(QIODevice::ReadOnly) ? QString::fromUtf8(golden.readAll()) : QString();
    if (out != expected && qEnvironmentVariableIsSet("QUENDRAIL_UPDATE_GOLDEN")) {
        QFile fresh(data + QStringLiteral("/shop.jsp.golden.new"));
        fresh.open(QIODevice::WriteOnly);
        fresh.write(out.toUtf8());
    }
    EXPECT_EQ(out.toStdString(), expected.toStdString());
}

// The check of a page whose findings repeat: the same expressions again and again (a name
// typed once per later name of its chain is reported once), several attributes of one tag
// that the tag does not know: each finding once, in its order, as the golden file has it.
TEST(HtmlParseTool, CheckOfRepeatedFindingsGolden)
{
    const QString data = QStringLiteral(QUENDRAIL_TEST_DATA "/pages");
    TestProcess tool;
    tool.setWorkingDirectory(data);
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/htmlparse"), {QStringLiteral("--check"), QStringLiteral("repeats.jsp")});
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    QFile golden(data + QStringLiteral("/repeats.jsp.check.golden"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.toStdString(), QString::fromUtf8(golden.readAll()).toStdString());
}

// The Java code of a page is checked against the JDK's classes and the server's API jars, as in
// a web project: imported, java.lang and implicit objects' names resolve, a misspelt one not.
TEST(HtmlParseTool, JspJavaNamesResolveAgainstTheLibraries)
{
    TestProcess tool;
    tool.setWorkingDirectory(QStringLiteral(QUENDRAIL_TEST_DATA "/pages"));
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/htmlparse"), {QStringLiteral("--check"), QStringLiteral("library.jsp")});
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()).toStdString(), "library.jsp:4:4: undeclared identifier: Strin\n");
}

// Every JSP page of the parser's test data goes through each of the tool's outputs without a
// crash (a declaration before an expression once left the page's Java tree with a parent link to
// a freed node, which the check followed).
TEST(HtmlParseTool, EveryTestPageThroughEveryOutput)
{
    const QDir pages(QStringLiteral(QUENDRAIL_SOURCE_DIR "/tests/parsers/jsp/data/golden"));
    const QStringList names = pages.entryList({QStringLiteral("*.jsp")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    // One output a run: the fault showed or hid with the memory layout of the run.
    for (const QString& output : {QStringLiteral("--tags"), QStringLiteral("--tree"), QStringLiteral("--model")}) {
        for (const QString& name : names) {
            SCOPED_TRACE((output + QLatin1Char(' ') + name).toStdString());
            TestProcess tool;
            tool.setWorkingDirectory(pages.path());
            tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/htmlparse"), {output, name});
            ASSERT_TRUE(tool.waitForFinished(120000));
            EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << tool.readAllStandardError().toStdString();
        }
    }
}

namespace {

// A loopback port that nothing listens on (taken and given back).
int closedLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

} // namespace

// A page that includes scripts of http addresses, one that no server answers and one of a
// server on this machine: the tool reads them in its own event loop and ends at once (without
// an application object it once spun for ever), the served script in the page's model.
TEST(HtmlParseTool, ScriptsOfHttpAddressesAreReadAndTheToolEnds)
{
    LoopbackServer server([](const std::string& method, const std::string&) {
        return LoopbackServer::scriptAnswer(method, "Sun, 06 Nov 1994 08:49:37 GMT", "function served() { return 1; }\n");
    });
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/gone.js").arg(closedLoopbackPort());
    const QString served = server.url("/served.js");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("remote.html"));
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(QStringLiteral("<html><head>\n<script src=\"%1\"></script>\n<script src=\"%2\"></script>\n</head></html>\n")
                   .arg(unreachable, served)
                   .toUtf8());
    page.close();
    TestProcess tool;
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/htmlparse"), {QStringLiteral("--includes"), QStringLiteral("--model"), path});
    const bool ended = tool.waitForFinished(60000);
    if (!ended)
        tool.kill();
    ASSERT_TRUE(ended) << "htmlparse waits for ever";
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const std::string out = QString::fromUtf8(tool.readAllStandardOutput()).toStdString();
    EXPECT_NE(out.find("include " + unreachable.toStdString() + " -> "), std::string::npos) << out;
    EXPECT_NE(out.find("include " + served.toStdString() + " -> "), std::string::npos) << out;
    EXPECT_NE(out.find("served("), std::string::npos) << out;
    EXPECT_GE(server.requests(), 1);
}
