// The package browser over the JDK's class library: picking a class, a package and an
// interface for a list, with preselection through unloaded packages.

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"
#include "projectui/CheckBoxTreeCtrl.h"
#include "projectui/DlgClassGeneral.h"
#include "projectui/DlgClassInterface.h"
#include "projectui/DlgPackageBrowser.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "AnsweringPrompts.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// The tests of the fixture need a JDK 17 installed at exactly this place, because they look for
// real names of its class library.
const QString JdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

class PackageBrowserTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. The symbol database is global and loads the
    // JDK's classes in the background, so the tests must wait until it is ready, for at most
    // 120000 ms. If it is not ready by then, the suite fails here.
    static void SetUpTestSuite()
    {
        GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
        db.setBootClassPath(bootClassPathOfJdk(JdkHome));
        ASSERT_TRUE(db.waitForBootstrap(120000));
    }
    // The manager, the mode and the selection have to be in place before OnInitDialog, which
    // builds the tree from them and looks up the preselected name.
    void open(DlgPackageBrowser::Mode mode, const QString& selection)
    {
        browser.setPackageManager(&manager);
        browser.setMode(mode);
        browser.SetSelection(selection);
        browser.OnInitDialog();
    }
    // Texts of the direct children only. Deeper levels are not visited.
    static QStringList childTexts(const QTreeWidgetItem* item)
    {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }

    // Declared before the browser, so it is destroyed after it and the pointer the browser holds
    // stays good for the browser's whole life.
    PackageManager manager{ nullptr };
    DlgPackageBrowser browser;
};

TEST_F(PackageBrowserTest, aPreselectedClassIsFoundThroughItsPackagesAndPicked)
{
    // The name is followed one package at a time, java, then util, then ArrayList, although none
    // of these nodes was opened by hand. The parent of the selected node is therefore the util
    // package, and its children are what the class mode offers.
    open(DlgPackageBrowser::PickClass, QStringLiteral("java.util.ArrayList"));
    QTreeWidgetItem* selected = browser.tree()->firstSelectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->text(0), QStringLiteral("ArrayList"));
    const QStringList classes = childTexts(selected->parent());
    EXPECT_FALSE(classes.contains(QStringLiteral("List"))); // interfaces are no superclasses
    EXPECT_TRUE(classes.contains(QStringLiteral("HashMap")));
    browser.OnOK();
    EXPECT_EQ(browser.result(), QDialog::Accepted);
    EXPECT_EQ(browser.GetSelection(), QStringLiteral("java.util.ArrayList"));
}

TEST_F(PackageBrowserTest, aPackageNodeGivesItsDottedPathAndNoClass)
{
    open(DlgPackageBrowser::PickPackage, QStringLiteral("java.util.concurrent"));
    QTreeWidgetItem* selected = browser.tree()->firstSelectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->childCount() > 0, true); // sub-packages only: atomic, locks
    browser.OnOK();
    EXPECT_EQ(browser.GetSelection(), QStringLiteral("java.util.concurrent"));

    // In the class mode a package node picks nothing.
    DlgPackageBrowser classes;
    classes.setPackageManager(&manager);
    classes.SetSelection(QStringLiteral("java.util.concurrent"));
    classes.OnInitDialog();
    classes.OnOK();
    // The selection passed in does not survive OK: it is replaced by what the selected node gives,
    // which for a package is nothing.
    EXPECT_TRUE(classes.GetSelection().isEmpty());
}

TEST_F(PackageBrowserTest, anInterfaceIsAddedToTheTargetListOnce)
{
    QListWidget list;
    list.addItem(QStringLiteral("java.lang.Runnable"));
    // The browser writes to the caller's list directly when OK is pressed, so the list has to be
    // set before that and must outlive the call.
    browser.setTargetList(&list);
    open(DlgPackageBrowser::AddInterface, QStringLiteral("java.lang.Runnable"));
    ASSERT_NE(browser.tree()->firstSelectedItem(), nullptr);
    // Thread is a class of the same package, and in this mode only interfaces are offered.
    EXPECT_FALSE(childTexts(browser.tree()->firstSelectedItem()->parent()).contains(QStringLiteral("Thread")));
    browser.OnOK();
    // Runnable was in the list already, so OK adds no second entry.
    EXPECT_EQ(list.count(), 1);

    DlgPackageBrowser again;
    again.setPackageManager(&manager);
    again.setMode(DlgPackageBrowser::AddInterface);
    again.setTargetList(&list);
    again.SetSelection(QStringLiteral("java.util.Comparator"));
    again.OnInitDialog();
    again.OnOK();
    ASSERT_EQ(list.count(), 2);
    // A name that is new to the list is appended, after the entry that was there before.
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("java.util.Comparator"));
}

// Runs the browsers the class page opens: a chosen step, then OK.
class BrowsingPrompts : public AnsweringPrompts
{
public:
    // Takes the place of the modal loop, so no window waits for a user. Dialogs other than the
    // package browser count as cancelled. With no choose step set, OK accepts whatever the browser
    // had preselected.
    int exec(QDialog* dialog) override
    {
        auto* browser = qobject_cast<DlgPackageBrowser*>(dialog);
        if (!browser)
            return QDialog::Rejected;
        if (choose)
            choose(*browser);
        browser->OnOK();
        return browser->result();
    }
    std::function<void(DlgPackageBrowser&)> choose;
};

// Each browse button hands the current text of its field to the browser as the selection. With OK
// alone, the same name has to come back, which shows that the text went in and the result came
// out. The last part picks a node by hand instead.
TEST_F(PackageBrowserTest, theClassPageBrowseButtonsTakeWhatTheBrowserPicks)
{
    BrowsingPrompts prompts;
    QDialog owner;
    DlgClassGeneral page(&owner, 1, nullptr, &manager);
    page.findChild<QLineEdit*>(QString::number(ControlIds::ClassSuperclass))->setText(QStringLiteral("java.util.ArrayList"));
    page.findChild<QPushButton*>(QString::number(ControlIds::ClassBrowseSuperclass))->click();
    EXPECT_EQ(page.GetSuperclassName(), QStringLiteral("java.util.ArrayList"));
    page.findChild<QComboBox*>(QString::number(ControlIds::ClassPackage))->setEditText(QStringLiteral("java.util"));
    page.findChild<QPushButton*>(QString::number(ControlIds::ClassBrowsePackage))->click();
    EXPECT_EQ(page.GetPackageName(), QStringLiteral("java.util"));

    DlgClassGeneral interfacePage(&owner, 2, nullptr, &manager);
    prompts.choose = [](DlgPackageBrowser& browser) {
        // Without the recursive flag findItems looks at the top level only, and value(0) gives
        // null when nothing matches, which the assertion catches.
        QTreeWidgetItem* java = browser.tree()->findItems(QStringLiteral("java"), Qt::MatchExactly).value(0);
        ASSERT_NE(java, nullptr);
        QTreeWidgetItem* lang = nullptr;
        for (int i = 0; i < java->childCount(); ++i)
            if (java->child(i)->text(0) == QStringLiteral("lang"))
                lang = java->child(i);
        ASSERT_NE(lang, nullptr);
        // The contents of a package are loaded when it is expanded. Nobody opens the node on
        // screen here, so the handler is called directly before Runnable is looked for.
        browser.OnItemExpanding(lang);
        for (int i = 0; i < lang->childCount(); ++i)
            if (lang->child(i)->text(0) == QStringLiteral("Runnable"))
                browser.tree()->selectAndFocus(lang->child(i));
    };
    interfacePage.findChild<QPushButton*>(QString::number(ControlIds::ClassAddSuperInterface))->click();
    EXPECT_EQ(interfacePage.superInterfaces(), QStringList{ QStringLiteral("java.lang.Runnable") });
}

// Checks the two stages of filling the tree: packages are there from the start, the interfaces of
// a package come when it is expanded.
TEST_F(PackageBrowserTest, theInterfacePageListsOnlyAnExpandedPackagesInterfacesWithTheirDottedNames)
{
    QDialog owner;
    DlgClassInterface page(&owner, &manager);
    CheckBoxTreeCtrl* tree = page.tree();
    QTreeWidgetItem* java = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !java; ++i)
        if (tree->topLevelItem(i)->text(0) == QStringLiteral("java"))
            java = tree->topLevelItem(i);
    ASSERT_NE(java, nullptr);
    QTreeWidgetItem* lang = nullptr;
    for (int i = 0; i < java->childCount() && !lang; ++i)
        if (java->child(i)->text(0) == QStringLiteral("lang"))
            lang = java->child(i);
    ASSERT_NE(lang, nullptr);
    // Has to be asked before OnItemExpanding is called, since afterwards Runnable is there.
    EXPECT_FALSE(childTexts(lang).contains(QStringLiteral("Runnable"))) << "interfaces come with the first expansion";
    page.OnItemExpanding(lang);
    const QStringList names = childTexts(lang);
    EXPECT_TRUE(names.contains(QStringLiteral("annotation"))) << "sub-packages stay";
    EXPECT_TRUE(names.contains(QStringLiteral("Runnable")));
    EXPECT_TRUE(names.contains(QStringLiteral("Comparable")));
    EXPECT_FALSE(names.contains(QStringLiteral("String"))) << "a class is no interface";
    for (int i = 0; i < lang->childCount(); ++i)
        if (lang->child(i)->text(0) == QStringLiteral("Runnable"))
            lang->child(i)->setCheckState(0, Qt::Checked);
    // The node itself reads only "Runnable". The dotted name is put together from the nodes above
    // it, java and lang.
    EXPECT_EQ(page.GetSelectedInterfaces(), QStringList{QStringLiteral("java.lang.Runnable")});
}

// Outside the fixture, so the JDK is not needed. With no manager the tree has no nodes, nothing
// can be selected, and OK clears the name passed in instead of giving it back.
TEST(PackageBrowserEmpty, withoutAPackageManagerTheTreeIsEmptyAndNothingIsPicked)
{
    DlgPackageBrowser browser;
    browser.SetSelection(QStringLiteral("java.util.ArrayList"));
    browser.OnInitDialog();
    EXPECT_EQ(browser.tree()->topLevelItemCount(), 0);
    browser.OnOK();
    EXPECT_TRUE(browser.GetSelection().isEmpty());
}

} // namespace
