#pragma once

// Runs the JDK's compiler and class-file disassembler for the code-model tests.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>
#include "support/TestProcess.h"

extern char** environ;

namespace javatools {

// Runs a program to its end with standard output and error into one pipe; its exit code,
// -1 when it could not start or did not end normally. Started with posix_spawn rather than
// QProcess: QProcess starts a child that shares the test's memory until it runs the program,
// which leaves the thread checker's view of the test's threads wrong for the rest of the run.
inline int runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    std::vector<std::string> words{program.toStdString()};
    for (const QString& a : arguments)
        words.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0 && output)
            output->append(buffer, n);
        if (n < 0 && errno != EINTR)
            break;
    }
    ::close(fds[0]);
    if (started != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline QString jdkTool(const QString& name)
{
    const QString home = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/bin/");
    return QFile::exists(home + name) ? home + name : name;
}

// Compiles the sources into outDir (options go before them, such as a --release); returns the
// compiler's messages when it fails.
inline bool compile(const QStringList& sources, const QString& outDir, QString* messages = nullptr, const QStringList& options = {})
{
    QByteArray output;
    const bool ok = runTool(jdkTool(QStringLiteral("javac")),
                            QStringList{QStringLiteral("-nowarn"), QStringLiteral("-d"), outDir} + options + sources, &output) == 0;
    if (messages)
        *messages = QString::fromUtf8(output);
    return ok;
}

inline QString javap(const QStringList& classFiles)
{
    TestProcess process;
    process.start(jdkTool(QStringLiteral("javap")), QStringList{QStringLiteral("-p"), QStringLiteral("-s")} + classFiles);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QStringList classFilesIn(const QString& dir)
{
    QStringList files;
    QDir root(dir);
    for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& f : QDir(root.filePath(sub)).entryList(QStringList{QStringLiteral("*.class")}, QDir::Files, QDir::Name))
            files << root.filePath(sub) + QLatin1Char('/') + f;
    return files;
}

} // namespace javatools
