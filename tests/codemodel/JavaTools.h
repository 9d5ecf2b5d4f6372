#pragma once

// Runs the JDK's compiler and class-file disassembler for the code-model tests.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace javatools {

inline QString jdkTool(const QString& name)
{
    const QString home = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/bin/");
    return QFile::exists(home + name) ? home + name : name;
}

// Compiles the sources into outDir (options go before them, such as a --release); returns the
// compiler's messages when it fails.
inline bool compile(const QStringList& sources, const QString& outDir, QString* messages = nullptr, const QStringList& options = {})
{
    QProcess javac;
    javac.setProcessChannelMode(QProcess::MergedChannels);
    javac.start(jdkTool(QStringLiteral("javac")), QStringList{QStringLiteral("-nowarn"), QStringLiteral("-d"), outDir} + options + sources);
    bool ok = javac.waitForFinished(120000) && javac.exitStatus() == QProcess::NormalExit && javac.exitCode() == 0;
    if (messages)
        *messages = QString::fromUtf8(javac.readAll());
    return ok;
}

inline QString javap(const QStringList& classFiles)
{
    QProcess process;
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
