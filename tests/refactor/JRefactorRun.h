#pragma once

// Runs the jrefactor tool in a folder for the tool tests: its output with the times and the
// backup records' stamps made stable, and the golden files' place.

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace jrefactor {

inline QString toolPath()
{
    return QStringLiteral(QUENDRAIL_BIN_DIR "/jrefactor");
}

// Blank-separated; a part in single quotes is one argument with its blanks.
inline QStringList splitArguments(const QString& text)
{
    QStringList list;
    static const QRegularExpression part(QStringLiteral("'([^']*)'|(\\S+)"));
    for (auto it = part.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        list << (m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2));
    }
    return list;
}

// The backup root of the runs in a folder: a folder of its own outside it (the tool refuses
// backups inside the sources), the same for every run there, removed at the test's exit.
inline QString backupRoot(const QString& folder)
{
    static std::map<QString, std::unique_ptr<QTemporaryDir>> roots;
    std::unique_ptr<QTemporaryDir>& root = roots[QDir(folder).absolutePath()];
    if (!root)
        root = std::make_unique<QTemporaryDir>();
    return root->path();
}

// The tool with the folder's backup root (shown as "bk" in the output), the arguments and the
// sources, in the folder.
inline QString run(const QString& folder, const QString& arguments, const QStringList& sources, int* exitCode = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    const QString backups = backupRoot(folder);
    process.start(toolPath(), QStringList{QStringLiteral("--backup-root"), backups} + splitArguments(arguments) + sources);
    EXPECT_TRUE(process.waitForFinished(180000));
    if (exitCode)
        *exitCode = process.exitCode();
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    text.replace(backups + QStringLiteral("/_refactorbackup"), QStringLiteral("bk/_refactorbackup"));
    text.replace(QRegularExpression(QStringLiteral("ms=\\d+")), QStringLiteral("ms=N"));
    text.replace(QRegularExpression(QStringLiteral("_refactorbackup/\\d+(-\\d+)?")), QStringLiteral("_refactorbackup/STAMP"));
    return text;
}

inline std::string goldenPath(const char* name)
{
    return std::string(QUENDRAIL_TEST_DATA "/jrefactor/") + name + ".out";
}

} // namespace jrefactor
