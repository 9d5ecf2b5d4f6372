// The server's log read for why an application did not start: the records of the latest
// deployment or reload of that context, whatever else the log holds.
#include "project/TomcatContextLog.h"

#include <gtest/gtest.h>

namespace {

// Checks how the server's log is read, with logs put together in memory so that no server is
// needed. The small functions at the top each return one log record, in one case with its stack
// trace, ending in a line feed, and the tables join them with + into whole logs. The tests pass
// such a text to TomcatContextLog, mostly with a context name, and compare the answer. Each row
// carries its complete log, so rows do not depend on one another.
QString line(const char* time, const char* level, const char* logger, const QString& message)
{
    // All four values go in with one arg() call, so a percent sign in a message would not be taken
    // for a place marker.
    return QStringLiteral("14-Dec-2026 %1 %2 [main] %3 %4\n").arg(QLatin1String(time), QLatin1String(level), QLatin1String(logger), message);
}

QString deploying(const char* time, const QString& name)
{
    // This record names the context through the descriptor's file name, web shop.xml, while the
    // failure and reload records write it as [/web shop]. A reader of the log has to know both
    // forms.
    return line(time, "INFO", "org.apache.catalina.startup.HostConfig.deployDescriptor",
                QStringLiteral("Deploying deployment descriptor [/srv/tc/conf/Catalina/localhost/%1.xml]").arg(name));
}

// In the tables this record follows failed starts too, so "has finished" tells nothing about
// success.
QString deployed(const char* time, const QString& name)
{
    return line(time, "INFO", "org.apache.catalina.startup.HostConfig.deployDescriptor",
                QStringLiteral("Deployment of deployment descriptor [/srv/tc/conf/Catalina/localhost/%1.xml] has finished in [312] ms").arg(name));
}

// One record over four lines: the head with the time, the exception behind one tab, and two stack
// frames behind two tabs.
QString parseError(const char* time, const QString& name)
{
    return line(time, "SEVERE", "org.apache.tomcat.util.descriptor.web.WebXmlParser.parseWebXml",
                QStringLiteral("Parse error in application web.xml file at [file:/p/%1/web/WEB-INF/web.xml]").arg(name))
           + QStringLiteral("\torg.xml.sax.SAXParseException; lineNumber: 4; columnNumber: 3; The element type \"servlet\" must be "
                            "terminated by the matching end-tag \"</servlet>\".\n"
                            "\t\tat java.xml/com.sun.org.apache.xerces.internal.util.ErrorHandlerWrapper.createSAXParseException(ErrorHandlerWrapper.java:204)\n"
                            "\t\tat java.xml/com.sun.org.apache.xerces.internal.util.ErrorHandlerWrapper.fatalError(ErrorHandlerWrapper.java:178)\n");
}

QString failed(const char* time, const QString& name)
{
    return line(time, "SEVERE", "org.apache.catalina.core.StandardContext.startInternal",
                QStringLiteral("Context [/%1] startup failed due to previous errors").arg(name));
}

QString reloading(const char* time, const QString& name, bool done)
{
    return line(time, "INFO", "org.apache.catalina.core.StandardContext.reload",
                QStringLiteral("Reloading Context with name [/%1] %2").arg(name, done ? QStringLiteral("is completed") : QStringLiteral("has started")));
}

// What is expected back from parseError() for web shop: time, level, thread and logger are cut
// off, the tab before the exception is gone, the stack frames are dropped, and a single line feed
// joins the two lines that remain.
const QString kParseFailure = QStringLiteral(
    "Parse error in application web.xml file at [file:/p/web shop/web/WEB-INF/web.xml]\n"
    "org.xml.sax.SAXParseException; lineNumber: 4; columnNumber: 3; The element type \"servlet\" must be terminated by the matching "
    "end-tag \"</servlet>\".");
const QString kStartupFailed = QStringLiteral("Context [/web shop] startup failed due to previous errors");

} // namespace

TEST(TomcatContextLog, TheLatestDeploymentsFailuresOfTheContext)
{
    const QString shop = QStringLiteral("web shop");
    const QString other = QStringLiteral("other");
    // The failures that count are those after the context's latest start of a deployment or
    // reload. In the mended row the reload begins at 10:05:00.000, so the errors from 10:00 are
    // left out; in the row after it they come behind that start and are returned. The finished
    // record does not close the stretch: a failure at 10:07 still counts.
    const struct {
        const char* name;
        QString log;
        QStringList failures;
    } table[] = {
        {"an empty log", QString(), {}},
        {"a good deployment", deploying("10:00:00.001", shop) + deployed("10:00:00.300", shop), {}},
        {"a descriptor that does not parse",
         deploying("10:00:00.001", shop) + parseError("10:00:00.100", shop) + failed("10:00:00.200", shop) + deployed("10:00:00.300", shop),
         {kParseFailure, kStartupFailed}},
        {"the same with CR LF line ends",
         QString(deploying("10:00:00.001", shop) + parseError("10:00:00.100", shop) + failed("10:00:00.200", shop)
                 + deployed("10:00:00.300", shop))
             .replace(QLatin1Char('\n'), QStringLiteral("\r\n")),
         {kParseFailure, kStartupFailed}},
        {"another context's failure",
         deploying("10:00:00.001", other) + parseError("10:00:00.100", other) + failed("10:00:00.200", other) + deployed("10:00:00.300", other)
             + deploying("10:00:00.400", shop) + deployed("10:00:00.500", shop),
         {}},
        {"a failure mended by a reload",
         deploying("10:00:00.001", shop) + parseError("10:00:00.100", shop) + failed("10:00:00.200", shop) + deployed("10:00:00.300", shop)
             + reloading("10:05:00.000", shop, false) + reloading("10:05:00.500", shop, true),
         {}},
        {"a reload that fails",
         deploying("10:00:00.001", shop) + deployed("10:00:00.300", shop) + reloading("10:05:00.000", shop, false)
             + parseError("10:05:00.100", shop) + failed("10:05:00.200", shop) + reloading("10:05:00.500", shop, true),
         {kParseFailure, kStartupFailed}},
        {"a later failure naming the context", deploying("10:00:00.001", shop) + deployed("10:00:00.300", shop) + failed("10:07:00.000", shop),
         {kStartupFailed}},
        {"this program's own lines among the server's",
         QStringLiteral(">Starting up server...\r\n") + deploying("10:00:00.001", shop) + failed("10:00:00.200", shop)
             + QStringLiteral(">The server could not start the application /web shop:\r\n>  Context [/web shop] startup failed\r\n"),
         {kStartupFailed}},
        {"a context whose name begins like another's", deploying("10:00:00.001", QStringLiteral("web shop2")) + failed("10:00:00.200", QStringLiteral("web shop2")),
         {}},
    };
    // Lines that begin with > are this program's own and are skipped, although one of them repeats
    // "startup failed"; they must not be glued to the record before them either. The name is
    // compared whole, as web shop is also the beginning of web shop2.
    for (const auto& row : table)
        EXPECT_EQ(TomcatContextLog::failuresOf(row.log, shop), row.failures) << row.name;
}

// A reload of the context is under way from its start to its completion; another context's
// reload, or one that completed, is none.
TEST(TomcatContextLog, AReloadOfTheContextIsUnderWayUntilItCompletes)
{
    const QString shop = QStringLiteral("web shop");
    const QString other = QStringLiteral("other");
    // The context's last reload record decides. In "started again" the start at 10:00:07.000 comes
    // after the completion at 10:00:05.300, so a completion somewhere in the log is not enough for
    // false.
    const struct {
        const char* name;
        QString log;
        bool reloading;
    } table[] = {
        {"deployed only", deploying("10:00:00.000", shop) + deployed("10:00:00.400", shop), false},
        {"started", deployed("10:00:00.400", shop) + reloading("10:00:05.000", shop, false), true},
        {"completed", reloading("10:00:05.000", shop, false) + reloading("10:00:05.300", shop, true), false},
        {"started again", reloading("10:00:05.000", shop, false) + reloading("10:00:05.300", shop, true)
                              + reloading("10:00:07.000", shop, false), true},
        {"another context's", reloading("10:00:05.000", other, false), false},
        {"a context whose name only begins alike", reloading("10:00:05.000", shop + QStringLiteral("2"), false), false},
    };
    for (const auto& row : table)
        EXPECT_EQ(TomcatContextLog::isReloading(row.log, shop), row.reloading) << row.name;
}

// The reloads of the context that completed, counted; and whether the server has finished
// its start, which the wait for a slow server reads.
TEST(TomcatContextLog, CompletedReloadsAndTheServersStart)
{
    const QString shop = QStringLiteral("web shop");
    const QString started = line("10:00:01.000", "INFO", "org.apache.catalina.startup.Catalina.start",
                                 QStringLiteral("Server startup in [1234] milliseconds"));
    // Completions are counted, not starts: the row with two reloads has four reload records and
    // gives 2, and a lone start gives 0.
    const struct {
        const char* name;
        QString log;
        int reloads;
        bool serverStarted;
    } table[] = {
        {"an empty log", QString(), 0, false},
        {"deploying", deploying("10:00:00.000", shop), 0, false},
        {"started", deploying("10:00:00.000", shop) + deployed("10:00:00.400", shop) + started, 0, true},
        {"this program's line like the server's", QStringLiteral(">Server startup in [1] milliseconds\r\n"), 0, false},
        {"a reload under way", started + reloading("10:00:05.000", shop, false), 0, true},
        {"two reloads", started + reloading("10:00:05.000", shop, false) + reloading("10:00:05.300", shop, true)
                            + reloading("10:00:07.000", shop, false) + reloading("10:00:07.300", shop, true),
         2, true},
        {"another context's reload", started + reloading("10:00:05.000", QStringLiteral("web shop2"), false)
                                         + reloading("10:00:05.300", QStringLiteral("web shop2"), true),
         0, true},
    };
    for (const auto& row : table) {
        EXPECT_EQ(TomcatContextLog::reloadsCompleted(row.log, shop), row.reloads) << row.name;
        // Takes no context name, since the start belongs to the whole server. The program's own
        // line with the same words does not count; it begins with > and lacks the time and logger.
        EXPECT_EQ(TomcatContextLog::hasServerStarted(row.log), row.serverStarted) << row.name;
    }
}
