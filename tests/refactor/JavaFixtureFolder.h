#pragma once

// A folder of Java sources that the refactoring tool tests change: the files below it, and
// what they do when the real JDK compiles and runs them.

#include "codemodel/JavaTools.h"
#include "tools/JavaFolderFiles.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace javafixture {

// The Java files below the folder by path relative to it.
inline std::map<QString, QByteArray> files(const QString& folder)
{
    return javaFilesBelow(folder);
}

// Copies the files of a flat fixture folder into a folder (made when missing), writable by
// the owner only: their paths under prefix ("app/Main.java"), for a tool's source list.
inline QStringList copyFlatFolder(const QString& from, const QString& to, const QString& prefix)
{
    QStringList copied;
    QDir().mkpath(to);
    for (const QString& file : QDir(from).entryList(QDir::Files)) {
        QFile::copy(from + QLatin1Char('/') + file, to + QLatin1Char('/') + file);
        QFile(to + QLatin1Char('/') + file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        copied << prefix + file;
    }
    return copied;
}

// What the program prints when every Java file below the folder compiles into classes
// (emptied first) and the main class runs, or "does not compile: " and the compiler's messages.
inline QByteArray outcomeOf(const QString& folder, const QString& classes, const QString& mainClass)
{
    QDir(classes).removeRecursively();
    QStringList javaFiles;
    for (const auto& [name, bytes] : files(folder))
        javaFiles << QDir(folder).filePath(name);
    QString messages;
    if (!javatools::compile(javaFiles, classes, &messages))
        return "does not compile: " + messages.toUtf8();
    QByteArray output;
    javatools::runTool(javatools::jdkTool(QStringLiteral("java")), {QStringLiteral("-cp"), classes, mainClass}, &output);
    return output;
}

// Compiles every Java file below the folder into classes (emptied first) and runs the main
// class: its output; the compile must succeed.
inline QByteArray compileAndRun(const QString& folder, const QString& classes, const QString& mainClass)
{
    const QByteArray output = outcomeOf(folder, classes, mainClass);
    EXPECT_FALSE(output.startsWith("does not compile: ")) << output.toStdString();
    return output;
}

} // namespace javafixture
