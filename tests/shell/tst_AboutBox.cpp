// The About box: its seven lines of system information, the copy and the log export.

#include "OffscreenProgramTest.h"

#include "shell/DlgAboutBox.h"
#include "shell/ShellIds.h"

#include "foundation/Log.h"
#include "foundation/LogCategory.h"
#include "support/SmallFileSystem.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

TEST(AboutBox, SystemInformationHasSevenLabelledLinesWithThePathAndProgramFolder)
{
    const QString text = DlgAboutBox::GetSystemInformationText(QStringLiteral("JDK17"), QStringLiteral("/opt/quendrail"));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7) << text.toStdString();
    EXPECT_FALSE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(lines[0], QStringLiteral("Build:\t\t\t3.0.1"));
    EXPECT_EQ(lines[1], QStringLiteral("OS:\t\t\t") + DlgAboutBox::GetOsDisplayName());
    EXPECT_EQ(lines[2], QStringLiteral("Default JDK Profile:\tJDK17"));
    EXPECT_EQ(lines[3], QStringLiteral("JAVA_HOME:\t\t") + qEnvironmentVariable("JAVA_HOME"));
    EXPECT_EQ(lines[4], QStringLiteral("Environment Path:\t") + qEnvironmentVariable("PATH"));
    EXPECT_EQ(lines[5], QStringLiteral("Installation Path:\t/opt/quendrail/"));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("System locale:\t\t")));
    EXPECT_FALSE(DlgAboutBox::GetOsDisplayName().isEmpty());
}

class AboutBoxTest : public OffscreenProgramTest
{
};

TEST_F(AboutBoxTest, TheCommandShowsTheBoxWhichCopiesItsTextAndExportsTheLog)
{
    QString shown;
    prompts.onDialog = [&](QDialog* dialog) {
        if (auto* about = qobject_cast<DlgAboutBox*>(dialog)) {
            shown = about->informationBox()->toPlainText();
            about->OnCopyToClipboard();
        }
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_APP_ABOUT));
    ASSERT_EQ(prompts.dialogs, QStringList{ QStringLiteral("DlgAboutBox") });
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Build:\t\t\t3.0.1\n")));
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("\r\nEnvironment Path:\t")));

    // The log is copied from where it lives; no name, nothing written; an unwritable place is reported.
    // The line goes through the log itself: the program's threads log too, and a second
    // handle's line would be overwritten by the log's own writes.
    LogOpenIn(work.path());
    LogLine(LogCategories::Unspecified, LogLevel::Info) << "a line of the log";
    DlgAboutBox about{ QString(), QString() };
    prompts.files = { work.filePath(QStringLiteral("exported")) };
    ASSERT_TRUE(about.OnLogExport());
    EXPECT_TRUE(readFile(work.filePath(QStringLiteral("exported.log"))).contains("a line of the log"));
    EXPECT_FALSE(about.OnLogExport());
    prompts.files = { work.filePath(QStringLiteral("no/such/folder/x.log")) };
    prompts.asked.clear();
    EXPECT_FALSE(about.OnLogExport());
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral("Error: Cannot create log file\n"))) << prompts.asked[0].text.toStdString();
    LogClose();
}

// Log Export when the log cannot be read (its file went away): the chosen file, on a full
// disk here, keeps its bytes, and the box says why nothing was exported.
TEST_F(AboutBoxTest, ALogThatCannotBeReadLeavesTheChosenFileAndSaysWhy)
{
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << SmallFileSystem::skipMessage();
    const QString target = disk.path() + QStringLiteral("/kept.log");
    writeFile(target, "the user's earlier export\n");
    ASSERT_TRUE(disk.fill());
    LogOpenIn(work.path());
    LogLine(LogCategories::Unspecified, LogLevel::Info) << "a line of the log";
    ASSERT_TRUE(QFile::remove(LogFilePath()));
    DlgAboutBox about{ QString(), QString() };
    prompts.files = { target };
    prompts.asked.clear();
    auto* button = about.findChild<QPushButton*>(QStringLiteral("301"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    LogClose();
    EXPECT_EQ(readFile(target), QByteArray("the user's earlier export\n"));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].text.contains(QStringLiteral("Cannot read the log file"))) << prompts.asked[0].text.toStdString();
    EXPECT_TRUE(prompts.asked[0].text.contains(target)) << prompts.asked[0].text.toStdString();
}
