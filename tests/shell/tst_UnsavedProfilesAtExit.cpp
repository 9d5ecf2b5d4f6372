// A profile or option changed in its dialog while its file cannot be written (a full disk):
// the failure is told once, the change stays in the program, and Exit asks whether to save
// it; with room again, Save writes it and the program ends.

#include "OffscreenApp.h"
#include "ShellTestSupport.h"

#include "options/DlgJDKProfile.h"
#include "options/DlgJDKProfiles.h"
#include "options/DlgOptions.h"
#include "options/DlgOptionsBase.h"
#include "options/DlgRemoteDebugProfile.h"
#include "options/DlgRemoteDebugProfiles.h"
#include "options/ProfileIds.h"
#include "project/CGlobalSetting.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/ShellIds.h"
#include "support/SmallFileSystem.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs one parameterised test over the rows of kChanges, each pairing a dialog change with the
// file and question it belongs to. The fixture starts the program with its project and settings
// file on a small disk. A row's change function installs a handler in prompts.onDialog and then
// routes a command, so the handler plays the user in the dialogs that open. The test fills the
// disk before the change and empties it before the second Exit, and clears prompts.asked between
// phases so that each check sees only its own boxes.
const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");
// The system's message for ENOSPC; noSpaceBoxes() recognises a failed write by finding these words
// in a box's text.
const QString kNoSpace = QStringLiteral("No space left on device");

// Declared ahead because the function types in UnsavedChange take the fixture by reference, before
// its definition.
class UnsavedAtExitTest;

// One change made in a dialog of the running program.
struct UnsavedChange {
    const char* name;
    std::function<void(UnsavedAtExitTest&)> change;
    const char* exitQuestion;                          // part of the question Exit asks
    // A function rather than a string, since the disk's path and the redirected settings path are
    // known only once SetUp has run.
    std::function<QString(UnsavedAtExitTest&)> file;  // the file that gets the change
    const char* written;                               // what that file holds after the save
};

class UnsavedAtExitTest : public ::testing::TestWithParam<int>
{
public:
    void SetUp() override
    {
        // A skip returns from SetUp here with frame still null, which TearDown takes as the sign
        // that no program was started.
        if (!disk.mounted())
            GTEST_SKIP() << SmallFileSystem::skipMessage();
        frame = startOffscreen(app, programDir.path());
        ASSERT_NE(frame, nullptr);
        frame->show();
        // The project and the settings live on the small disk.
        const QString workspace = writeOneProjectWorkspace(disk.path(), QStringLiteral("Demo"));
        ASSERT_FALSE(workspace.isEmpty());
        ASSERT_TRUE(frame->openWorkspaceOrProject(workspace));
        oldSettingsPath = CGlobalSetting::settingsFilePath();
        CGlobalSetting::setSettingsFilePath(disk.path() + QStringLiteral("/user/settings.xml"));
    }
    void TearDown() override
    {
        if (!frame)
            return;
        // Room is made before the program is shut down, as a test that stopped early may leave the
        // disk full.
        disk.empty();
        prompts.onDialog = nullptr;
        prompts.answers.clear();
        endOffscreen(app);
        // The settings path is static state shared by the whole process, so it must not go on
        // pointing at this test's disk.
        CGlobalSetting::setSettingsFilePath(oldSettingsPath);
    }

    // The boxes that told a write failed for want of room.
    QStringList noSpaceBoxes() const
    {
        QStringList texts;
        for (const PromptService::Request& r : prompts.asked)
            if (r.text.contains(kNoSpace))
                texts << r.text;
        return texts;
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const PromptService::Request& r : prompts.asked)
            texts << r.text;
        return texts;
    }
    // Finds a button by its object name, which is the command id in decimal: id 212 looks for
    // "212". A failed ASSERT leaves only this function, so the calling handler carries on.
    static void click(QWidget* dialog, int id)
    {
        auto* button = dialog->findChild<QPushButton*>(QString::number(id));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Members are destroyed in reverse order, so app goes before the program folder, prompts, home
    // and disk declared above it.
    SmallFileSystem disk;
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
    QString oldSettingsPath;
};

const UnsavedChange kChanges[] = {
    {"a remote debug profile added to the project",
     [](UnsavedAtExitTest& t) {
         // One handler serves both dialogs: clicking Add in the list brings up the profile dialog,
         // which is handled by the first branch before the list is closed.
         t.prompts.onDialog = [](QDialog* dialog) {
             if (auto* profile = qobject_cast<DlgRemoteDebugProfile*>(dialog)) {
                 profile->show();
                 auto* name = profile->findChild<QLineEdit*>(QStringLiteral("265"));
                 EXPECT_NE(name, nullptr);
                 // EXPECT does not stop the handler, and ASSERT cannot be used in a lambda that
                 // returns a value, so the null case is guarded by hand.
                 if (name)
                     QTest::keyClicks(name, QStringLiteral("Remote1"));
                 UnsavedAtExitTest::click(profile, PromptService::IDOK);
                 return profile->result();
             }
             if (auto* list = qobject_cast<DlgRemoteDebugProfiles*>(dialog)) {
                 list->show();
                 UnsavedAtExitTest::click(list, 212); // Add
                 UnsavedAtExitTest::click(list, PromptService::IDCANCEL); // Close
                 return list->result();
             }
             // The cast to int matches result(); a lambda with a deduced return type needs the
             // same type from every return.
             return int(QDialog::Rejected);
         };
         EXPECT_TRUE(t.frame->routeCommand(ProfileIds::CmdRemoteProfiles));
     },
     "Save Project Demo?", [](UnsavedAtExitTest& t) { return t.disk.path() + QStringLiteral("/Demo/Demo.cpj"); },
     "name=\"Remote1\""},
    {"a JDK profile added to the settings",
     [](UnsavedAtExitTest& t) {
         t.prompts.onDialog = [](QDialog* dialog) {
             if (auto* editor = dynamic_cast<DlgJDKProfile*>(dialog)) {
                 editor->setField(QStringLiteral("name"), QStringLiteral("Mine"));
                 editor->setField(QStringLiteral("home"), kJdkHome);
                 editor->accept();
                 return editor->result();
             }
             if (auto* list = qobject_cast<DlgJDKProfiles*>(dialog)) {
                 list->show();
                 UnsavedAtExitTest::click(list, ProfileIds::ListAdd);
                 UnsavedAtExitTest::click(list, PromptService::IDCANCEL); // Close
                 return list->result();
             }
             return int(QDialog::Rejected);
         };
         EXPECT_TRUE(t.frame->routeCommand(ProfileIds::CmdJdkProfiles));
     },
     "Save the settings now?", [](UnsavedAtExitTest&) { return CGlobalSetting::settingsFilePath(); }, "name=\"Mine\""},
    {"the options, OK in the Options dialog",
     [](UnsavedAtExitTest& t) {
         t.prompts.onDialog = [](QDialog* dialog) {
             auto* options = qobject_cast<DlgOptions*>(dialog);
             if (!options)
                 return int(QDialog::Rejected);
             options->show();
             DlgOptionsBase* page = options->pageAt(QStringLiteral("Debugger"));
             // The && keeps a missing page from being dereferenced and turns it into a failed
             // expectation.
             EXPECT_TRUE(page && page->SetItem(QStringLiteral("Port"), QStringLiteral("6123")));
             UnsavedAtExitTest::click(options, PromptService::IDOK);
             // OK leaves the dialog open when the write failed.
             EXPECT_TRUE(options->isVisible());
             // Cancel closes the dialog but must not take back the port: the test later expects
             // 6123 in the saved file.
             UnsavedAtExitTest::click(options, PromptService::IDCANCEL);
             return options->result();
         };
         EXPECT_TRUE(t.frame->routeCommand(ShellIds::ID_CONFIGURATION));
     },
     "Save the settings now?", [](UnsavedAtExitTest&) { return CGlobalSetting::settingsFilePath(); }, "port=\"6123\""},
};

} // namespace

TEST_P(UnsavedAtExitTest, AChangeThatFailedToSaveIsToldOnceAndAskedForAtExit)
{
    const UnsavedChange& c = kChanges[GetParam()];
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(disk.fill());
    prompts.asked.clear();
    c.change(*this);
    EXPECT_EQ(noSpaceBoxes().size(), 1) << boxTexts().join(u'\n').toStdString();
    // Shows that the change is not yet in the file, so finding it there at the end proves that the
    // save at Exit wrote it.
    EXPECT_FALSE(QString::fromUtf8(SmallFileSystem::bytesOf(c.file(*this))).contains(QLatin1String(c.written)));

    // Exit on the full disk asks; Cancel keeps the program and the change.
    prompts.asked.clear();
    prompts.onDialog = nullptr;
    prompts.answers = {PromptService::IDCANCEL};
    // Becomes null if the window is destroyed, so the check after Exit can stop the test before
    // frame is used.
    QPointer<CMainFrame> window(frame);
    frame->routeCommand(ShellIds::ID_APP_EXIT);
    QApplication::processEvents();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(boxTexts().join(u'\n').contains(QLatin1String(c.exitQuestion))) << boxTexts().join(u'\n').toStdString();

    // With room again, Save writes the change and the program ends; nothing else is saved.
    ASSERT_TRUE(disk.empty());
    prompts.asked.clear();
    // Yes is meant for the question about this change and No for up to three further ones. Were
    // another question asked first, it would take the Yes and the check of the file would fail.
    prompts.answers = {PromptService::IDYES, PromptService::IDNO, PromptService::IDNO, PromptService::IDNO};
    frame->routeCommand(ShellIds::ID_APP_EXIT);
    QApplication::processEvents();
    EXPECT_TRUE(boxTexts().join(u'\n').contains(QLatin1String(c.exitQuestion))) << boxTexts().join(u'\n').toStdString();
    EXPECT_FALSE(frame->isVisible()) << boxTexts().join(u'\n').toStdString();
    const QString written = QString::fromUtf8(SmallFileSystem::bytesOf(c.file(*this)));
    EXPECT_TRUE(written.contains(QLatin1String(c.written))) << written.toStdString();
}

// The end of Range is exclusive: three rows give the parameters 0, 1 and 2, and a row added to
// kChanges is run without a change here.
INSTANTIATE_TEST_SUITE_P(EveryOwner, UnsavedAtExitTest, ::testing::Range(0, int(std::size(kChanges))));
