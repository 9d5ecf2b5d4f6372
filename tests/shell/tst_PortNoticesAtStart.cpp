// Ports of the settings file that are no ports: the program starts with each field's default
// and tells, once at start, one line per field naming the file, the field and the value.

#include "OffscreenApp.h"
#include "ShellTestSupport.h"

#include "project/AdmServer.h"
#include "project/CGlobalSetting.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Both bad values sit in one settings file so that the notices can be seen to be gathered: "8080x"
// is a number with a letter after it, while 99999999999 has digits only but lies above 65535, the
// highest port number.
TEST(PortNoticesAtStart, EveryPortThatIsNoPortIsToldOnceAtStartAndTakesItsDefault)
{
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    const QString settings = home.perUserFolder() + QStringLiteral("/settings.xml");
    // The file must be on disk before startOffscreen, because the notice belongs to the start.
    writeFile(settings, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<settings version=\"030001\">\n"
                        "<options><Debugger port=\"8080x\"/></options>\n"
                        "<servers iDefault=\"0\"><serverprofile type=\"1\" name=\"S\" homepath=\"/srv/s\" port=\"99999999999\">"
                        "<libcontainers/></serverprofile></servers>\n</settings>\n");
    CTarnGuiApp app;
    CMainFrame* frame = startOffscreen(app, programDir.path());
    ASSERT_NE(frame, nullptr);
    QStringList told;
    // Starting may ask other things too, so just the prompts that name the settings file are
    // counted.
    for (const PromptService::Request& r : prompts.asked)
        if (r.text.contains(settings))
            told << r.text;
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    // One prompt carries both fields, a line each, the debugger first and then the server.
    const QStringList lines = told.front().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << told.front().toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Debugger/port \"8080x\""))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("server profile \"S\" port \"99999999999\""))) << lines[1].toStdString();
    CGlobalSetting* s = CGlobalSetting::getInstance();
    EXPECT_EQ(s->port, 6000);
    // Stays -1, and fails the check, when no profile "S" was loaded at all.
    int serverPort = -1;
    for (const auto& server : s->serverProfiles().profiles())
        if (server->getName() == QLatin1String("S"))
            serverPort = server->getPort();
    EXPECT_EQ(serverPort, AdmServer::DefaultPort);
    endOffscreen(app);
}
