#pragma once

// A JVM started with the JDWP agent on a free loopback port, suspended at start unless told
// otherwise, for the debugger's probe tool, tests and benchmarks. Killed when the object goes.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>

#include <functional>

class JdwpDebuggee
{
public:
    JdwpDebuggee() = default;
    JdwpDebuggee(const JdwpDebuggee&) = delete;
    JdwpDebuggee& operator=(const JdwpDebuggee&) = delete;
    ~JdwpDebuggee() { kill(); }

    // A program of the JDK: from JAVA_HOME, else the JDK 17 of the system, else the path.
    static QString jdkProgram(const QString& name)
    {
        const QStringList homes = {qEnvironmentVariable("JAVA_HOME"),
                                   QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64")};
        for (const QString& home : homes) {
            const QString path = home + QStringLiteral("/bin/") + name;
            if (!home.isEmpty() && QFileInfo(path).isExecutable())
                return path;
        }
        return QStandardPaths::findExecutable(name);
    }

    // javac of the sources into the folder (with all debug information unless the options
    // say otherwise); false with the compiler's output.
    static bool compile(const QStringList& sources, const QString& outDir, QString* errors = nullptr,
                        const QStringList& options = {QStringLiteral("-g")})
    {
        QDir().mkpath(outDir);
        QProcess javac;
        javac.setProcessChannelMode(QProcess::MergedChannels);
        javac.start(jdkProgram(QStringLiteral("javac")),
                    options + QStringList{QStringLiteral("-cp"), outDir, QStringLiteral("-d"), outDir} + sources);
        const bool ok = javac.waitForFinished(120000) && javac.exitStatus() == QProcess::NormalExit
                        && javac.exitCode() == 0;
        if (!ok && errors)
            *errors = QString::fromLocal8Bit(javac.readAll()) + javac.errorString();
        return ok;
    }

    // A loopback port that was free a moment ago.
    static int freePort()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return -1;
        return probe.serverPort();
    }

    // Starts the JVM and waits until its agent listens; false when it does not in time.
    // A port taken by someone else between the probe and the JVM's bind costs one more try.
    bool start(const QString& classPath, const QString& mainClass,
               const QStringList& args = {}, int timeoutMs = 30000)
    {
        QDeadlineTimer deadline(timeoutMs);
        for (int attempt = 0; attempt < 3 && !deadline.hasExpired(); ++attempt) {
            if (startOnce(classPath, mainClass, args, deadline))
                return true;
            kill();
        }
        return false;
    }

    // Runs the event loop (where the debugger's socket delivers events) until the condition
    // holds or the time is up.
    static bool pumpUntil(const std::function<bool()>& condition, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }

    // Whether the next start holds the JVM until a debugger has attached (the default), or
    // lets it run from the start, as a program that is attached to later.
    void setSuspendAtStart(bool suspend) { suspend_ = suspend; }

    // A program that runs until its input ends a line, then prints "went on " with that
    // line and waits for the next line, then prints "total" and ends: a debuggee that is
    // still there when the debugger attaches. Its line 7 follows the first line read.
    static QByteArray waitingProgram()
    {
        return "import java.io.*;\n"
               "\n"
               "public class Waiter {\n"
               "    public static void main(String[] args) throws IOException {\n"
               "        BufferedReader in = new BufferedReader(new InputStreamReader(System.in));\n"
               "        String line = in.readLine();\n"
               "        System.out.println(\"went on \" + line);\n"
               "        in.readLine();\n"
               "        System.out.println(\"total\");\n"
               "    }\n"
               "}\n";
    }

    int port() const { return port_; }
    QProcess& process() { return process_; }
    // Everything the JVM wrote so far.
    QByteArray output()
    {
        output_ += process_.readAll();
        return output_;
    }

    void kill()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

private:
    bool startOnce(const QString& classPath, const QString& mainClass, const QStringList& args,
                   const QDeadlineTimer& deadline)
    {
        port_ = freePort();
        output_.clear();
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(jdkProgram(QStringLiteral("java")),
                       QStringList{QStringLiteral("-agentlib:jdwp=transport=dt_socket,server=y,suspend=%1,address=127.0.0.1:%2")
                                       .arg(suspend_ ? QStringLiteral("y") : QStringLiteral("n")).arg(port_),
                                   QStringLiteral("-Xss8m"), QStringLiteral("-cp"), classPath, mainClass} + args);
        while (!deadline.hasExpired()) {
            if (output_.contains("Listening for transport dt_socket"))
                return true;
            if (process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(100);
            output_ += process_.readAll();
        }
        return false;
    }

    QProcess process_;
    QByteArray output_;
    int port_ = -1;
    bool suspend_ = true;
};
