#pragma once

// Shared by the code-model tests that use the real JDK: the boot class path of the JDK,
// loaded once per test program, and jars built with the JDK's javac and jar.

#include "JavaTools.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace fixtures {

inline QString jdkHome()
{
    return QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");
}

// Loads the JDK's jmods as the boot class path (once) and waits for the loader.
inline bool ensureJdkBooted()
{
    GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
    db.setBootClassPath(bootClassPathOfJdk(jdkHome()));
    return db.waitForBootstrap(120000);
}

inline void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Runs the JDK's jar tool: creates archive from the files below folder (relative names).
inline bool makeJar(const QString& archive, const QString& folder, const QStringList& files)
{
    QStringList arguments{QStringLiteral("cf"), archive};
    for (const QString& file : files) // "-C folder" applies to the one name after it
        arguments << QStringLiteral("-C") << folder << file;
    return javatools::runTool(javatools::jdkTool(QStringLiteral("jar")), arguments) == 0;
}

// Compiles sources {relative path -> text} below dir/src into dir/classes.
inline bool compileSources(const QString& dir, const std::map<QString, QByteArray>& sources, QString* messages = nullptr)
{
    QStringList paths;
    for (const auto& source : sources) {
        const QString path = dir + QStringLiteral("/src/") + source.first;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(source.second);
        paths << path;
    }
    return javatools::compile(paths, dir + QStringLiteral("/classes"), messages);
}

// Waits until the manager's (and the core manager's) load workers have ended.
inline void waitForLoads(PackageManager& manager)
{
    manager.waitForJobs();
    getGlobalSymbolsDatabase().getCoreManager().waitForJobs();
}

} // namespace fixtures
