// The profile dialogs in the real main window, offscreen, with the installed JDK 17.
#include "OffscreenProgramTest.h"

#include "foundation/JdkDetection.h"
#include "options/DlgJDKProfile.h"
#include "options/DlgJDKProfiles.h"
#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "projectui/DlgEditProject.h"
#include "projectui/DlgProjectCompiler.h"
#include "projectui/ProjectPropertiesHost.h"
#include "resources/ResourceIds.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputs.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameProfileDialogs.h"
#include "shell/kit/VemtoComboBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

class ProfileDialogsTest : public OffscreenProgramTest
{
protected:
    AdmCompilerList& jdks() { return CGlobalSetting::getInstance()->jdkProfiles(); }
    // Leaves one profile, on a home that is no JDK, as the default.
    void onlyAFakeProfile()
    {
        jdks().clear();
        auto fake = std::make_unique<AdmCompiler>();
        fake->setName(QStringLiteral("Fake"));
        fake->setHomePath(work.path() + QStringLiteral("/nojdk"));
        jdks().setDefaultProfile(jdks().append(std::move(fake)));
    }
    int profilesOn(const QString& home)
    {
        int n = 0;
        for (const auto& p : jdks().profiles())
            n += p->getHomePath() == home;
        return n;
    }
};

} // namespace

TEST_F(ProfileDialogsTest, AutoDetectAddsThePathJdkOnceAndCloseWritesTheList)
{
    onlyAFakeProfile();
    QStringList pathHomes;
    FindJdkOnPath(pathHomes, true);
    ASSERT_FALSE(pathHomes.isEmpty()) << "a JDK on PATH";
    QStringList shownRows;
    prompts.onDialog = [&](QDialog* dialog) {
        auto* list = qobject_cast<DlgJDKProfiles*>(dialog);
        if (!list)
            return int(QDialog::Rejected);
        list->runCommand(ProfileListDialog::AutoDetect);
        list->runCommand(ProfileListDialog::AutoDetect);
        for (int r = 0; r < list->rowCount(); ++r)
            shownRows << list->rowTexts(r).join(QLatin1Char('|'));
        list->runCommand(ProfileListDialog::Close);
        return list->result();
    };
    ASSERT_TRUE(frame->routeCommand(16029)); // "&JDK Profiles..."
    EXPECT_EQ(prompts.dialogs.size(), 1);
    EXPECT_EQ(profilesOn(pathHomes.first()), 1);
    ASSERT_FALSE(prompts.asked.isEmpty());
    EXPECT_EQ(prompts.asked.last().text, QStringLiteral("No more JDK profile found in the environment path."));
    EXPECT_EQ(prompts.asked.last().style & PromptService::MB_ICONMASK, PromptService::MB_ICONINFORMATION);
    EXPECT_TRUE(shownRows.contains(QStringLiteral("AutoDetectProfile0|") + pathHomes.first())) << shownRows.join(QLatin1Char('\n')).toStdString();

    // The detected profiles reached the settings file.
    const QString written = QString::fromUtf8(readFile(CGlobalSetting::settingsFilePath()));
    EXPECT_EQ(written.count(QStringLiteral("homepath=\"") + pathHomes.first() + QLatin1Char('"')), 1) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("name=\"Fake\"")));
}

TEST_F(ProfileDialogsTest, TheJdkPageOpensTheProfilesAndShowsTheNewProfile)
{
    const QString ws = writeOneProjectWorkspace(work.path(), QStringLiteral("App"));
    writeFile(work.path() + QStringLiteral("/App/src/Hello.java"), "public class Hello { public static void main(String[] a) {} }\n");
    ASSERT_FALSE(ws.isEmpty());
    ASSERT_TRUE(frame->openWorkspaceOrProject(ws));
    AdmProject* project = frame->activeProject();
    ASSERT_NE(project, nullptr);
    onlyAFakeProfile();
    project->setCompiler(jdks().defaultProfile());

    FrameProfileDialogs profiles(*frame);
    DlgEditProject properties(project, DialogIds::ProjectCompilerPage, &jdks(), ProjectPropertiesHost::none(), frame,
                              &profiles);
    DlgProjectCompiler* page = properties.compilerPage();
    auto* profilesButton = page->findChild<QPushButton*>(QString::number(ControlIds::ProjectJdkProfiles));
    ASSERT_NE(profilesButton, nullptr);
    ASSERT_TRUE(profilesButton->isEnabled());
    EXPECT_EQ(page->profileList()->count(), 1);

    // In the list: Add a profile on the installed JDK and delete the one in use.
    prompts.onDialog = [&](QDialog* dialog) {
        if (auto* editor = dynamic_cast<DlgJDKProfile*>(dialog)) {
            editor->setField(QStringLiteral("name"), QStringLiteral("Mine"));
            editor->setField(QStringLiteral("home"), kJdkHome);
            editor->accept();
            return editor->result();
        }
        auto* list = qobject_cast<DlgJDKProfiles*>(dialog);
        if (!list)
            return int(QDialog::Rejected);
        list->runCommand(ProfileListDialog::Add);
        list->selectRows({1});
        list->runCommand(ProfileListDialog::SetDefault);
        list->selectRows({0});
        list->runCommand(ProfileListDialog::Delete);
        list->runCommand(ProfileListDialog::Close);
        return list->result();
    };
    profilesButton->click();
    ASSERT_EQ(page->profileList()->count(), 1);
    EXPECT_EQ(page->profileList()->itemText(0), QStringLiteral("Mine"));
    AdmCompiler* mine = page->selectedProfile();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->getHomePath(), kJdkHome);
    EXPECT_TRUE(mine->entries().empty()) << "JDK 17 has no rt.jar: its classes come from jmods/";
    EXPECT_EQ(project->getCompiler(), nullptr) << "the deleted profile is forgotten by the project";
    EXPECT_EQ(jdks().currentProfile(), nullptr) << "and by the record of the profile in use";
    properties.reject();

    // The new profile compiles the project through its command.
    project->setCompiler(mine);
    ASSERT_TRUE(frame->routeCommand(16021)); // "&Build Project"
    PanOutputBuild* build = frame->outputsPane()->buildPane();
    ASSERT_TRUE(QTest::qWaitFor([&] { return build->edit()->toPlainText().contains(QStringLiteral("Build Process Completed")); }, 60000));
    const QString log = build->edit()->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("\"") + kJdkHome + QStringLiteral("/bin/javac\" -g"))) << log.toStdString();
    EXPECT_TRUE(QFileInfo::exists(work.path() + QStringLiteral("/App/output/classes/Hello.class"))) << log.toStdString();
}
