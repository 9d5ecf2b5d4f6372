// The profile dialogs in the real main window, offscreen, with the installed JDK 17.
#include "OffscreenProgramTest.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "foundation/JdkDetection.h"
#include "options/DlgJDKProfile.h"
#include "options/DlgJDKProfiles.h"
#include "options/DlgRunProfiles.h"
#include "options/ProfileIds.h"
#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "project/AdmRunProfile.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "projectui/DlgClassGeneral.h"
#include "projectui/DlgEditProject.h"
#include "projectui/DlgNewClass.h"
#include "projectui/DlgProjectCompiler.h"
#include "projectui/ProjectPropertiesHost.h"
#include "resources/ResourceIds.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputs.h"
#include "rundebug/ui/PanRun.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/DlgBGParsingProgress.h"
#include "shell/FrameProfileDialogs.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/VemtoComboBox.h"
#include "shell/kit/VemtoListCtrl.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <map>

namespace {

const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

// Works on the JDK profile list of the settings singleton, so what a test puts there is what the
// dialogs show and what a project can take as its compiler. prompts, frame and work come from the
// base fixture.
class ProfileDialogsTest : public OffscreenProgramTest
{
protected:
    AdmCompilerList& jdks() { return CGlobalSetting::getInstance()->jdkProfiles(); }
    // Leaves one profile, on a home that is no JDK, as the default.
    void onlyAFakeProfile()
    {
        // Cleared first, so that "Fake" is row 0 of the list and a profile added later is row 1.
        jdks().clear();
        auto fake = std::make_unique<AdmCompiler>();
        fake->setName(QStringLiteral("Fake"));
        fake->setHomePath(work.path() + QStringLiteral("/nojdk"));
        jdks().setDefaultProfile(jdks().append(std::move(fake)));
    }
    // Adds up the comparisons as 0 or 1. Homes are compared as plain strings, so the same folder
    // spelled in another way is not counted.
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
    // The hook is handed a dialog in place of a user, and its return value is the dialog's result.
    // A dialog of another type is rejected, so the test does not wait for input on it.
    prompts.onDialog = [&](QDialog* dialog) {
        auto* list = qobject_cast<DlgJDKProfiles*>(dialog);
        if (!list)
            return int(QDialog::Rejected);
        // The second run finds the homes already in the list: it has to add no row and to say so,
        // which is the last prompt checked below.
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
    // Only the icon bits of the style are compared, so the buttons of the message do not matter.
    EXPECT_EQ(prompts.asked.last().style & PromptService::MB_ICONMASK, PromptService::MB_ICONINFORMATION);
    EXPECT_TRUE(shownRows.contains(QStringLiteral("AutoDetectProfile0|") + pathHomes.first())) << shownRows.join(QLatin1Char('\n')).toStdString();

    // The detected profiles reached the settings file.
    const QString written = QString::fromUtf8(readFile(CGlobalSetting::settingsFilePath()));
    // The quotes on both sides make this a whole attribute value: a longer path that starts with
    // the same folder is not counted.
    EXPECT_EQ(written.count(QStringLiteral("homepath=\"") + pathHomes.first() + QLatin1Char('"')), 1) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("name=\"Fake\"")));
}

// Two dialogs share one profile list here: the properties page must follow what the profiles
// dialog does to it, and the project must let go of a profile that is deleted while in use. The
// build at the end shows that the added profile is usable.
TEST_F(ProfileDialogsTest, TheJdkPageOpensTheProfilesAndShowsTheNewProfile)
{
    const QString ws = writeOneProjectWorkspace(work.path(), QStringLiteral("App"));
    writeFile(work.path() + QStringLiteral("/App/src/Hello.java"), "public class Hello { public static void main(String[] a) {} }\n");
    ASSERT_FALSE(ws.isEmpty());
    ASSERT_TRUE(frame->openWorkspaceOrProject(ws));
    AdmProject* project = frame->activeProject();
    ASSERT_NE(project, nullptr);
    onlyAFakeProfile();
    // The project starts on "Fake", so deleting that row later hits a profile in use.
    project->setCompiler(jdks().defaultProfile());

    // Declared before the dialog that gets its address, so it is destroyed after it.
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
        // The hook is entered twice, the second time from inside the first: running Add on the
        // list opens the editor, which arrives here and is accepted before Add returns.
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
        // Row 0 is "Fake" and row 1 the added "Mine". The default moves to "Mine" first, so the
        // row deleted afterwards is no longer the default.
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
    // The build goes on after the command has returned; qWaitFor keeps the event loop running, for
    // up to 60 seconds, until the closing line appears in the pane.
    ASSERT_TRUE(QTest::qWaitFor([&] { return build->edit()->toPlainText().contains(QStringLiteral("Build Process Completed")); }, 60000));
    const QString log = build->edit()->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("\"") + kJdkHome + QStringLiteral("/bin/javac\" -g"))) << log.toStdString();
    EXPECT_TRUE(QFileInfo::exists(work.path() + QStringLiteral("/App/output/classes/Hello.class"))) << log.toStdString();
}

namespace {

// The wizard's template class in the default package beside a package "shop" of its own
// main class and a plain class, as a user lays out a new application.
const std::map<QString, QByteArray> ShopSources = {
    { QStringLiteral("Main.java"), "public class Main {\n    public static void main(String[] args) {\n    }\n}\n" },
    { QStringLiteral("shop/Main.java"), "package shop;\n\npublic class Main {\n    public static void main(String[] args) {\n    }\n}\n" },
    { QStringLiteral("shop/Product.java"), "package shop;\n\npublic class Product {\n}\n" },
};

// One case of the main-class list test. It is an aggregate filled by position, so a case gives its
// leading fields and the rest keep their defaults: { "alone" } has no other project and waits for
// the boot. Adding or moving a field shifts the meaning of the cases below.
struct WorkspaceLayout {
    // Also the suffix of the test's name, where GoogleTest accepts letters, digits and underscores
    // only.
    const char* name;
    // The other project of the workspace and its sources; none when empty.
    QString other;
    std::map<QString, QByteArray> otherSources;
    bool otherFirst = false;
    // When false, the workspace is opened without waiting, so the symbols database may still be
    // starting at that moment.
    bool waitForBoot = true;
    // Sources of "Shop" open in editors before the workspace opens, and after it.
    QStringList openBefore;
    QStringList openAfter;
    // The classes of package "shop" made with New Class once the workspace is open, instead
    // of being there before it opens.
    bool shopByNewClass = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failing case is printed as raw bytes.
void PrintTo(const WorkspaceLayout& layout, std::ostream* os)
{
    *os << layout.name;
}

// Serves TEST_P and TEST_F alike: the parameterised test passes GetParam() to openWorkspace, while
// the others pass a layout of their own and must not call GetParam().
class MainClassListTest : public OffscreenProgramTest, public ::testing::WithParamInterface<WorkspaceLayout>
{
protected:
    // A workspace of the project "Shop" (and the other project, when there is one), written
    // and opened in the program; "Shop" is the active project.
    bool openWorkspace(const WorkspaceLayout& layout)
    {
        auto jdk = std::make_unique<AdmCompiler>();
        jdk->setName(QStringLiteral("JDK17"));
        jdk->setHomePath(kJdkHome);
        auto& jdks = CGlobalSetting::getInstance()->jdkProfiles();
        jdks.setDefaultProfile(jdks.append(std::move(jdk)));
        // Used just to write the files; the program reads them back through openWorkspaceOrProject
        // and works on objects of its own.
        AdmWorkspace ws;
        ws.setName(QStringLiteral("ws"));
        ws.setWorkspacePath(work.path() + QStringLiteral("/ws.cws"));
        // Writes the sources, then the project file, and hands the project to ws. A false from
        // here ends openWorkspace, so a test stops at its first assertion instead of comparing the
        // lists of a half-made workspace.
        auto add = [&](const QString& name, const std::map<QString, QByteArray>& sources) {
            const QString folder = work.path() + QLatin1Char('/') + name;
            for (const auto& [file, text] : sources)
                writeFile(folder + QStringLiteral("/src/") + file, text);
            auto project = createProjectOfType(0);
            project->setName(name);
            project->setPath(folder + QLatin1Char('/') + name + QStringLiteral(".cpj"));
            if (!project->createFile(project->getPath()))
                return false;
            project->addSourceFolder(folder + QStringLiteral("/src"));
            project->setOutputRoot(folder + QStringLiteral("/output"));
            project->createDefaultRunProfile();
            project->setCompiler(jdks.defaultProfile());
            if (!project->saveProjectFile(false))
                return false;
            ws.addProject(std::move(project), true);
            return true;
        };
        // The other project goes in either before or after "Shop", not both, because the list must
        // not depend on the order of the projects.
        if (!layout.other.isEmpty() && layout.otherFirst && !add(layout.other, layout.otherSources))
            return false;
        std::map<QString, QByteArray> sources = ShopSources;
        // Drops both files of the package, leaving just Main.java of the default package; newClass
        // makes them again at the end.
        if (layout.shopByNewClass)
            std::erase_if(sources, [](const auto& entry) { return entry.first.startsWith(QStringLiteral("shop/")); });
        if (!add(QStringLiteral("Shop"), sources))
            return false;
        if (!layout.other.isEmpty() && !layout.otherFirst && !add(layout.other, layout.otherSources))
            return false;
        if (!ws.saveWorkspaceFile(false))
            return false;
        if (layout.waitForBoot && !getGlobalSymbolsDatabase().waitForBootstrap(120000))
            return false;
        const QString shopSources = work.path() + QStringLiteral("/Shop/src/");
        for (const QString& file : layout.openBefore)
            if (!app.OpenDocumentFile(shopSources + file))
                return false;
        if (!frame->openWorkspaceOrProject(work.path() + QStringLiteral("/ws.cws")))
            return false;
        for (const QString& file : layout.openAfter)
            if (!app.OpenDocumentFile(shopSources + file))
                return false;
        AdmWorkspace* opened = frame->workspace();
        if (!opened)
            return false;
        // Set by name, since with otherFirst the first project is the other one.
        for (const auto& p : opened->projects())
            if (p->getName() == QStringLiteral("Shop"))
                opened->setActiveProject(p.get());
        if (!frame->activeProject() || frame->activeProject()->getName() != QStringLiteral("Shop"))
            return false;
        // Without shopByNewClass the result is true at once. Otherwise Main is made with a main
        // method and Product without, the same two classes as in ShopSources.
        return !layout.shopByNewClass || (newClass(QStringLiteral("Main"), true) && newClass(QStringLiteral("Product"), false));
    }

    // Runs New Class in package "shop" as the user does, the class templates installed beside
    // the program.
    bool newClass(const QString& name, bool withMain)
    {
        for (const char* file : { "class.cft", "interface.cft" })
            writeFile(programDir.filePath(QStringLiteral("jTemplates/") + QLatin1String(file)),
                      readFile(QStringLiteral(QUENDRAIL_SOURCE_DIR "/jTemplates/") + QLatin1String(file)));
        bool written = false;
        prompts.onDialog = [&](QDialog* dialog) {
            auto* wizard = qobject_cast<DlgNewClass*>(dialog);
            if (!wizard)
                return int(QDialog::Rejected);
            DlgClassGeneral* general = wizard->generalPage();
            general->findChild<VemtoComboBox*>(QString::number(ControlIds::ClassPackage))->setEditText(QStringLiteral("shop"));
            general->findChild<QLineEdit*>(QString::number(ControlIds::ClassName))->setText(name);
            general->findChild<QCheckBox*>(QString::number(ControlIds::ClassCreateMain))->setChecked(withMain);
            // A click on OK takes the wizard's own way of writing the class; an empty path
            // afterwards means that no file came out of it.
            wizard->button(PromptService::IDOK)->click();
            written = !wizard->writtenPath().isEmpty();
            return wizard->result();
        };
        frame->routeCommand(ShellIds::ID_NEW_CLASS);
        // The hook refers to locals of this method, so it must not outlive the call.
        prompts.onDialog = nullptr;
        return written;
    }

    // The items of the main-class list of a profile added in the Run Profiles dialog.
    QStringList mainClassChoices()
    {
        // Filled from inside the nested dialogs: the command opens the list, Add opens the profile
        // editor, and the hook reads the editor's combo box. When a dialog is missing the result
        // is empty, which does not match the expected list.
        QStringList items;
        prompts.onDialog = [&](QDialog* dialog) {
            // The progress dialog is run for real, where the others are merely answered, so the
            // parsing it stands for can go on before the list is filled.
            if (qobject_cast<DlgBGParsingProgress*>(dialog))
                return dialog->exec();
            if (auto* list = qobject_cast<DlgRunProfiles*>(dialog)) {
                list->runCommand(ProfileListDialog::Add);
                return int(QDialog::Rejected);
            }
            if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("226")))
                for (int i = 0; i < combo->count(); ++i)
                    items << combo->itemText(i);
            return int(QDialog::Rejected);
        };
        frame->routeCommand(ProfileIds::CmdRunProfiles);
        prompts.onDialog = nullptr;
        return items;
    }
};

} // namespace

TEST_P(MainClassListTest, TheListHoldsEveryMainClassOfTheProjectsOwnPackages)
{
    ASSERT_TRUE(openWorkspace(GetParam()));
    // Whole lists are compared, so order and doubles count too: the "Store" project with a
    // shop.Main of its own must not give a second "shop.Main", and Product, having no main method,
    // must not appear.
    const QStringList expected = { QStringLiteral("<default>"), QStringLiteral("Main"), QStringLiteral("shop.Main") };
    EXPECT_EQ(mainClassChoices(), expected);
}

// The cases vary what may hide a class of package "shop" from the list: a second project with the
// same package, its place in the workspace, an open editor, classes made moments ago, and a
// database still booting. In "afterAnotherProjectOfTheSamePackage" Store is added first with Cart
// alone, yet the list must show shop.Main of "Shop".
INSTANTIATE_TEST_SUITE_P(
    Workspaces, MainClassListTest,
    ::testing::Values(
        WorkspaceLayout{ "alone" },
        WorkspaceLayout{ "openedBeforeTheModelBoots", {}, {}, false, false },
        WorkspaceLayout{ "withAnotherProjectOfTheSamePackage",
                         QStringLiteral("Store"),
                         { { QStringLiteral("shop/Cart.java"), "package shop;\n\npublic class Cart {\n}\n" } } },
        WorkspaceLayout{ "afterAnotherProjectOfTheSamePackage",
                         QStringLiteral("Store"),
                         { { QStringLiteral("shop/Cart.java"), "package shop;\n\npublic class Cart {\n}\n" } },
                         true },
        WorkspaceLayout{ "afterAnotherProjectWithItsOwnMain",
                         QStringLiteral("Store"),
                         { { QStringLiteral("shop/Main.java"),
                             "package shop;\n\npublic class Main {\n    public static void main(String[] args) {\n    }\n}\n" } },
                         true },
        WorkspaceLayout{ "withTheClassOpenBeforeTheWorkspace", {}, {}, false, true, { QStringLiteral("shop/Main.java") } },
        WorkspaceLayout{ "withTheClassOpenAfterTheWorkspace", {}, {}, false, true, {}, { QStringLiteral("shop/Main.java") } },
        WorkspaceLayout{ "withTheClassOpenBeforeTheModelBoots", {}, {}, false, false, { QStringLiteral("shop/Main.java") } },
        WorkspaceLayout{ "madeByNewClassJustBefore", {}, {}, false, true, {}, {}, true },
        WorkspaceLayout{ "madeByNewClassBeforeTheModelBoots", {}, {}, false, false, {}, {}, true }),
    [](const ::testing::TestParamInfo<WorkspaceLayout>& info) { return std::string(info.param.name); });

// The class the user means is chosen from the list, and the profile made the default from
// the list's context menu, where the user finds it: the project's Run then starts it.
TEST_F(MainClassListTest, AChosenClassMadeTheDefaultFromTheContextMenuIsWhatRunStarts)
{
    ASSERT_TRUE(openWorkspace(WorkspaceLayout{ "alone" }));
    AdmProject* project = frame->activeProject();
    QStringList menuTexts;
    prompts.onDialog = [&](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("226"))) {
            combo->setCurrentIndex(combo->findText(QStringLiteral("shop.Main")));
            dialog->findChild<QLineEdit*>(QStringLiteral("1154"))->setText(QStringLiteral("Shop"));
            dialog->accept();
            return dialog->result();
        }
        auto* list = qobject_cast<DlgRunProfiles*>(dialog);
        if (!list)
            return int(QDialog::Rejected);
        // Shown, so that the rows are laid out and visualItemRect gives a place that can be
        // clicked.
        list->show();
        list->runCommand(ProfileListDialog::Add);
        // Row 0 is the default profile made by openWorkspace, row 1 the one accepted in the editor
        // a moment ago.
        EXPECT_EQ(list->rowCount(), 2);
        QTreeWidget* rows = list->list();
        const QRect row = rows->visualItemRect(rows->topLevelItem(1));
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the tree widget.
        QTest::mouseClick(rows->viewport(), Qt::RightButton, Qt::NoModifier, row.center());
        QMenu* menu = list->contextMenu();
        if (!menu)
            return int(QDialog::Rejected);
        for (QAction* action : menu->actions()) {
            menuTexts << action->text();
            // A disabled entry is not triggered: the bold check below then fails instead of the
            // test passing without a usable menu.
            if (action->text() == QStringLiteral("Set As Default") && action->isEnabled())
                action->trigger();
        }
        menu->close();
        EXPECT_TRUE(list->rowIsBold(1));
        EXPECT_FALSE(list->rowIsBold(0));
        list->runCommand(ProfileListDialog::Close);
        return list->result();
    };
    frame->routeCommand(ProfileIds::CmdRunProfiles);
    prompts.onDialog = nullptr;
    EXPECT_TRUE(menuTexts.contains(QStringLiteral("Set As Default"))) << menuTexts.join(u',').toStdString();
    AdmRunProfile* chosen = project->getDefaultRunProfile();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->getName(), QStringLiteral("Shop"));
    bool debug = false;
    // The leading space makes sure the last argument is the whole class name.
    EXPECT_TRUE(chosen->getCommandLine(debug, false).endsWith(QStringLiteral(" shop.Main"))) << chosen->getCommandLine(debug, false).toStdString();
    EXPECT_TRUE(readFile(project->getPath()).contains("mainclass=\"shop.Main\""));
}

// A main method of a nested class is offered by the class's binary name, the name the
// launcher takes: the profile made with it runs that class.
TEST_F(MainClassListTest, ANestedMainClassIsListedAndRunByItsBinaryName)
{
    // Written before openWorkspace, which adds its own files to the same folder and leaves this
    // one in place.
    writeFile(work.path() + QStringLiteral("/Shop/src/shop/Outer.java"),
              "package shop;\n\npublic class Outer {\n    public static class Inner {\n"
              "        public static void main(String[] args) {\n            System.out.println(\"inner ran\");\n        }\n    }\n}\n");
    ASSERT_TRUE(openWorkspace(WorkspaceLayout{ "alone" }));
    AdmProject* project = frame->activeProject();
    QStringList items;
    prompts.onDialog = [&](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("226"))) {
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            // In Java source the class is shop.Outer.Inner; the $ form follows the name of its
            // class file, Outer$Inner.class.
            combo->setCurrentIndex(combo->findText(QStringLiteral("shop.Outer$Inner")));
            dialog->findChild<QLineEdit*>(QStringLiteral("1154"))->setText(QStringLiteral("Inner"));
            dialog->accept();
            return dialog->result();
        }
        auto* list = qobject_cast<DlgRunProfiles*>(dialog);
        if (!list)
            return int(QDialog::Rejected);
        list->runCommand(ProfileListDialog::Add);
        // Closed, not rejected as in mainClassChoices: here the added profile has to stay in the
        // project.
        list->runCommand(ProfileListDialog::Close);
        return list->result();
    };
    frame->routeCommand(ProfileIds::CmdRunProfiles);
    prompts.onDialog = nullptr;
    const QStringList expected = { QStringLiteral("<default>"), QStringLiteral("Main"), QStringLiteral("shop.Main"),
                                   QStringLiteral("shop.Outer$Inner") };
    EXPECT_EQ(items, expected);
    AdmRunProfile* inner = nullptr;
    for (const auto& p : project->runProfiles())
        if (p->getName() == QStringLiteral("Inner"))
            inner = p.get();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getMainClass(), QStringLiteral("shop.Outer$Inner"));

    // Run: the classes are built first (the question's first button), then the class runs.
    project->setDefaultRunProfile(inner);
    // Queued before the command, because the question comes up while routeCommand is running.
    prompts.answers = { PromptService::IDYES };
    ASSERT_TRUE(frame->routeCommand(16092));
    PanOutputs* outputs = frame->outputsPane();
    // Covers a build and a run, hence the limit of 120 seconds; on a timeout both panes are
    // printed, as either step may be the one that stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputs->runPane()->edit()->toPlainText().contains(QStringLiteral("Run Process Completed")); }, 120000))
        << outputs->runPane()->edit()->toPlainText().toStdString() << outputs->buildPane()->edit()->toPlainText().toStdString();
    const QString run = outputs->runPane()->edit()->toPlainText();
    // The main methods of ShopSources print nothing, so this text can come from Outer$Inner only.
    EXPECT_TRUE(run.contains(QStringLiteral("inner ran"))) << run.toStdString();
}
