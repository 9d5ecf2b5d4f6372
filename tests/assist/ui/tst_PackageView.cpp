/*
 * Drives the package view against a project in a temporary folder and reads the results from its
 * tree. SetUp writes the sources, then builds and scans the project; makeView joins the view to
 * the project and to the outlines pane, where a chosen package shows its classes. SetUp leaves the
 * view null, so each test calls makeView before using it. The delta test builds its change sets by
 * hand and passes them to CodeModelDeltaApplier, and the wizard test hands in a project manager
 * that records calls.
 */
#include "assist/ui/CodeModelDeltaApplier.h"
#include "assist/ui/OutlineTreeText.h"
#include "assist/ui/PanClassView.h"
#include "assist/ui/PanOutlines.h"
#include "assist/ui/PanPackageView.h"
#include "assist/ui/OutlineServices.h"
#include "assist/ui/ProjectManagerLink.h"
#include "resources/ResourceIds.h"
#include "analysis/SourceFileSet.h"
#include "codemodel/Delta.h"
#include "codemodel/SymbolsLockState.h"
#include "project/AdmClasspath.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/CodeModelFactory.h"
#include "shell/kit/PackageManagerTreeCtrl.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Gives the project a package manager backed by the code model, which the delta test casts to
// AdmPackageManagerBinding. The roles hold only a pointer to this factory, so the fixture declares
// it before the project and it outlives it.
class TestCodeModel : public CodeModelFactory
{
public:
    std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject& project) override
    {
        return createCodeModelPackageManager(project);
    }
};

// Makes the folders first, because opening a file for writing does not create them. The file is
// closed on return, so the text is on disk before the project scans. It returns void because
// ASSERT_TRUE can only be used in such functions.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A project with the source folders a, a/b, a/c and a class-folder library with org/x.
class PackageViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = dir.path();
        // No file is written into a/b, a/c or org/x: the view has to list these packages from the
        // folders alone.
        for (const char* folder : {"/src/a/b", "/src/a/c", "/lib/org/x"})
            QDir().mkpath(root + QLatin1String(folder));
        writeFile(root + QStringLiteral("/src/a/A.java"), "package a;\npublic class A {\n}\n");
        // Lies in the folder of package a but declares package z, which makes a the package to be
        // marked.
        writeFile(root + QStringLiteral("/src/a/Stray.java"), "package z;\npublic class Stray {\n}\n");
        roles = ProjectRoles::quiet();
        roles.codeModel = &codeModel;
        project = createProjectOfType(0, roles);
        project->setName(QStringLiteral("P"));
        project->setPath(root + QStringLiteral("/P.cpj"));
        project->addSourceFolder(root + QStringLiteral("/src"));
        auto* entry = new AdmClasspath(project.get());
        entry->setEntryPath(root + QStringLiteral("/lib"));
        project->containers().append(entry);
        for (const auto& source : project->sourceFolders())
            source->scanDirectory();
    }

    // Users go before what they use: the view holds pointers to the outlines and the project, so
    // it is destroyed first and the project last.
    void TearDown() override
    {
        view.reset();
        outlines.reset();
        project.reset();
    }

    QStringList projectChildren() const
    {
        QStringList texts;
        QTreeWidgetItem* node = view->projectNode();
        // Without a project node the loop does not run, so a test sees an empty list and fails its
        // comparison instead of crashing.
        for (int i = 0; node && i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    }

    QTreeWidgetItem* childNamed(const QString& text) const
    {
        QTreeWidgetItem* node = view->projectNode();
        for (int i = 0; node && i < node->childCount(); ++i)
            if (node->child(i)->text(0) == text)
                return node->child(i);
        return nullptr;
    }

    // Kept apart from SetUp so that a test can prepare something first, as the runtime test does
    // with the JDK. The outlines are made before the view, which takes a pointer to them.
    void makeView()
    {
        outlines = std::make_unique<PanOutlines>(OutlineServices::quiet());
        view = std::make_unique<PanPackageView>(OutlineServices::quiet(), outlines.get());
        view->SetProject(project.get());
    }

    // Declared first and so destroyed last: QTemporaryDir deletes the folder when it goes, by
    // which time the project is gone.
    QTemporaryDir dir;
    QString root;
    TestCodeModel codeModel;
    ProjectRoles roles;
    std::unique_ptr<AdmProject> project;
    std::unique_ptr<PanOutlines> outlines;
    std::unique_ptr<PanPackageView> view;
};

TEST_F(PackageViewTest, ListsSourceAndClassFolderPackages)
{
    makeView();
    // The order counts too: the default package first, each parent before its subpackages, the
    // runtime node last. z is not there yet, although Stray.java has been scanned.
    EXPECT_EQ(projectChildren(), (QStringList{"(Default Package)", "a", "a.b", "a.c", "org", "org.x", "JRE Run Time Library"}));
    EXPECT_EQ(OutlineTreeText::imageOf(view->projectNode()), PanPackageView::ImageProject);
    EXPECT_EQ(OutlineTreeText::imageOf(childNamed("org.x")), PanPackageView::ImagePackage);
    EXPECT_EQ(OutlineTreeText::imageOf(view->runtimeNode()), PanPackageView::ImageArchive);
}

TEST_F(PackageViewTest, WithoutProjectShowsTheMessage)
{
    makeView();
    // The view showed a project until now, so this also checks that the project's nodes are gone
    // and the message is the only item left.
    view->SetProject(nullptr);
    ASSERT_EQ(view->tree()->topLevelItemCount(), 1);
    EXPECT_EQ(view->tree()->topLevelItem(0)->text(0), QStringLiteral("(No Active Project)"));
}

// A package of a change set is added once, before the runtime node; a removed one goes.
TEST_F(PackageViewTest, DeltaPackagesAreAddedOnceAndRemoved)
{
    makeView();
    auto* binding = dynamic_cast<AdmPackageManagerBinding*>(project->packageManager());
    ASSERT_NE(binding, nullptr);
    Delta delta;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        delta.added.insert(LSymbolRef(binding->codeModel().findOrCreatePackage(String("q.added"))));
        CodeModelDeltaApplier(outlines.get(), view.get()).applyTo(delta, QString());
        // The same change set again: q.added already has a node this time, and the count below
        // must still be 1.
        CodeModelDeltaApplier(outlines.get(), view.get()).applyTo(delta, QString());
    }
    QStringList children = projectChildren();
    EXPECT_EQ(children.count("q.added"), 1);
    // The runtime node is last, at size - 1, so the new package belongs at size - 2; with eight
    // children that is index 6.
    EXPECT_EQ(children.indexOf("q.added"), children.size() - 2) << "before the runtime node";
    Delta removal;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        removal.removed = delta.added;
        CodeModelDeltaApplier(outlines.get(), view.get()).applyTo(removal, QString());
        // Both sets are emptied under the lock. Left alone, delta and removal would release their
        // symbol references at the end of the test, with the lock gone.
        delta.added.clear();
        removal.removed.clear();
    }
    EXPECT_FALSE(projectChildren().contains("q.added"));
}

// Choosing a package whose folder holds a file of another package marks it and lists
// that package; the class view shows the chosen package's classes.
TEST_F(PackageViewTest, AFileOfAnotherPackageMarksThePackage)
{
    makeView();
    QTreeWidgetItem* a = childNamed("a");
    ASSERT_NE(a, nullptr);
    // The files' package names are compared on activation: only now does a get its mark and z its
    // node.
    view->ActivateItem(a);
    EXPECT_EQ(OutlineTreeText::imageOf(a), PanPackageView::ImagePackageWarning);
    EXPECT_TRUE(projectChildren().contains("z"));
    EXPECT_EQ(outlines->mode(), PanOutlines::ModeClassView);
    EXPECT_EQ(outlines->caption(), QStringLiteral("Outline - a"));
    const QString classes = OutlineTreeText::dump(outlines->classView()->tree());
    EXPECT_TRUE(classes.contains(QStringLiteral("A [0]"))) << classes.toStdString();
    view->ActivateItem(childNamed("a.b"));
    // Its folder holds no file of another package, so the plain image stays: the mark belongs to
    // the one package and not to the whole view.
    EXPECT_EQ(OutlineTreeText::imageOf(childNamed("a.b")), PanPackageView::ImagePackage);
}

// The JDK's packages appear on the first activation of the runtime node, once.
TEST_F(PackageViewTest, RuntimePackagesAppearOnceOnFirstActivation)
{
    QString error;
    // Needs a JDK on the machine: the test fails, and is not skipped, when none can be loaded from
    // the default home. It is loaded before the view is made.
    ASSERT_TRUE(SourceFileSet::loadJdk(SourceFileSet::defaultJdkHome(), &error)) << error.toStdString();
    makeView();
    EXPECT_EQ(view->runtimeNode()->childCount(), 0);
    view->ActivateItem(view->runtimeNode());
    const int count = view->runtimeNode()->childCount();
    // A lower bound, because the number of packages differs from one JDK to another.
    EXPECT_GT(count, 50);
    view->ActivateItem(view->runtimeNode());
    EXPECT_EQ(view->runtimeNode()->childCount(), count);
    bool javaUtil = false, hidden = false;
    for (int i = 0; i < count; ++i) {
        javaUtil = javaUtil || view->runtimeNode()->child(i)->text(0) == QStringLiteral("java.util");
        hidden = hidden || view->runtimeNode()->child(i)->text(0) == QStringLiteral("jdk.internal.misc");
    }
    EXPECT_TRUE(javaUtil);
    // java.base does not export this package to everyone, so it must not be listed although the
    // JDK contains it.
    EXPECT_FALSE(hidden);
}

} // namespace

namespace {

// The class wizards as the package view asks for them.
class RecordingWizards : public ProjectManagerLink
{
public:
    bool canCreateClass() const override { return true; }
    void createClass(AdmProject* p, AdmFolder* folder, bool isInterface) override
    {
        calls << QStringLiteral("%1 %2 %3").arg(p ? p->getName() : QString(), folder ? folder->getPath() : QStringLiteral("-"),
                                              isInterface ? QStringLiteral("interface") : QStringLiteral("class"));
    }
    QStringList calls;
};

TEST_F(PackageViewTest, NewClassAndInterfaceOpenTheWizardOnThePackagesFolder)
{
    makeView();
    EXPECT_FALSE(view->isCommandEnabled(PackageViewIds::CmdNewClass)); // no wizards handed in
    RecordingWizards wizards;
    OutlineServices services;
    services.projectManager = &wizards;
    // A second view, because the services are handed over in the constructor. It is declared after
    // the wizards and so destroyed before them.
    PanPackageView withWizards(services, outlines.get());
    withWizards.SetProject(project.get());
    EXPECT_TRUE(withWizards.isCommandEnabled(PackageViewIds::CmdNewClass));
    QTreeWidgetItem* package = nullptr;
    QTreeWidgetItem* node = withWizards.projectNode();
    for (int i = 0; node && i < node->childCount(); ++i)
        if (node->child(i)->text(0) == QStringLiteral("a.b"))
            package = node->child(i);
    ASSERT_NE(package, nullptr);
    // The command takes its target from the current item, which is therefore set before each run.
    withWizards.tree()->setCurrentItem(package);
    EXPECT_TRUE(withWizards.runCommand(PackageViewIds::CmdNewInterface));
    withWizards.tree()->setCurrentItem(withWizards.projectNode());
    EXPECT_TRUE(withWizards.runCommand(PackageViewIds::CmdNewClass));
    // A package node passes on its folder. The project node stands for no package, so the folder
    // is null and the second call reads "P - class", P being the name set in SetUp.
    EXPECT_EQ(wizards.calls, (QStringList{"P " + root + "/src/a/b interface", "P - class"}));
}

} // namespace
