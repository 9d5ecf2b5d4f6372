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

// Compiles every Java file below the folder into classes (emptied first) and runs the main
// class: its output.
inline QByteArray compileAndRun(const QString& folder, const QString& classes, const QString& mainClass)
{
    QDir(classes).removeRecursively();
    QStringList javaFiles;
    for (const auto& [name, bytes] : files(folder))
        javaFiles << QDir(folder).filePath(name);
    QString messages;
    EXPECT_TRUE(javatools::compile(javaFiles, classes, &messages)) << messages.toStdString();
    QByteArray output;
    javatools::runTool(javatools::jdkTool(QStringLiteral("java")), {QStringLiteral("-cp"), classes, mainClass}, &output);
    return output;
}

} // namespace javafixture
