// The new class, new interface and new package wizards driven through their widgets.

#include "projectui/CheckBoxTreeCtrl.h"
#include "projectui/DlgClassGeneral.h"
#include "projectui/DlgNewClass.h"
#include "projectui/DlgNewPackage.h"
#include "projectui/DlgPackage.h"
#include "projectui/ProjectUiCommands.h"

#include "project/AdmAppProject.h"
#include "project/AdmSource.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/VemtoComboBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "AnsweringPrompts.h"

#include <gtest/gtest.h>

namespace {

const QString Templates = QStringLiteral(QUENDRAIL_SOURCE_DIR "/jTemplates");

// The widgets carry their numeric control id as object name, so id 12 is found as "12". The result
// is null if no such child exists or if it is not a T, and the callers do not check for that.
template <typename T>
T* control(QWidget* parent, int id)
{
    return parent->findChild<T*>(QString::number(id));
}

class ClassWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        src = dir.path() + QStringLiteral("/src");
        // The folders must exist before scanDirectory() runs below, or folderAt() would find
        // nothing in the project tree.
        QDir().mkpath(src + QStringLiteral("/com/acme/util"));
        auto source = std::make_unique<AdmSource>(&project);
        source->setDirectory(src);
        source->scanDirectory();
        project.sourceFolders().push_back(std::move(source));
    }

    // Null when the path is not in the tree, and also when it leads to something other than a
    // folder.
    AdmFolder* folderAt(const QString& relative)
    {
        return dynamic_cast<AdmFolder*>(project.sourceFolders().front()->findByPath(src + QLatin1Char('/') + relative));
    }

    QTemporaryDir dir;
    QString src;
    AdmAppProject project;
    // Its answer starts as IDNO, so questions are declined unless a test changes that. The
    // recorded texts add up over the whole test.
    AnsweringPrompts prompts;
};

TEST_F(ClassWizardTest, newClassInAFolderOfThePackage)
{
    AdmFolder* util = folderAt(QStringLiteral("com/acme/util"));
    ASSERT_TRUE(util);
    DlgNewClass wizard;
    QStringList opened;
    // Kind, templates and target are set before OnInitDialog(), which fills the pages from them.
    // The tests call it by hand because they do not run the dialog's own event loop.
    wizard.setKind(DlgNewClass::NewClass);
    wizard.setTemplateFolder(Templates);
    wizard.setTarget(util);
    wizard.setOpenDocument([&](const QString& path) { opened << path; });
    wizard.OnInitDialog();
    ASSERT_EQ(wizard.pages().size(), 2);
    DlgClassGeneral* general = wizard.generalPage();
    // Derived from the folder's place below the source folder: src/com/acme/util becomes
    // com.acme.util.
    EXPECT_EQ(general->GetPackageName(), QStringLiteral("com.acme.util"));
    EXPECT_EQ(control<VemtoComboBox>(general, ControlIds::ClassSourceFolder)->currentText(), src);
    QStringList packages;
    auto* packageBox = control<VemtoComboBox>(general, ControlIds::ClassPackage);
    for (int i = 0; i < packageBox->count(); ++i)
        packages << packageBox->itemText(i);
    // The intermediate levels are offered too, although com and com.acme hold no files.
    EXPECT_EQ(packages, (QStringList{QStringLiteral("com"), QStringLiteral("com.acme"), QStringLiteral("com.acme.util")}));

    // At most one of Abstract and Final.
    auto* abstractBox = control<QCheckBox>(general, ControlIds::ClassAbstract);
    auto* finalBox = control<QCheckBox>(general, ControlIds::ClassFinal);
    // Final goes on, Abstract replaces it, and a second click on Final replaces Abstract. Final
    // therefore stays on, which the "public final class" check further down depends on.
    finalBox->click();
    abstractBox->click();
    EXPECT_TRUE(abstractBox->isChecked());
    EXPECT_FALSE(finalBox->isChecked());
    finalBox->click();
    EXPECT_FALSE(abstractBox->isChecked());

    control<QLineEdit>(general, ControlIds::ClassName)->setText(QStringLiteral("Foo"));
    control<QCheckBox>(general, ControlIds::ClassCreateMain)->setChecked(true);
    wizard.button(PromptService::IDOK)->click();
    const QString path = src + QStringLiteral("/com/acme/util/Foo.java");
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(opened, QStringList{path});
    // The wizard has added the new file to the project tree itself, as the test does not scan
    // again.
    EXPECT_TRUE(project.sourceFolders().front()->findByPath(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("package com.acme.util;\n\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("public final class Foo {\n\n\tpublic static void main(String[] args) {\n\t}\n}")))
        << text.toStdString();

    // A second run on the same name asks first; No keeps the file.
    DlgNewClass again;
    again.setTemplateFolder(Templates);
    again.setTarget(util);
    again.OnInitDialog();
    control<QLineEdit>(again.generalPage(), ControlIds::ClassName)->setText(QStringLiteral("Foo"));
    again.button(PromptService::IDOK)->click();
    // The list was not cleared after the first run, so a single entry also shows that creating the
    // new file raised no question.
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0], QStringLiteral("Confirmation: Overwrite %1? ").arg(path));
    EXPECT_TRUE(again.isVisible() || again.result() != QDialog::Accepted);
}

TEST_F(ClassWizardTest, newInterfaceHasOnePageAndNoClassControls)
{
    DlgNewClass wizard;
    wizard.setKind(DlgNewClass::NewInterface);
    wizard.setTemplateFolder(Templates);
    // The target is the source folder itself, which is why the package name starts out empty.
    wizard.setTarget(project.sourceFolders().front().get());
    wizard.OnInitDialog();
    EXPECT_EQ(wizard.pages().size(), 1);
    DlgClassGeneral* general = wizard.generalPage();
    EXPECT_TRUE(general->GetPackageName().isEmpty());
    // Looked up as plain QWidget, because these ids belong to controls of different types.
    for (int id : {ControlIds::ClassSuperclass, ControlIds::ClassAbstract, ControlIds::ClassFinal, ControlIds::ClassCreateMain,
                   ControlIds::ClassCreateConstructors})
        EXPECT_FALSE(control<QWidget>(general, id)->isEnabled()) << id;
    general->addSuperInterface(QStringLiteral("java.lang.Runnable"));
    control<QLineEdit>(general, ControlIds::ClassName)->setText(QStringLiteral("Task"));
    // Types a package that differs from the target folder. The file must follow the typed name and
    // end up in com/acme.
    control<VemtoComboBox>(general, ControlIds::ClassPackage)->setEditText(QStringLiteral("com.acme"));
    wizard.button(PromptService::IDOK)->click();
    QFile file(src + QStringLiteral("/com/acme/Task.java"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("public interface Task extends Runnable {")));
}

TEST_F(ClassWizardTest, invalidPackageKeepsTheWizardAndCreatesNothing)
{
    DlgNewClass wizard;
    wizard.setTemplateFolder(Templates);
    wizard.setTarget(project.sourceFolders().front().get());
    wizard.OnInitDialog();
    control<QLineEdit>(wizard.generalPage(), ControlIds::ClassName)->setText(QStringLiteral("Foo"));
    control<VemtoComboBox>(wizard.generalPage(), ControlIds::ClassPackage)->setEditText(QStringLiteral("com..x"));
    wizard.button(PromptService::IDOK)->click();
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("Error: Package name not valid")});
    EXPECT_NE(wizard.result(), QDialog::Accepted);
    // Turning the dots of "com..x" into slashes gives com//x, which the file system reads as
    // com/x, so that is where a folder would show up.
    EXPECT_FALSE(QFileInfo::exists(src + QStringLiteral("/com/x")));
}

TEST_F(ClassWizardTest, refusedInputIsExplainedAndTheWizardKeepsIt)
{
    // Only a path: the folder is not created, so both templates are missing there.
    const QString noTemplates = dir.path() + QStringLiteral("/no templates");
    const struct {
        int kind;
        const char* name;
        QString templates;
        QString message;
    } cases[] = {
        {DlgNewClass::NewClass, "", Templates, QStringLiteral("Enter the name of the class.")},
        {DlgNewClass::NewInterface, "", Templates, QStringLiteral("Enter the name of the interface.")},
        {DlgNewClass::NewClass, "1Foo", Templates, QStringLiteral("Error: \"1Foo\" is not a valid class name.")},
        {DlgNewClass::NewClass, "int", Templates, QStringLiteral("Error: \"int\" is not a valid class name.")},
        {DlgNewClass::NewInterface, "Shape-1", Templates, QStringLiteral("Error: \"Shape-1\" is not a valid interface name.")},
        {DlgNewClass::NewClass, "Foo", noTemplates, QStringLiteral("Cannot find the template %1/class.cft.").arg(noTemplates)},
        {DlgNewClass::NewInterface, "Shape", noTemplates, QStringLiteral("Cannot find the template %1/interface.cft.").arg(noTemplates)},
    };
    for (const auto& c : cases) {
        // The rounds share one prompt object. Without clearing, the comparison with a single
        // message would fail from the second round on.
        prompts.asked.clear();
        DlgNewClass wizard;
        wizard.setKind(c.kind);
        wizard.setTemplateFolder(c.templates);
        wizard.setTarget(project.sourceFolders().front().get());
        wizard.OnInitDialog();
        // The wizard has to be shown first, or the later isVisible() check could not tell a wizard
        // that stayed open from one that was closed.
        wizard.show();
        auto* name = control<QLineEdit>(wizard.generalPage(), ControlIds::ClassName);
        name->setText(QString::fromLatin1(c.name));
        wizard.button(PromptService::IDOK)->click();
        EXPECT_EQ(prompts.asked, QStringList{c.message}) << c.name;
        EXPECT_TRUE(wizard.isVisible()) << c.name;
        EXPECT_NE(wizard.result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(name->text(), QString::fromLatin1(c.name));
        // The package is empty in these rounds, so a class written by mistake would lie directly
        // in the source folder.
        EXPECT_EQ(QDir(src).entryList(QDir::Files), QStringList()) << c.name;
    }
}

TEST_F(ClassWizardTest, noSourceFolderIsExplained)
{
    DlgNewClass wizard; // no target: no source folder to choose
    wizard.setTemplateFolder(Templates);
    wizard.OnInitDialog();
    wizard.show();
    control<QLineEdit>(wizard.generalPage(), ControlIds::ClassName)->setText(QStringLiteral("Foo"));
    wizard.button(PromptService::IDOK)->click();
    // The name and the templates are valid here, so the missing source folder is the one reason
    // left to refuse.
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("Choose the source folder of the class.")});
    EXPECT_TRUE(wizard.isVisible());
}

TEST_F(ClassWizardTest, newPackageMakesItsFolders)
{
    DlgNewPackage wizard(&project);
    DlgPackage* page = wizard.page();
    auto* path = control<QLineEdit>(page, ControlIds::PackagePath);
    // The page starts with a suggested name, and the path follows each edit of the name:
    // org.example.util turns into org/example/util below the source folder.
    EXPECT_EQ(path->text(), src + QStringLiteral("/newPackage"));
    page->nameEdit()->setText(QStringLiteral("org.example.util"));
    EXPECT_EQ(path->text(), src + QStringLiteral("/org/example/util"));
    wizard.button(PromptService::IDOK)->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(src + QStringLiteral("/org/example/util")).isDir());
}

TEST_F(ClassWizardTest, newPackageRefusesNamesThatAreNoPackage)
{
    // "com/acme" is refused here, while ClassSourceGenerator::isValidPackageName() accepts the
    // slash form. An empty name gets the same message as a malformed one.
    for (const char* name : {"com.", "a-b", "../up", "com/acme", "1x", ""}) {
        DlgNewPackage wizard(&project);
        wizard.page()->nameEdit()->setText(QString::fromUtf8(name));
        prompts.asked.clear();
        wizard.button(PromptService::IDOK)->click();
        EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("Error: Package name not valid")}) << name;
        EXPECT_NE(wizard.result(), QDialog::Accepted) << name;
    }
    // The folder from SetUp is still the only one, so no part of a refused name was created.
    EXPECT_EQ(QDir(src).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("com")});
    // Seen from the source folder, "../up" would land here, next to src.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/up")));
}

TEST_F(ClassWizardTest, packageWizardRefusesAProjectWithoutSources)
{
    // Has no source folder, unlike the fixture's project. The command must refuse with a message
    // and return an empty result.
    AdmAppProject empty;
    EXPECT_TRUE(projectui::RunNewPackageWizard(nullptr, &empty).isEmpty());
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("Error: Cannot create package without source path assigned to the project.")});
}

TEST(CheckBoxTreeCtrlTest, checkedItemsInPreorder)
{
    CheckBoxTreeCtrl tree;
    auto* a = new QTreeWidgetItem(&tree, {QStringLiteral("a")});
    auto* a1 = new QTreeWidgetItem(a, {QStringLiteral("a1")});
    auto* a2 = new QTreeWidgetItem(a, {QStringLiteral("a2")});
    auto* b = new QTreeWidgetItem(&tree, {QStringLiteral("b")});
    auto* b1 = new QTreeWidgetItem(b, {QStringLiteral("b1")});
    // Just the leaves get a check box; a and b serve as plain parents.
    for (QTreeWidgetItem* item : {a1, a2, b1})
        CheckBoxTreeCtrl::SetCheckable(item);
    // Checked in the reverse of their tree order, so the expected list shows that the result
    // follows the tree and not the clicks.
    b1->setCheckState(0, Qt::Checked);
    a1->setCheckState(0, Qt::Checked);
    EXPECT_EQ(tree.GetCheckedItems(), (QList<QTreeWidgetItem*>{a1, b1}));
    // a2 has neither a child nor a following sibling, so the walk climbs to a and goes on with its
    // sibling b. After b1 nothing is left and the result is null.
    EXPECT_EQ(tree.GetNextItemPreorder(a2), b);
    EXPECT_EQ(tree.GetNextItemPreorder(b1), nullptr);
}

} // namespace
