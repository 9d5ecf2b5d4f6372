// The window's roads to a file, given a path that names no plain file: File > Open and the
// About box's Log Export refuse it at once with a message naming it, open no document and
// write nothing.

#include "OffscreenProgramTest.h"

#include "shell/CMainFrame.h"
#include "shell/DlgAboutBox.h"
#include "shell/ShellIds.h"

#include "foundation/Log.h"
#include "foundation/LogCategory.h"
#include "support/FileKinds.h"

#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {

class FileKindRoadsTest : public OffscreenProgramTest
{
};

TEST_F(FileKindRoadsTest, FileOpenRefusesWhatIsNoPlainFileWithItsMessageAndOpensNoDocument)
{
    FileKinds kinds;
    if (!kinds.ok())
        GTEST_SKIP() << FileKinds::skipMessage();
    for (const FileKindRow& row : kinds.rows()) {
        // A folder is no document to open (nothing is said); a missing file has its own message.
        if (row.message.contains(QLatin1String("folder")) || row.message.startsWith(QLatin1String("No such")))
            continue;
        const int documentsBefore = int(frame->documentList().size());
        prompts.asked.clear();
        prompts.files = {row.path};
        {
            HangWatch watch("File > Open of a " + row.name.toStdString());
            ASSERT_TRUE(frame->routeCommand(ShellIds::ID_OPEN_FILES));
        }
        EXPECT_EQ(int(frame->documentList().size()), documentsBefore) << row.name.toStdString() << ": a document was opened";
        ASSERT_EQ(prompts.asked.size(), 1) << row.name.toStdString();
        EXPECT_TRUE(prompts.asked[0].text.contains(row.message)) << row.name.toStdString() << ": " << prompts.asked[0].text.toStdString();
        EXPECT_TRUE(prompts.asked[0].text.contains(row.path)) << row.name.toStdString() << ": " << prompts.asked[0].text.toStdString();
    }
}

// A named pipe or a device where the log was: the export says so and leaves the chosen file.
TEST_F(FileKindRoadsTest, LogExportRefusesALogThatIsNoPlainFileAndLeavesTheChosenFile)
{
    struct Case
    {
        const char* name;
        bool device;
        const char* message;
    };
    const Case cases[] = {
        {"named pipe", false, "is a named pipe, not a file"},
        {"character device", true, "is a character device, not a file"},
    };
    for (const Case& c : cases) {
        QTemporaryDir logFolder;
        LogOpenIn(logFolder.path());
        LogLine(LogCategories::Unspecified, LogLevel::Info) << "a line of the log";
        const QString log = LogFilePath();
        ASSERT_TRUE(QFile::remove(log));
        const QByteArray native = QFile::encodeName(log);
        if ((c.device ? ::mknod(native.constData(), S_IFCHR | 0644, makedev(1, 5)) : ::mkfifo(native.constData(), 0644)) != 0) {
            LogClose();
            GTEST_SKIP() << FileKinds::skipMessage();
        }
        const QString target = work.filePath(QStringLiteral("kept.log"));
        writeFile(target, "the user's earlier export\n");
        DlgAboutBox about{QString(), QString()};
        prompts.files = {target};
        prompts.asked.clear();
        auto* button = about.findChild<QPushButton*>(QStringLiteral("301"));
        ASSERT_NE(button, nullptr);
        {
            HangWatch watch(std::string("Log Export from a ") + c.name);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        LogClose();
        EXPECT_EQ(readFile(target), QByteArray("the user's earlier export\n")) << c.name;
        ASSERT_EQ(prompts.asked.size(), 1) << c.name;
        EXPECT_TRUE(prompts.asked[0].text.contains(log + QLatin1Char(' ') + QLatin1String(c.message)))
            << c.name << ": " << prompts.asked[0].text.toStdString();
    }
}

// What the path names, without following a link: its kind and size.
std::pair<unsigned, qint64> kindAndSize(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, -1};
    return {unsigned(st.st_mode & S_IFMT), qint64(st.st_size)};
}

// A workspace whose state file (open documents, bookmarks, breakpoints, watches) names no plain
// file: the workspace opens at once, the state file is refused with a message naming it and
// what it is, and neither the opening nor the save at closing moves or replaces it.
TEST_F(FileKindRoadsTest, AWorkspaceStateFileThatIsNoPlainFileIsToldAndLeftAsItIs)
{
    FileKinds kinds(QStringLiteral("ws.cwi"));
    if (!kinds.ok())
        GTEST_SKIP() << FileKinds::skipMessage();
    for (const FileKindRow& row : kinds.rows()) {
        // A workspace without its state file is no fault: it has nothing to restore.
        if (row.message.startsWith(QLatin1String("No such")))
            continue;
        const std::string name = row.name.toStdString();
        const QString folder = FileKinds::folderOf(row);
        const QString workspace = writeOneProjectWorkspace(folder, QStringLiteral("Demo"));
        ASSERT_FALSE(workspace.isEmpty()) << name;
        const auto before = kindAndSize(row.path);
        prompts.asked.clear();
        {
            HangWatch watch("opening a workspace whose state file is a " + name);
            ASSERT_TRUE(frame->openWorkspaceOrProject(workspace)) << name;
        }
        QStringList told;
        for (const auto& r : prompts.asked)
            told << r.text;
        EXPECT_EQ(told.size(), 1) << name << ": " << told.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(told.join(QLatin1Char('|')).contains(row.path + QLatin1Char(' ') + row.message))
            << name << ": " << told.join(QLatin1Char('|')).toStdString();
        {
            HangWatch watch("closing a workspace whose state file is a " + name);
            ASSERT_TRUE(frame->CloseWorkspace()) << name;
        }
        EXPECT_EQ(kindAndSize(row.path), before) << name;
        EXPECT_FALSE(QFileInfo::exists(row.path + QStringLiteral(".bak")) || QFileInfo(row.path + QStringLiteral(".bak")).isSymLink())
            << name << ": the state file was moved aside";
    }
}

} // namespace
