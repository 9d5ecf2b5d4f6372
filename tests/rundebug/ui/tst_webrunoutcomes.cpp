// What a web run ends with when it cannot go on: a context file that cannot be written stops
// the run before the server starts (the old application is never served as the new one),
// and a web-run tool that is interrupted stops the server it started.
#include "support/TestProcess.h"
#include "tools/WebProjectFixture.h"
#include "tools/WebRunRig.h"

#include "foundation/ProcessUtils.h"
#include "support/SmallFileSystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>

#include <gtest/gtest.h>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The processes of a server instance: those whose command line names its base folder.
QList<qint64> serverProcesses(const QString& base)
{
    QList<qint64> pids;
    const QByteArray marker = "-Dcatalina.base=" + base.toUtf8();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& arg : cmdline.readAll().split('\0'))
            if (arg == marker)
                pids.append(pid);
    }
    return pids;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// A test that leaves a server behind (the fault it shows) ends it, so that the next test has
// its machine back.
void endLeftServers(const QString& base)
{
    for (qint64 pid : serverProcesses(base))
        StopProcessTree(pid, 2000);
}

class ContextFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(fixture.create(QStringLiteral("shop"), 10000, &error)) << error.toStdString();
        // An earlier run deployed another application under the same name: its context file
        // names an old web folder whose page says so.
        oldWeb = fixture.dir.path() + QStringLiteral("/old web");
        ASSERT_TRUE(writeFile(oldWeb + QStringLiteral("/index.jsp"), "<p>OLD APPLICATION</p>\n"));
        contextFolder = fixture.tomcat.base() + QStringLiteral("/conf/Catalina/localhost");
        ASSERT_TRUE(QDir().mkpath(contextFolder));
    }
    void TearDown() override
    {
        endLeftServers(fixture.tomcat.base());
        const int port = fixture.tomcat.httpPort();
        EXPECT_TRUE(waitFor([port] { return !IsPortInUse(port, QString()); }, 15000));
    }

    WebProjectFixture fixture;
    QString oldWeb, contextFolder;
};

struct ContextFault {
    const char* name;
    bool readOnly; // else full
};

const ContextFault kContextFaults[] = {
    {"the context folder's file system is full", false},
    {"the context folder's file system is read-only", true},
};

} // namespace

// The window's run (the real project run with the server pane) and the tool's: a context
// file that cannot be written leaves the old one as it was, starts no server, tells why in the
// server pane, and the tool ends with 1 without a page answered.
TEST_F(ContextFileTest, AContextFileThatCannotBeWrittenStopsTheRunBeforeTheServerStarts)
{
    for (const ContextFault& fault : kContextFaults) {
        SCOPED_TRACE(fault.name);
        SmallFileSystem disk(contextFolder, QStringLiteral("size=64k"));
        if (!disk.mounted())
            GTEST_SKIP() << SmallFileSystem::skipMessage();
        const QString contextFile = contextFolder + QStringLiteral("/shop.xml");
        const QByteArray oldContext = "<Context path=\"/shop\" docBase=\"" + oldWeb.toUtf8() + "\"/>";
        ASSERT_TRUE(writeFile(contextFile, oldContext));
        if (fault.readOnly)
            ASSERT_TRUE(disk.makeReadOnly());
        else
            ASSERT_TRUE(disk.fill());

        {
            WebRunRig rig;
            QString error;
            ASSERT_TRUE(rig.open(fixture.projectFile, &error)) << error.toStdString();
            EXPECT_FALSE(rig.run(false, QString(), 60000));
            const QString pane = rig.launcher.text(AdmProcessLauncher::Server);
            EXPECT_TRUE(pane.contains(QStringLiteral("Cannot write the context file ") + contextFile)) << pane.toStdString();
            EXPECT_FALSE(rig.launcher.isRunning(AdmProcessLauncher::Server));
            EXPECT_TRUE(rig.launcher.lastCommand(AdmProcessLauncher::Server).isEmpty());
            EXPECT_FALSE(rig.project->isRunning());
            EXPECT_TRUE(rig.opened.isEmpty());
            rig.close();
        }
        EXPECT_TRUE(serverProcesses(fixture.tomcat.base()).isEmpty());

        TestProcess tool;
        tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/webrun"), {QStringLiteral("run"), fixture.projectFile, QStringLiteral("--settings"),
                                                                 fixture.settingsPath, QStringLiteral("--stop")});
        ASSERT_TRUE(tool.waitForFinished(240000));
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), 1) << out.toStdString() << err.toStdString();
        EXPECT_FALSE(out.contains(QLatin1String("http 200"))) << out.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("Cannot write the context file ") + contextFile)) << err.toStdString();
        EXPECT_EQ(SmallFileSystem::bytesOf(contextFile), oldContext);
        endLeftServers(fixture.tomcat.base());
    }
}

namespace {

class InterruptedToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        // A page that answers late: the tool is still waiting for it when it is interrupted.
        ASSERT_TRUE(fixture.create(QStringLiteral("shop"), 10000, &error,
                                   {{QStringLiteral("slow.jsp"), "<% Thread.sleep(120000); %><p>late</p>\n"}}))
            << error.toStdString();
    }
    void TearDown() override { endLeftServers(fixture.tomcat.base()); }

    WebProjectFixture fixture;
};

struct Interrupt {
    const char* name;
    int signo;
    bool whileStarting; // else while the server answers a request
};

const Interrupt kInterrupts[] = {
    {"SIGINT while a page is requested", SIGINT, false},
    {"SIGTERM while a page is requested", SIGTERM, false},
    {"SIGHUP while a page is requested", SIGHUP, false},
    {"SIGTERM while the server starts", SIGTERM, true},
};

} // namespace

// The tool started the server in a process group of its own, out of reach of the signal sent
// to the tool: interrupted, the tool stops it (as the IDE does at Exit) and ends with 128 plus
// the signal's number; the server's processes are gone and its port is free.
TEST_F(InterruptedToolTest, AnInterruptedToolStopsTheServerItStarted)
{
    const QString base = fixture.tomcat.base();
    const int port = fixture.tomcat.httpPort();
    for (const Interrupt& interrupt : kInterrupts) {
        SCOPED_TRACE(interrupt.name);
        TestProcess tool;
        tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/webrun"), {QStringLiteral("run"), fixture.projectFile, QStringLiteral("--settings"),
                                                                 fixture.settingsPath, QStringLiteral("--page"), QStringLiteral("slow.jsp"),
                                                                 QStringLiteral("--stop")});
        ASSERT_TRUE(tool.waitForStarted(30000));
        QString out;
        if (interrupt.whileStarting) {
            ASSERT_TRUE(waitFor([&] { return !serverProcesses(base).isEmpty(); }, 120000));
        } else {
            // The page is requested once the server answered.
            QElapsedTimer timer;
            timer.start();
            while (!out.contains(QLatin1String("open http")) && timer.elapsed() < 180000) {
                tool.waitForReadyRead(200);
                out += QString::fromUtf8(tool.readAllStandardOutput());
            }
            ASSERT_TRUE(out.contains(QLatin1String("open http"))) << out.toStdString()
                                                                  << QString::fromUtf8(tool.readAllStandardError()).toStdString();
            ASSERT_TRUE(IsPortInUse(port, QString()));
        }
        ASSERT_FALSE(serverProcesses(base).isEmpty());
        ::kill(pid_t(tool.processId()), interrupt.signo);
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
        EXPECT_EQ(tool.exitCode(), 128 + interrupt.signo);
        // The stop has ended the server before the tool ended.
        EXPECT_TRUE(serverProcesses(base).isEmpty());
        EXPECT_TRUE(waitFor([port] { return !IsPortInUse(port, QString()); }, 5000));
        endLeftServers(base);
        ASSERT_TRUE(waitFor([port] { return !IsPortInUse(port, QString()); }, 15000));
    }
}
