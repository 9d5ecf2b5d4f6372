// The project properties dialog writes its pages back into a real project and its file.

#include "projectui/DlgEditProject.h"
#include "projectui/DlgProjectClasspath.h"
#include "projectui/DlgProjectCompiler.h"
#include "projectui/DlgProjectGeneral.h"
#include "projectui/DlgProjectJavaDoc.h"
#include "projectui/DlgProjectSource.h"
#include "projectui/ProjectPropertiesHost.h"

#include "foundation/RestartableWorker.h"
#include "project/AdmCompiler.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/VemtoComboBox.h"
#include "shell/kit/VemtoQJavaListBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "AnsweringPrompts.h"
#include "ProjectUiFixture.h"

namespace {

// Notes what the dialog reports to its owner. The entries in removed are bare addresses of nodes
// that may be deleted by the time a test looks, so compare them but don't follow them.
class RecordingHost : public ProjectPropertiesHost
{
public:
    void removeNodeItem(AdmBase* node) override { removed.push_back(node); }
    void projectChanged(AdmProject&) override { ++rebuilds; }
    std::vector<AdmBase*> removed;
    int rebuilds = 0;
};

class RecordingCodeModel : public CodeModelFactory
{
public:
    // The second argument is ignored; the tests care about which compiler was switched to and how
    // often.
    void switchCodeModelJdk(AdmCompiler* jdk, bool) override { switched.push_back(jdk); }
    std::vector<AdmCompiler*> switched;
};

QStringList listTexts(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Gives full paths in project order. The Source page shows the same folders as ./src and ./test,
// so its texts can't be compared with these directly.
QStringList sourcePaths(const AdmProject& project)
{
    QStringList paths;
    for (const auto& s : project.sourceFolders())
        paths << s->getPath();
    return paths;
}

QStringList classPathTexts(const AdmProject& project)
{
    QStringList paths;
    for (AdmLibraryContainer* c : project.containers().items())
        paths << c->getPath();
    return paths;
}

// Widgets carry their control id, written in decimal, as object name. findChild searches all
// levels below parent and returns null when nothing matches, so pass a page to look there alone
// and the dialog for its own buttons.
QPushButton* buttonOf(QWidget* parent, int id)
{
    return parent->findChild<QPushButton*>(QString::number(id));
}

class EditProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The code model goes into roles before the workspace is built from it, so a compiler
        // switch ends up in the recorder.
        roles.codeModel = &codeModel;
        ws = std::make_unique<AdmWorkspace>(roles);
        ws->setWorkspacePath(fixture.workspacePath());
        ASSERT_TRUE(ws->loadWorkspaceFile());
        app = ws->findProject("App");
        ASSERT_NE(app, nullptr);
    }

    // Members are destroyed in reverse order, so the order here counts: the workspace goes before
    // the roles, the code model and the fixture it was built on.
    ProjectFixture fixture;
    RecordingCodeModel codeModel;
    ProjectRoles roles;
    std::unique_ptr<AdmWorkspace> ws;
    AdmProject* app = nullptr;
    RecordingHost host;
    AnsweringPrompts prompts;
};

TEST_F(EditProjectTest, pagesShowTheProject)
{
    // The second argument picks the page shown first; the third is the list of compiler profiles,
    // left out in tests that don't touch the JDK page.
    DlgEditProject dialog(app, DialogIds::ProjectSourcePage, nullptr, host);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Project Properties"));
    QStringList captions;
    for (int i = 0; i < dialog.tree()->topLevelItemCount(); ++i)
        captions << dialog.tree()->topLevelItem(i)->text(0);
    EXPECT_EQ(captions, (QStringList{"General", "Source", "Libraries", "JDK", "Javadoc"}));
    EXPECT_EQ(dialog.tree()->currentItem()->text(0), QStringLiteral("Source"));
    EXPECT_EQ(dialog.generalPage()->getName(), QStringLiteral("App"));
    // "&Name" marks its key (shown with the ampersand otherwise) and leads to the name box.
    auto* nameLabel = dialog.generalPage()->findChild<QLabel*>(QString::number(ControlIds::ProjectNameLabel));
    ASSERT_NE(nameLabel, nullptr);
    EXPECT_EQ(nameLabel->buddy(), dialog.generalPage()->findChild<QLineEdit*>(QString::number(ControlIds::ProjectName)));
    EXPECT_EQ(dialog.generalPage()->getPath(), fixture.root + "/App/");
    EXPECT_EQ(listTexts(dialog.sourcePage()->list()), (QStringList{"./src", "./test"}));
    EXPECT_EQ(listTexts(dialog.classpathPage()->list()), (QStringList{"./libs/a.jar", "./libs/classes"}));

    ws->findProject("Web")->setName("Web");
    DlgEditProject web(ws->findProject("Web"), DialogIds::ProjectWebServerPage, nullptr, host);
    // A web project gets a sixth page, Web Server, next to the five that App has.
    EXPECT_EQ(web.tree()->topLevelItemCount(), 6);
    EXPECT_EQ(web.tree()->currentItem()->text(0), QStringLiteral("Web Server"));
}

TEST_F(EditProjectTest, renameSavesUnderTheNewNameAndKeepsTheOldFile)
{
    DlgEditProject dialog(app, DialogIds::ProjectGeneralPage, nullptr, host);
    dialog.generalPage()->findChild<QLineEdit*>(QString::number(ControlIds::ProjectName))->setText("Renamed");
    buttonOf(&dialog, PromptService::IDOK)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join('|').toStdString();
    EXPECT_EQ(app->getPath(), fixture.root + "/App/Renamed.cpj");
    EXPECT_TRUE(QFileInfo::exists(fixture.root + "/App/App.cpj"));
    // The file is loaded as a separate project, so the check sees what was written and not what
    // app still holds in memory.
    auto reloaded = openProjectFile(fixture.root + "/App/Renamed.cpj");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(sourcePaths(*reloaded), (QStringList{fixture.root + "/App/src", fixture.root + "/App/test"}));
    EXPECT_GE(host.rebuilds, 1);
}

TEST_F(EditProjectTest, listOrderBecomesTheProjectsOrder)
{
    DlgEditProject dialog(app, DialogIds::ProjectGeneralPage, nullptr, host);
    QListWidget* sources = dialog.sourcePage()->list();
    // Moving row 1 up turns ./src, ./test into ./test, ./src; the class path is turned round in
    // the same way, and the new entry libs/more goes behind it.
    sources->setCurrentRow(1);
    buttonOf(dialog.sourcePage(), ControlIds::ProjectSourceUp)->click();
    QListWidget* classPath = dialog.classpathPage()->list();
    classPath->setCurrentRow(1);
    buttonOf(dialog.classpathPage(), ControlIds::ProjectClasspathUp)->click();
    ASSERT_TRUE(dialog.classpathPage()->addEntry(fixture.root + "/App/libs/more"));
    buttonOf(&dialog, ControlIds::Wizard2ApplyButton)->click();
    EXPECT_EQ(sourcePaths(*app), (QStringList{fixture.root + "/App/test", fixture.root + "/App/src"}));
    EXPECT_EQ(classPathTexts(*app), (QStringList{fixture.root + "/App/libs/classes", fixture.root + "/App/libs/a.jar",
                                                 fixture.root + "/App/libs/more"}));
    // A second Apply adds nothing twice.
    buttonOf(&dialog, ControlIds::Wizard2ApplyButton)->click();
    // Three is the two entries from the file plus libs/more; Apply leaves the dialog open, so it
    // has to cope with its own earlier result.
    EXPECT_EQ(app->containers().size(), 3);
    auto reloaded = openProjectFile(app->getPath());
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(sourcePaths(*reloaded), sourcePaths(*app));
    EXPECT_EQ(classPathTexts(*reloaded), classPathTexts(*app));
}

TEST_F(EditProjectTest, removingEverySourceTakesTheNodesAndResumesTheWorkers)
{
    const std::vector<AdmBase*> before = {app->sourceFolders()[0].get(), app->sourceFolders()[1].get()};
    DlgEditProject dialog(app, DialogIds::ProjectSourcePage, nullptr, host);
    // Clearing the list changes the page alone; the project loses its folders when Apply is
    // clicked.
    dialog.sourcePage()->list()->clear();
    buttonOf(&dialog, ControlIds::Wizard2ApplyButton)->click();
    EXPECT_TRUE(app->sourceFolders().empty());
    EXPECT_EQ(host.removed, before);
    // A project may have no parse worker, and then there is nothing to check. If there is one,
    // Apply must leave it enabled and not lingering.
    if (RestartableWorker* worker = app->parseWorker()) {
        EXPECT_TRUE(worker->isEnabled());
        EXPECT_FALSE(worker->isLingering());
    }
    auto reloaded = openProjectFile(app->getPath());
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->sourceFolders().empty());
}

TEST_F(EditProjectTest, newJdkOfTheActiveProjectSwitchesTheCodeModel)
{
    // The list owns the profiles, and append returns a plain pointer for later comparison. It is
    // declared before the dialog and so outlives it.
    AdmCompilerList jdks;
    AdmCompiler* first = jdks.append(std::make_unique<AdmCompiler>());
    first->setName("first");
    AdmCompiler* second = jdks.append(std::make_unique<AdmCompiler>());
    second->setName("second");
    second->setHomePath("/opt/jdk-second");
    app->setCompiler(first);
    // setCompiler may itself cause a switch, so the record is emptied; the single entry expected
    // below then comes from Apply.
    codeModel.switched.clear();
    DlgEditProject dialog(app, DialogIds::ProjectCompilerPage, &jdks, host);
    EXPECT_EQ(dialog.tree()->currentItem()->text(0), QStringLiteral("JDK"));
    EXPECT_EQ(dialog.compilerPage()->selectedProfile(), first);
    dialog.compilerPage()->profileList()->setCurrentIndex(1);
    buttonOf(&dialog, ControlIds::Wizard2ApplyButton)->click();
    EXPECT_EQ(app->getCompiler(), second);
    EXPECT_EQ(codeModel.switched, std::vector<AdmCompiler*>{second});
}

TEST_F(EditProjectTest, javadocOptionsAreWrittenAndSaved)
{
    DlgEditProject dialog(app, DialogIds::ProjectGeneralPage, nullptr, host);
    DlgProjectJavaDoc* page = dialog.javadocPage();
    page->findChild<QCheckBox*>(QString::number(ControlIds::JavadocAuthor))->setChecked(false);
    page->findChild<QLineEdit*>(QString::number(ControlIds::JavadocTitle))->setText("App docs");
    buttonOf(&dialog, PromptService::IDOK)->click();
    EXPECT_EQ(app->javadocAuthor, 0);
    // This box was not touched, so the 1 shows that writing the page kept an option the user left
    // alone.
    EXPECT_EQ(app->javadocVersion, 1);
    auto reloaded = openProjectFile(app->getPath());
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->javadocAuthor, 0);
    EXPECT_EQ(reloaded->getJavadocWindowTitle(), QStringLiteral("App docs"));
}

TEST_F(EditProjectTest, refusalsWriteNothing)
{
    QFile file(app->getPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // Closed so that the same QFile can be opened again at the end and read from the start.
    file.close();
    {
        DlgEditProject dialog(app, DialogIds::ProjectSourcePage, nullptr, host);
        dialog.generalPage()->findChild<QLineEdit*>(QString::number(ControlIds::ProjectPath))->setText("  ");
        dialog.sourcePage()->list()->clear();
        buttonOf(&dialog, PromptService::IDOK)->click();
        EXPECT_EQ(prompts.asked, QStringList{"Error: Invaild project path."});
        // The dialog opened on Source; the refusal moves it to General, where the bad path can be
        // corrected.
        EXPECT_EQ(dialog.tree()->currentItem()->text(0), QStringLiteral("General"));
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // The path is checked before the sources are written: the cleared list didn't reach the
        // project, which still has its two folders.
        EXPECT_EQ(app->sourceFolders().size(), 2u);
    }
    prompts.asked.clear();
    app->readOnly = true;
    {
        DlgEditProject dialog(app, DialogIds::ProjectGeneralPage, nullptr, host);
        dialog.sourcePage()->list()->clear();
        buttonOf(&dialog, PromptService::IDOK)->click();
        EXPECT_EQ(prompts.asked.size(), 1);
        EXPECT_TRUE(prompts.asked.value(0).startsWith("The project is opened in read only mode."));
        // Unlike the bad path, read-only mode doesn't keep the dialog open: it closes as accepted
        // after one message, with the project's folders unchanged.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(app->sourceFolders().size(), 2u);
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), stored);
}

} // namespace
