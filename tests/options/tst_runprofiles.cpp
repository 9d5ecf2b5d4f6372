// The run and remote-debug profile dialogs on a real project file in a scratch folder.
#include "options/DlgRemoteDebugProfile.h"
#include "options/DlgRemoteDebugProfiles.h"
#include "options/DlgRunProfile.h"
#include "options/DlgRunProfiles.h"

#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "project/AdmRunProfile.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PromptService.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Takes the place of the real message boxes for as long as it lives: the constructor registers it
// with PromptService and the destructor takes it out again. Questions are recorded in asked, and
// dialogs that would run modally go to onDialog, which rejects them unless a test sets its own
// function.
class AnsweringPrompts : public PromptService::Backend
{
public:
    AnsweringPrompts() { PromptService::setBackend(this); }
    ~AnsweringPrompts() override { PromptService::setBackend(nullptr); }
    QStringList asked;
    std::function<int(QDialog*)> onDialog = [](QDialog*) { return int(QDialog::Rejected); };
    int ask(QWidget*, const PromptService::Request& r) override
    {
        asked << r.text;
        // The answer is the first button offered, or IDOK when the request names none. A test that
        // deletes something relies on this to get its question confirmed.
        return r.buttons.isEmpty() ? PromptService::IDOK : r.buttons.first().result;
    }
    QStringList chooseFiles(QWidget*, const PromptService::FileRequest&) override { return {}; }
    int exec(QDialog* dialog) override { return onDialog(dialog); }
};

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test a saved project with one source folder and its default run profile. Members are
// destroyed in reverse order, so the prompts and the project go before the scratch folder that
// holds the files.
class RunProfilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path is set before getInstance is first called here, so the settings object works
        // with the scratch file.
        CGlobalSetting::setSettingsFilePath(dir.path() + QStringLiteral("/settings.xml"));
        auto jdk = std::make_unique<AdmCompiler>();
        jdk->setName(QStringLiteral("JDK"));
        jdk->setHomePath(QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64"));
        AdmCompilerList& jdks = CGlobalSetting::getInstance()->jdkProfiles();
        jdks.setDefaultProfile(jdks.append(std::move(jdk)));
        project = createProjectOfType(0);
        path = dir.path() + QStringLiteral("/App/App.cpj");
        // Creates App and App/src in one call; App must exist before createFile can write the
        // project file into it.
        QDir().mkpath(dir.path() + QStringLiteral("/App/src"));
        project->setName(QStringLiteral("App"));
        project->setPath(path);
        ASSERT_TRUE(project->createFile(path));
        project->addSourceFolder(dir.path() + QStringLiteral("/App/src"));
        // This profile takes index 0, so those added later with addProfile start at row 1.
        project->createDefaultRunProfile();
        ASSERT_TRUE(project->saveProjectFile(false));
    }
    void TearDown() override
    {
        // The settings object is dropped while the scratch path still holds, and only then is the
        // path reset, so nothing of this test reaches the next.
        CGlobalSetting::removeInstance();
        CGlobalSetting::setSettingsFilePath(QString());
    }
    // The project takes ownership of the profile. The pointer returned is only for looking at it
    // and ends with the profile, for instance when a dialog deletes it.
    AdmRunProfile* addProfile(const QString& name)
    {
        auto p = project->createRunProfile();
        p->setName(name);
        return project->appendRunProfile(std::move(p));
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<AdmProject> project;
    AnsweringPrompts prompts;
};

} // namespace

TEST_F(RunProfilesTest, TheBuiltInProfileIsBoldLockedAndDuplicatesIntoAnOrdinaryOne)
{
    DlgRunProfiles dialog(project.get());
    ASSERT_EQ(dialog.rowCount(), 1);
    EXPECT_TRUE(dialog.rowIsBold(0));
    dialog.selectRows({0});
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("215"))->isEnabled()) << "Delete is greyed for the built-in profile";
    // The command is sent directly, past the greyed button. It must still do nothing: no question
    // is asked and the profile stays.
    dialog.runCommand(ProfileListDialog::Delete);
    EXPECT_TRUE(prompts.asked.isEmpty());
    ASSERT_EQ(project->runProfiles().size(), 1u);
    dialog.runCommand(ProfileListDialog::Duplicate);
    ASSERT_EQ(project->runProfiles().size(), 2u);
    AdmRunProfile* copy = project->runProfiles()[1].get();
    EXPECT_EQ(copy->getName(), QStringLiteral("Run - Copy(1)"));
    EXPECT_FALSE(copy->isAutoCreated());
    EXPECT_TRUE(dialog.modified());
}

TEST_F(RunProfilesTest, CopyNamesCountPastNamesTakenInOtherCase)
{
    addProfile(QStringLiteral("A"));
    addProfile(QStringLiteral("A - Copy(1)"));
    addProfile(QStringLiteral("a - copy(2)"));
    DlgRunProfiles dialog(project.get());
    // Row 0 is the default profile, so row 1 is "A". Number 1 is taken exactly and number 2 only
    // when case is ignored, which leaves 3.
    dialog.selectRows({1});
    dialog.runCommand(ProfileListDialog::Duplicate);
    EXPECT_EQ(project->runProfiles().back()->getName(), QStringLiteral("A - Copy(3)"));
}

TEST_F(RunProfilesTest, DeletingTheProfileOfTheCurrentRunClearsItAndCloseWritesTheProject)
{
    AdmRunProfile* doomed = addProfile(QStringLiteral("Other"));
    project->setLastRunProfile(doomed);
    // Saved here so that the file already names "Other"; otherwise its absence at the end would
    // prove nothing.
    ASSERT_TRUE(project->saveProjectFile(false));
    const QByteArray before = bytesOf(path);
    ASSERT_TRUE(before.contains("Other"));
    {
        DlgRunProfiles untouched(project.get());
        untouched.runCommand(ProfileListDialog::Close);
    }
    EXPECT_EQ(bytesOf(path), before) << "closing without a change writes nothing";

    DlgRunProfiles dialog(project.get());
    dialog.selectRows({1});
    // The prompt is confirmed by its first button and the profile is destroyed, so doomed must not
    // be used from here on. The project's last run profile has to become null, or it would point
    // to the deleted one.
    dialog.runCommand(ProfileListDialog::Delete);
    ASSERT_EQ(prompts.asked, QStringList{QStringLiteral("Confirmation: Delete run profile?")});
    EXPECT_EQ(project->getLastRunProfile(), nullptr);
    ASSERT_EQ(project->runProfiles().size(), 1u);
    dialog.runCommand(ProfileListDialog::Close);
    EXPECT_FALSE(bytesOf(path).contains("Other"));
}

TEST_F(RunProfilesTest, TheDefaultMainClassIsStoredEmptyAndShownAgain)
{
    AdmRunProfile* p = addProfile(QStringLiteral("P"));
    p->setMainClass(QStringLiteral("demo.Main"));
    {
        DlgRunProfile dialog(project.get(), p);
        // "<default>" is only the text shown for no chosen class. Accepting stores an empty string
        // in place of "demo.Main".
        ASSERT_TRUE(dialog.setField(QStringLiteral("main"), QStringLiteral("<default>")));
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(p->getMainClass().isEmpty());
    DlgRunProfile again(project.get(), p);
    // The class is still empty, so the preview shows "<default>", but the stored command must hold
    // the placeholder REPLACE_TO_CLASSNAME: the display text would be no class name on a command
    // line.
    ASSERT_TRUE(again.setField(QStringLiteral("custom"), QStringLiteral("1")));
    EXPECT_TRUE(again.commandPreview().contains(QStringLiteral("<default>")));
    again.accept();
    EXPECT_TRUE(p->isCustomEdit());
    EXPECT_TRUE(p->getCustomCommand().contains(QStringLiteral("REPLACE_TO_CLASSNAME"))) << p->getCustomCommand().toStdString();
    EXPECT_FALSE(p->getCustomCommand().contains(QStringLiteral("<default>")));
}

TEST_F(RunProfilesTest, AnEmptyNameIsRefused)
{
    DlgRunProfile dialog(project.get(), nullptr);
    dialog.setField(QStringLiteral("name"), QString());
    // accept has to return without closing the dialog, which leaves result at something other than
    // Accepted.
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("Error: Please enter run profile name.")});
}

TEST(RemoteDebugProfile, StartupUrlComesFromTheServerAddress)
{
    // All trailing slashes are dropped before "/index.jsp" is added, so one slash or three give
    // the same address. A path such as /app is kept, and an empty address leaves just
    // "/index.jsp".
    const struct { const char* address; const char* url; } cases[] = {
        {"http://localhost:8080/", "http://localhost:8080/index.jsp"},
        {"http://localhost:8080///", "http://localhost:8080/index.jsp"},
        {"http://localhost:8080/app", "http://localhost:8080/app/index.jsp"},
        {"", "/index.jsp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DlgRemoteDebugProfile::startupUrlFor(QString::fromLatin1(c.address)), QString::fromLatin1(c.url)) << c.address;
}

TEST_F(RunProfilesTest, ARemotePortThatIsNoIntegerKeepsTheEditorOpenAndChangesNothing)
{
    // Plays the user while the Add command has the editor open: first an empty port, which must be
    // refused, then 5005. If the first accept went through, the function would return early, and
    // the missing question and the wrong port would fail the checks below.
    prompts.onDialog = [](QDialog* dialog) {
        auto* editor = dynamic_cast<DlgRemoteDebugProfile*>(dialog);
        editor->setField(QStringLiteral("name"), QStringLiteral("R"));
        editor->setField(QStringLiteral("port"), QString());
        editor->accept();
        if (editor->result() == QDialog::Accepted)
            return int(QDialog::Accepted);
        editor->setField(QStringLiteral("port"), QStringLiteral("5005"));
        editor->accept();
        return editor->result();
    };
    DlgRemoteDebugProfiles dialog(project.get());
    dialog.runCommand(ProfileListDialog::Add);
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("Please enter an integer.")});
    // The refused attempt must not leave a profile behind, so exactly one exists after the second.
    ASSERT_EQ(project->remoteDebugProfiles().size(), 1u);
    EXPECT_EQ(project->remoteDebugProfiles()[0]->port, 5005);
    // The host was never typed, so this is the value the editor fills in by itself.
    EXPECT_EQ(project->remoteDebugProfiles()[0]->host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(dialog.rowTexts(0), (QStringList{QStringLiteral("R"), QStringLiteral("127.0.0.1"), QStringLiteral("5005")}));
    EXPECT_TRUE(bytesOf(path).contains("5005")) << "the project file is written at once";
}
