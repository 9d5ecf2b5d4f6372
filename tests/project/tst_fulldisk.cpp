// Saves on a full file system: a small tmpfs is mounted (the test is skipped where it cannot
// be), filled, and every family file and the settings must refuse to save with the system's
// reason while the old file stays whole.
#include "ProjectTestSupport.h"

#include "foundation/FileUtils.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"

#include "support/SmallFileSystem.h"

namespace {

// This is the C library's English text for ENOSPC. The first test compares it for equality and the
// second looks for it inside longer messages, so both depend on the system's reason being passed
// on unchanged.
const QString NoSpace = QStringLiteral("No space left on device");

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, so small and ws stay empty and the test body does
        // not run. TearDown still runs after a skip and must work without a mounted disk.
        if (!disk.mounted())
            GTEST_SKIP() << SmallFileSystem::skipMessage();
        small = disk.path();
        ws = copyInto(QStringLiteral("ws"));
    }
    void TearDown() override
    {
        // The instance and the settings path are static and outlive the fixture. Both are reset so
        // that the next test does not go on using a path on a disk that belongs to this one.
        CGlobalSetting::removeInstance();
        CGlobalSetting::setSettingsFilePath(QString());
    }

    QString copyInto(const QString& relative)
    {
        QDir().mkpath(small);
        return copyTestTree(QStringLiteral(QUENDRAIL_TEST_DATA) + QLatin1Char('/') + relative, small + QLatin1Char('/') + relative);
    }

    // A failed ASSERT leaves only the function it stands in, and that function must return void;
    // this is why the check sits in a helper without a result.
    void fill() { ASSERT_TRUE(disk.fill()); }
    static QByteArray bytesOf(const QString& path) { return SmallFileSystem::bytesOf(path); }

    SmallFileSystem disk;
    QString small;
    QString ws;
    RecordingRoles host;
};

} // namespace

TEST_F(FullDiskTest, AtomicWriteReportsTheSystemsReasonAndKeepsTheOldFile)
{
    const QString path = small + QStringLiteral("/plain.txt");
    ASSERT_TRUE(writeFileAtomically(path, "old contents"));
    fill();
    QString error;
    // The new contents are 64 KiB against the 12 bytes already stored. Writing straight over the
    // old file would have cut it before the failure showed, which the byte comparison below would
    // catch.
    EXPECT_FALSE(writeFileAtomically(path, QByteArray(64 * 1024, 'n'), &error));
    EXPECT_EQ(error, NoSpace);
    EXPECT_EQ(bytesOf(path), QByteArray("old contents"));
    // A write small enough for the device's buffer fails at its flush: still refused.
    error.clear();
    EXPECT_FALSE(writeFileAtomically(path, "new", &error));
    EXPECT_EQ(error, NoSpace);
    EXPECT_EQ(bytesOf(path), QByteArray("old contents"));
    // The exact listing shows that neither refused write left a temporary file behind. The filler
    // is the file that took up the space.
    EXPECT_EQ(QDir(small).entryList(QDir::Files), (QStringList{QStringLiteral("filler"), QStringLiteral("plain.txt")}));
}

TEST_F(FullDiskTest, ProjectWorkspaceStateAndSettingsRefuseToSave)
{
    CGlobalSetting::removeInstance();
    const QString settingsPath = small + QStringLiteral("/user/settings.xml");
    QDir().mkpath(small + QStringLiteral("/user"));
    CGlobalSetting::setSettingsFilePath(settingsPath);
    ASSERT_TRUE(CGlobalSetting::getInstance()->loadSettings());
    // One save made while there is still room gives the settings a real file, so the later
    // comparison is between contents and not between two missing files.
    CGlobalSetting::getInstance()->saveStartupPage();
    const QByteArray settingsBefore = bytesOf(settingsPath);
    ASSERT_FALSE(settingsBefore.isEmpty());

    AdmWorkspace w(host.roles());
    w.setWorkspacePath(ws + QStringLiteral("/Main.cws"));
    ASSERT_TRUE(w.loadWorkspaceFile());
    ASSERT_FALSE(w.projects().empty());
    AdmProject* project = w.projects().front().get();
    const QString projectPath = project->getPath();
    const QString workspacePath = w.getPath();
    const QString statePath = w.getStatePath();
    const QByteArray projectBefore = bytesOf(projectPath);
    const QByteArray workspaceBefore = bytesOf(workspacePath);
    const QByteArray stateBefore = bytesOf(statePath);
    ASSERT_FALSE(projectBefore.isEmpty());
    ASSERT_FALSE(workspaceBefore.isEmpty());

    fill();
    // Messages from loading are dropped, so the count at the end covers the refused saves alone.
    host.messages.clear();
    project->setModified(true);
    EXPECT_FALSE(project->saveProjectFile(false));
    w.setModified(true);
    EXPECT_FALSE(w.saveWorkspaceFile(false));
    EXPECT_FALSE(w.saveWorkspaceState());
    EXPECT_TRUE(w.lastError().contains(NoSpace)) << w.lastError().toStdString();
    CGlobalSetting::getInstance()->port = 6123;
    TiXmlElement general("general");
    EXPECT_FALSE(CGlobalSetting::getInstance()->saveSettings(general));

    EXPECT_EQ(bytesOf(projectPath), projectBefore);
    EXPECT_EQ(bytesOf(workspacePath), workspaceBefore);
    EXPECT_EQ(bytesOf(statePath), stateBefore);
    EXPECT_EQ(bytesOf(settingsPath), settingsBefore);
    // Four saves are refused, but two messages are expected. The state save is checked through
    // lastError() and the settings save through its result.
    ASSERT_EQ(host.messages.size(), 2) << host.messages.join(QLatin1Char('|')).toStdString();
    for (const QString& message : host.messages)
        EXPECT_TRUE(message.contains(NoSpace)) << message.toStdString();
}
