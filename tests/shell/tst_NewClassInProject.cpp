// New Class in the running program, as a new user meets it: the wizard's class opens in the
// Java editor bound to its project's file node (not as an external file), shows in the
// project tree, and its new package appears in the Package View; a second class too.

#include "OffscreenProgramTest.h"

#include "assist/ui/PanPackageView.h"
#include "editors/CGenericEditorDoc.h"
#include "platform/MessageLayer.h"
#include "project/AdmFile.h"
#include "project/AdmProject.h"
#include "projectui/DlgClassGeneral.h"
#include "projectui/DlgClassInterface.h"
#include "projectui/CheckBoxTreeCtrl.h"
#include "projectui/DlgNewClass.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "shell/CMainFrame.h"
#include "shell/ShellIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/VemtoComboBox.h"
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>

namespace {

// Drives the New Class wizard through the main frame with scripted dialog answers, then checks
// what it leaves behind: the file on disk, the active editor, the project tree and the package
// view. newClass installs its answer in prompts.onDialog before routing the command, because the
// dialog is answered during that call. The package view catches up later, so its checks go through
// waitForPackage, which polls the item texts gathered by texts. The tests need an opened workspace
// before they route the command.
class NewClassInProjectTest : public OffscreenProgramTest
{
protected:
    // Runs New Class from the main frame with the package and name typed into the wizard.
    bool newClass(const QString& package, const QString& name)
    {
        // Captured by value: the callback stays in prompts after newClass returns, when references
        // to its parameters would dangle.
        prompts.onDialog = [package, name](QDialog* dialog) {
            auto* wizard = qobject_cast<DlgNewClass*>(dialog);
            // Another kind of dialog is turned down, so the steps below run only on the wizard.
            if (!wizard)
                return int(QDialog::Rejected);
            DlgClassGeneral* general = wizard->generalPage();
            // The fields are found by object name, which is the control id written as a decimal
            // number.
            general->findChild<VemtoComboBox*>(QString::number(ControlIds::ClassPackage))->setEditText(package);
            general->findChild<QLineEdit*>(QString::number(ControlIds::ClassName))->setText(name);
            // A click, not a direct accept(), so the OK button's own handling runs. If that leaves
            // the wizard open, result() still holds its earlier value.
            wizard->button(PromptService::IDOK)->click();
            return wizard->result();
        };
        // This is the routing's answer; the wizard's result goes back through the callback
        // instead. Callers therefore check for the new file themselves.
        return frame->routeCommand(ShellIds::ID_NEW_CLASS);
    }
    static QStringList texts(QTreeWidget* tree)
    {
        // Every item is visited, collapsed ones too, and the levels are flattened into one list,
        // so a match says nothing about where the item sits.
        QStringList out;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            out << (*it)->text(0);
        return out;
    }
    // The package view learns of new packages from the model's changes, after the parse.
    bool waitForPackage(const QString& name)
    {
        // Up to 480 rounds with a 25 ms sleep make at least 12 seconds before giving up. A name
        // already listed returns in the first round without sleeping.
        for (int i = 0; i < 480; ++i) {
            // The test body holds this thread, so the send queue and Qt's events have to be pumped
            // here or the view would never change while waiting.
            MessageLayer::serveSendQueue();
            QApplication::processEvents();
            if (texts(frame->packageView()->tree()).contains(name))
                return true;
            QThread::msleep(25);
        }
        return false;
    }
};

} // namespace

TEST_F(NewClassInProjectTest, NewClassesOpenBoundToTheirProjectAndShowInTheTreeAndThePackageView)
{
    // The class templates lie beside the program, as the build puts them.
    for (const char* name : { "class.cft", "interface.cft" })
        writeFile(programDir.filePath(QStringLiteral("jTemplates/") + QLatin1String(name)),
                  readFile(QStringLiteral(QUENDRAIL_SOURCE_DIR "/jTemplates/") + QLatin1String(name)));
    const QString root = work.path();
    writeFile(root + "/P/src/demo/A.java", "package demo;\n\npublic class A {\n}\n");
    const QString wsPath = writeOneProjectWorkspace(root, QStringLiteral("P"));
    ASSERT_FALSE(wsPath.isEmpty());
    ASSERT_TRUE(frame->openWorkspaceOrProject(wsPath));
    AdmProject* project = frame->activeProject();
    ASSERT_NE(project, nullptr);
    ASSERT_TRUE(frame->queryCommand(ShellIds::ID_NEW_CLASS).enabled);

    // Both classes go into one package on purpose: the second pass runs with "app" already
    // present, which lets the count after the loop catch a duplicate. The path is source folder,
    // package, then name: "app" and "Main" give /P/src/app/Main.java.
    const struct
    {
        const char* package;
        const char* name;
        const char* path;
    } classes[] = { { "app", "Main", "/P/src/app/Main.java" }, { "app", "Second", "/P/src/app/Second.java" } };
    for (const auto& c : classes) {
        ASSERT_TRUE(newClass(QString::fromLatin1(c.package), QString::fromLatin1(c.name))) << c.name;
        const QString path = root + QString::fromLatin1(c.path);
        // On failure the last scripted prompt is printed, since a message from the program is
        // otherwise not seen.
        ASSERT_TRUE(QFileInfo::exists(path)) << c.name << (prompts.asked.isEmpty() ? std::string() : prompts.asked.last().text.toStdString());
        ASSERT_NE(frame->activeDocument(), nullptr);
        EXPECT_EQ(path, frame->activeDocument()->path());
        auto* document = dynamic_cast<CGenericEditorDoc*>(frame->activeDocument());
        ASSERT_NE(document, nullptr);
        AdmFile* node = document->GetAdmFile();
        ASSERT_NE(node, nullptr) << c.name << " opened as an external file";
        EXPECT_EQ(project, node->getProject());
        // A node alone is not enough: one of kind Outside would still mean a file outside the
        // project.
        EXPECT_NE(AdmFile::Outside, node->getKind());
        // texts reads collapsed items anyway; expanding matters for items that a tree creates only
        // when their parent opens.
        frame->projectManager()->tree()->expandAll();
        EXPECT_TRUE(texts(frame->projectManager()->tree()).contains(QString::fromLatin1(c.name) + QStringLiteral(".java"))) << c.name << texts(frame->projectManager()->tree()).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(waitForPackage(QStringLiteral("app"))) << texts(frame->packageView()->tree()).join(QLatin1Char(',')).toStdString();
    }
    // "app" is listed once, beside the package that was there.
    const QStringList packages = texts(frame->packageView()->tree());
    EXPECT_EQ(1, packages.count(QStringLiteral("app")));
    EXPECT_TRUE(packages.contains(QStringLiteral("demo")));
}

TEST_F(NewClassInProjectTest, TheInterfacePageListsTheDefaultPackageOnce)
{
    const QString root = work.path();
    // Shape.java has no package statement, so it belongs to the default package, while A.java
    // supplies a named one beside it.
    writeFile(root + "/P/src/Shape.java", "public interface Shape {\n}\n");
    writeFile(root + "/P/src/demo/A.java", "package demo;\n\npublic class A {\n}\n");
    const QString wsPath = writeOneProjectWorkspace(root, QStringLiteral("P"));
    ASSERT_FALSE(wsPath.isEmpty());
    ASSERT_TRUE(frame->openWorkspaceOrProject(wsPath));
    // Both packages are parsed: the package view shows them.
    ASSERT_TRUE(waitForPackage(QStringLiteral("demo")));
    ASSERT_TRUE(waitForPackage(QStringLiteral("(Default Package)")));
    QStringList topLevel;
    // Capturing topLevel by reference works because the callback runs inside the routeCommand call
    // below, while the list is alive.
    prompts.onDialog = [&](QDialog* dialog) {
        auto* wizard = qobject_cast<DlgNewClass*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        QTreeWidget* tree = wizard->interfacePage()->tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            topLevel << tree->topLevelItem(i)->text(0);
        // The list has been read, so the wizard is cancelled and no class is requested.
        return int(QDialog::Rejected);
    };
    frame->routeCommand(ShellIds::ID_NEW_CLASS);
    // Exactly one also fails at zero, so a wizard that never appeared cannot pass as a list
    // without duplicates.
    EXPECT_EQ(1, topLevel.count(QStringLiteral("(Default Package)"))) << topLevel.join(QLatin1Char('|')).toStdString();
}
