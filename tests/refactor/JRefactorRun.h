#pragma once

// Runs the jrefactor tool in a folder for the tool tests: its output with the times and the
// backup records' stamps made stable, and the golden files' place.

#include "JavaFixtureFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "support/TestProcess.h"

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
    TestProcess process;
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

// A test over a copy of a flat fixture folder of the package app: the tool run there, the
// files, the program's output, and the check of an applied refactoring.
class AppFolderTest : public ::testing::Test
{
protected:
    // Texts that must be in a file afterwards, once each: {"File.java", text}.
    using Expected = std::vector<std::pair<const char*, const char*>>;

    void copyApp(const QString& from)
    {
        ASSERT_TRUE(QFileInfo::exists(toolPath()));
        sources = javafixture::copyFlatFolder(from, dir.filePath(QStringLiteral("app")), QStringLiteral("app/"));
        original = files();
    }
    QString run(const QString& arguments, int* exitCode) { return jrefactor::run(dir.path(), arguments, sources, exitCode); }
    std::map<QString, QByteArray> files() const { return javafixture::files(dir.filePath(QStringLiteral("app"))); }
    QByteArray compileAndRun()
    {
        return javafixture::compileAndRun(dir.filePath(QStringLiteral("app")), dir.filePath(QStringLiteral("classes")), QStringLiteral("app.Main"));
    }
    // The refactoring applied (exit 0), each expected text once in its file, the program's
    // output what it was, and the undo giving back every byte.
    void expectAppliedAndUndone(int exitCode, const QString& output, const Expected& expected, const QByteArray& before)
    {
        EXPECT_EQ(0, exitCode) << output.toStdString();
        if (exitCode != 0)
            return;
        std::map<QString, QByteArray> after = files();
        for (const auto& [file, text] : expected)
            EXPECT_EQ(1, after[QString::fromLatin1(file)].count(text)) << file << " lacks " << text << ":\n"
                                                                     << after[QString::fromLatin1(file)].toStdString();
        EXPECT_EQ(before, compileAndRun());
        int undone = -1;
        run(QStringLiteral("--undo"), &undone);
        EXPECT_EQ(0, undone);
        EXPECT_EQ(original, files());
    }

    QTemporaryDir dir;
    QStringList sources;
    std::map<QString, QByteArray> original;
};

} // namespace jrefactor
