// The window's roads to a file, given a path that names no plain file: File > Open and the
// About box's Log Export refuse it at once with a message naming it, open no document and
// write nothing.

#include "OffscreenProgramTest.h"

#include "shell/DlgAboutBox.h"
#include "shell/ShellIds.h"

#include "foundation/Log.h"
#include "foundation/LogCategory.h"
#include "support/FileKinds.h"

#include <QPushButton>
#include <QTest>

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

} // namespace
