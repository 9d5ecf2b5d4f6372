/*
 * Drives the shell's dialogs without a user: anchored controls and help of VemtoDialog, the three
 * dialogs that hold pages, and the save prompts. The dialog tests build one, show it, send clicks
 * or keys and read the widgets back. The save tests share a fixture with a scratch home, a prompt
 * recorder and a main frame: documents go into the frame, scripted answers steer the prompts, and
 * the result is read from save counts and change states. Those states read 0 for unmodified, 1 for
 * modified and 2 for given up.
 */
#include "ShellTestSupport.h"

#include "shell/CMainFrame.h"
#include "shell/kit/DlgWizard1.h"
#include "shell/kit/DlgWizard2.h"
#include "shell/kit/DlgWizard3.h"
#include "shell/kit/DlgWizardPane.h"
#include "shell/kit/ShellDocument.h"
#include "shell/VemtoDlgSave.h"

#include "project/CGlobalSetting.h"
#include "shell/kit/PromptService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

TEST(VemtoDialogTest, AnchoredControlsFollowTheirEdges)
{
    VemtoDialog dialog(100);
    // The rectangles below are laid out against this size, and the later expectations measure
    // growth from it.
    dialog.resize(400, 300);
    QWidget fixed(&dialog), corner(&dialog), stretch(&dialog), bottom(&dialog);
    // The last argument picks the edges a control follows: 3 holds it at the top left, 12 moves it
    // with the bottom right corner, 15 stretches it both ways, 13 stretches its width and moves it
    // down.
    dialog.AddAnchoredControl(&fixed, 10, 10, 50, 20, 3);
    dialog.AddAnchoredControl(&corner, 300, 250, 80, 30, 12);
    dialog.AddAnchoredControl(&stretch, 10, 40, 200, 100, 15);
    dialog.AddAnchoredControl(&bottom, 10, 260, 100, 20, 13);
    dialog.AddAnchoredControl(&fixed, 12, 12, 50, 20, 3); // registered again: one record
    EXPECT_EQ(dialog.anchoredControls().size(), 4);
    dialog.show();
    QApplication::processEvents();
    dialog.resize(440, 340);
    QApplication::processEvents();
    // The second registration's rectangle replaced the first, so the control sits at 12, 12 and
    // not at 10, 10.
    EXPECT_EQ(fixed.geometry(), QRect(12, 12, 50, 20));
    // The dialog grew by 40 each way: corner keeps its size and moves from 300, 250 to 340, 290,
    // stretch goes from 200 x 100 to 240 x 140, and bottom moves from 260 to 300 while widening
    // from 100 to 140.
    EXPECT_EQ(corner.geometry(), QRect(340, 290, 80, 30));
    EXPECT_EQ(stretch.geometry(), QRect(10, 40, 240, 140));
    EXPECT_EQ(bottom.geometry(), QRect(10, 300, 140, 20));
    dialog.resize(400, 280); // below the placed size: the dialog keeps the room its controls were placed in
    QApplication::processEvents();
    EXPECT_EQ(dialog.size(), QSize(400, 300));
    // Growing and shrinking again leaves no drift: the control is back at the rectangle it was
    // registered with.
    EXPECT_EQ(corner.geometry(), QRect(300, 250, 80, 30));
}

TEST(VemtoDialogTest, HelpOpensTheDialogsTopic)
{
    QStringList opened;
    // The opener is static, shared by the dialogs, and the lambda refers to a local list, so it
    // has to be set back to null before the test ends.
    VemtoDialog::setHelpOpener([&](const QString& p) { opened << p; });
    VemtoDialog plain(1);
    // No topic was set here, which makes Help() fall back to Welcome.html.
    plain.Help();
    VemtoDialog find(2);
    find.setHelpTopic("FindText.html");
    auto* edit = new QLineEdit(&find);
    find.show();
    edit->setFocus();
    // F1 goes to the focused edit and not to the dialog, which covers help asked for while a child
    // control has the focus.
    QTest::keyClick(edit, Qt::Key_F1);
    VemtoDialog::setHelpOpener(nullptr);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.at(0).endsWith("/help/Welcome.html"));
    EXPECT_TRUE(opened.at(1).endsWith("/help/FindText.html"));
}

// Builds a page for the wizard tests; the description is derived from the title, so "One" gives
// "One description". With an empty topic setHelpTopic is not called and the page keeps its initial
// one.
DlgWizardPane* page(QDialog* owner, const QString& title, const QString& topic = {})
{
    auto* p = new DlgWizardPane(500, owner);
    p->setWindowTitle(title);
    p->setDescription(title + " description");
    if (!topic.isEmpty())
        p->setHelpTopic(topic);
    return p;
}

TEST(WizardTest, StepWizardMovesThroughItsPages)
{
    DlgWizard1 wizard;
    DlgWizardPane* one = page(&wizard, "One");
    DlgWizardPane* two = page(&wizard, "Two");
    wizard.AddPage(one);
    wizard.AddPage(two);
    wizard.show();
    wizard.ShowCurrentPage();
    EXPECT_EQ(wizard.titleLabel()->text(), "One");
    EXPECT_EQ(wizard.descriptionLabel()->text(), "One description");
    // Button 36002 steps back, 36003 steps forward and 1 is OK. On the first of two pages only
    // forward is possible, and being the default button it also takes Enter.
    EXPECT_FALSE(wizard.button(36002)->isEnabled());
    EXPECT_TRUE(wizard.button(36003)->isEnabled());
    EXPECT_TRUE(wizard.button(36003)->isDefault());
    EXPECT_TRUE(one->isVisible());
    EXPECT_FALSE(two->isVisible());

    wizard.button(36003)->click();
    EXPECT_EQ(wizard.currentIndex(), 1);
    EXPECT_FALSE(wizard.button(36003)->isEnabled());
    // On the last page forward is disabled, so the default has to pass to OK; otherwise Enter
    // would have no usable button.
    EXPECT_TRUE(wizard.button(1)->isDefault());
    EXPECT_TRUE(wizard.button(36002)->isEnabled());
    EXPECT_TRUE(two->isVisible());

    wizard.button(36002)->click();
    EXPECT_TRUE(wizard.button(36003)->isEnabled());
    EXPECT_TRUE(wizard.button(36003)->isDefault());

    // Resizing stretches the page area and keeps the buttons at the bottom right.
    const QRect ok = wizard.button(1)->geometry();
    const QRect area = wizard.pageArea()->geometry();
    wizard.resize(wizard.size() + QSize(50, 30));
    QApplication::processEvents();
    EXPECT_EQ(wizard.button(1)->geometry(), ok.translated(50, 30));
    EXPECT_EQ(wizard.pageArea()->geometry().size(), area.size() + QSize(50, 30));
}

TEST(WizardTest, OnePageShowsNeitherBackNorNextAndEnterPressesOk)
{
    DlgWizard1 wizard;
    DlgWizardPane* only = page(&wizard, "Only");
    auto* edit = new QLineEdit(only);
    wizard.AddPage(only);
    wizard.show();
    wizard.ShowCurrentPage();
    EXPECT_FALSE(wizard.button(36002)->isVisible());
    EXPECT_FALSE(wizard.button(36003)->isVisible());
    EXPECT_TRUE(wizard.button(1)->isDefault());
    edit->setFocus();
    // The edit is a child of the page, not of the wizard itself, so Return must get from there to
    // the wizard's default button and close the whole wizard. Escape below has the same way to go.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_FALSE(wizard.isVisible());

    // The first wizard is already accepted and hidden, so the Escape case needs a fresh one.
    DlgWizard1 other;
    DlgWizardPane* p = page(&other, "P");
    auto* e = new QLineEdit(p);
    other.AddPage(p);
    other.show();
    other.ShowCurrentPage();
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

TEST(WizardTest, TreeItemWithoutPageShowsItsFirstChild)
{
    QStringList opened;
    VemtoDialog::setHelpOpener([&](const QString& p) { opened << p; });
    DlgWizard2 dialog;
    DlgWizardPane* general = page(&dialog, "General", "General.html");
    DlgWizardPane* editor = page(&dialog, "Editor", "Editor.html");
    // A null parent puts the page's item at the top level. It is added before the group, which
    // makes it topLevelItem(0) further down.
    dialog.AddPage(nullptr, general);
    auto* group = new QTreeWidgetItem(dialog.tree());
    group->setText(0, "Group");
    dialog.AddPage(group, editor);
    dialog.show();
    dialog.Help(); // nothing selected: the dialog's own topic
    // The group item was made by hand and has no page; selecting it shows the page of its first
    // child, title included.
    group->setSelected(true);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(general->isVisible());
    EXPECT_EQ(dialog.titleLabel()->text(), "Editor");
    // Clearing first leaves General as the only selected item, so Help() takes its topic from that
    // page.
    dialog.tree()->clearSelection();
    dialog.tree()->topLevelItem(0)->setSelected(true);
    dialog.Help();
    VemtoDialog::setHelpOpener(nullptr);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.at(0).endsWith("Welcome.html"));
    EXPECT_TRUE(opened.at(1).endsWith("General.html"));
}

TEST(WizardTest, TabbedPagesShowTheSelectedOne)
{
    DlgWizard3 dialog;
    DlgWizardPane* a = page(&dialog, "A");
    DlgWizardPane* b = page(&dialog, "B");
    dialog.AddPage(a);
    dialog.AddPage(b);
    dialog.show();
    // An index of -1 names no tab; the first page is shown for it.
    dialog.ShowTab(-1);
    EXPECT_TRUE(a->isVisible());
    dialog.ShowTab(1);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(dialog.tabs()->tabText(1), "B");
}

// Members are built in order and destroyed in reverse, so the scratch home and the prompt recorder
// exist before the frame and outlive it. Keep frame last.
class SavePromptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.setLayoutFilePath(home.perUserFolder() + "/layout.xml");
        frame.OnCreate();
    }
    ScratchHome home;
    ScriptedPrompts prompts;
    CMainFrame frame;
};

TEST_F(SavePromptTest, SaveFilesDialogListsAndSavesTheCheckedDocuments)
{
    const QString existing = home.path() + "/exists.txt";
    // The temporary QFile creates an empty file and closes it at once, so this document has a real
    // file behind it.
    QFile(existing).open(QIODevice::WriteOnly);
    auto* unchangedWithFile = new FakeDocument(existing, false);
    auto* modified = new FakeDocument(home.path() + "/m.txt", true);
    auto* failing = new FakeDocument(home.path() + "/f.txt", true);
    failing->saveSucceeds = false;
    auto* neverSaved = new FakeDocument(QString(), false);
    for (ShellDocument* d : QList<ShellDocument*>{ unchangedWithFile, modified, failing, neverSaved })
        frame.addDocumentFrame(d);

    VemtoDlgSave dialog(&frame);
    // The dialog is not run with exec() here, so the test fills the list by calling this itself.
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), "Save Files");
    ASSERT_EQ(dialog.list()->count(), 3); // the unchanged one with a file is not listed
    // Rows are looked up by title, which keeps the test independent of the list's order.
    QStringList titles;
    for (int i = 0; i < 3; ++i) {
        titles << dialog.list()->item(i)->text();
        EXPECT_EQ(dialog.list()->item(i)->checkState(), Qt::Checked);
    }
    EXPECT_TRUE(titles.contains("Untitled"));
    EXPECT_EQ(dialog.list()->item(titles.indexOf("m.txt"))->toolTip(), home.path() + "/m.txt");
    dialog.list()->item(titles.indexOf("Untitled"))->setCheckState(Qt::Unchecked);
    dialog.accept();
    EXPECT_EQ(modified->saves, 1);
    EXPECT_EQ(modified->changeState(), 0);
    // A failed save keeps the dialog open: the document stays modified and listed, checked;
    // nothing is given up yet.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(failing->changeState(), 1);
    EXPECT_EQ(neverSaved->changeState(), 0);
    // The saved document has left the list; the failing one and the unchecked untitled one remain.
    ASSERT_EQ(dialog.list()->count(), 2);
    const int failingRow = dialog.documentAt(0) == failing ? 0 : 1;
    EXPECT_EQ(dialog.documentAt(failingRow), failing);
    EXPECT_EQ(dialog.list()->item(failingRow)->checkState(), Qt::Checked);
    // Unchecked, it is given up explicitly.
    dialog.list()->item(failingRow)->setCheckState(Qt::Unchecked);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Still one attempt: the second accept() did not try to save the unchecked row again.
    EXPECT_EQ(failing->saves, 1);
    EXPECT_EQ(failing->changeState(), 2);
    EXPECT_EQ(neverSaved->changeState(), 2);
    EXPECT_EQ(neverSaved->saves, 0);
}

TEST_F(SavePromptTest, FilesOfOneNameAreToldApartByTheirPathInTheProject)
{
    const QString root = home.path() + "/work";
    const QString wsPath = writeOneProjectWorkspace(root, "P");
    ASSERT_FALSE(wsPath.isEmpty());
    ASSERT_TRUE(frame.openWorkspaceOrProject(wsPath));
    auto* first = new FakeDocument(root + "/P/src/a/Main.java", true);
    auto* second = new FakeDocument(root + "/P/src/b/Main.java", true);
    auto* outside = new FakeDocument(home.path() + "/elsewhere/Main.java", true);
    auto* single = new FakeDocument(root + "/P/src/a/Other.java", true);
    for (ShellDocument* d : QList<ShellDocument*>{ first, second, outside, single })
        frame.addDocumentFrame(d);

    QStringList lines;
    // PromptSaveModified runs the dialog itself, so this handler plays the user and returns the
    // code the dialog ended with. Dialogs of another type are rejected.
    prompts.onDialog = [&](QDialog* dialog) {
        auto* save = qobject_cast<VemtoDlgSave*>(dialog);
        if (!save)
            return int(QDialog::Rejected);
        save->show();
        for (int i = 0; i < save->list()->count(); ++i)
            lines << save->list()->item(i)->text();
        // The user leaves the second Main.java out: Space on its line, then OK.
        const int row = lines.indexOf("src/b/Main.java");
        if (row >= 0) {
            save->list()->setFocus();
            save->list()->setCurrentRow(row);
            QTest::keyClick(save->list(), Qt::Key_Space);
        }
        QTest::mouseClick(save->button(PromptService::IDOK), Qt::LeftButton);
        return save->result();
    };
    EXPECT_TRUE(PromptSaveModified(&frame, false));
    // Two files in the project share the name Main.java and get their path within the project, the
    // one outside gets its full path, and Other.java is unique, so its bare name is enough.
    QStringList expected{ "src/a/Main.java", "src/b/Main.java", QDir::toNativeSeparators(outside->path()), "Other.java" };
    expected.sort();
    lines.sort();
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(first->saves, 1);
    EXPECT_EQ(second->saves, 0);
    // Leaving a row unchecked is a decision, not a cancel: the prompt returned true and the
    // document counts as given up.
    EXPECT_EQ(second->changeState(), 2);
}

TEST_F(SavePromptTest, DiscardAllDeclinesEverything)
{
    auto* a = new FakeDocument(home.path() + "/a.txt", true);
    auto* b = new FakeDocument(home.path() + "/b.txt", true);
    frame.addDocumentFrame(a);
    frame.addDocumentFrame(b);
    VemtoDlgSave dialog(&frame);
    dialog.OnInitDialog();
    // Discard All overrides the check marks: both rows are still checked, yet neither document is
    // saved and the dialog ends as accepted.
    dialog.button(36091)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(a->changeState(), 2);
    EXPECT_EQ(b->changeState(), 2);
    EXPECT_EQ(a->saves + b->saves, 0);
}

TEST_F(SavePromptTest, UntitledDocumentsAreAskedOneByOne)
{
    auto* first = new FakeDocument(QString(), true);
    auto* second = new FakeDocument(QString(), true);
    auto* titled = new FakeDocument(home.path() + "/t.txt", false);
    frame.addDocumentFrame(second);
    frame.addDocumentFrame(first);
    frame.addDocumentFrame(titled);
    prompts.answers = { 15 }; // "Discard All" on the first untitled one
    EXPECT_TRUE(PromptSaveModified(&frame, false));
    // One question for two untitled documents: the answer 15 also covers the one not asked about
    // yet.
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.first().text, "Save file: Untitled?");
    QStringList labels;
    for (const auto& b : prompts.asked.first().buttons)
        labels << b.text;
    EXPECT_EQ(labels, (QStringList{ "Save ", "Don't Save", "Discard All" }));
    EXPECT_TRUE(prompts.dialogs.isEmpty()); // no titled modified document: no dialog
    QApplication::processEvents();
    // Both untitled documents are closed, while the unmodified one with a path stays.
    EXPECT_EQ(frame.documentList(), QList<ShellDocument*>{ titled });
}

// Save, then the file-name dialog cancelled (or the save failed): the untitled document stays
// open and modified, and the close stops; only Don't Save or Discard All give its text up.
TEST_F(SavePromptTest, SaveThenCancelledNameKeepsTheUntitledDocumentAndStopsTheClose)
{
    auto* doc = new FakeDocument(QString(), true);
    doc->saveSucceeds = false; // the file-name dialog was cancelled
    frame.addDocumentFrame(doc);
    prompts.answers = { PromptService::IDYES };
    EXPECT_FALSE(PromptSaveModified(&frame, false));
    // Pending events run first, so that a close still waiting in the queue would show up in the
    // list.
    QApplication::processEvents();
    EXPECT_EQ(frame.documentList(), QList<ShellDocument*>{ doc });
    EXPECT_EQ(doc->changeState(), 1);
    prompts.answers = { PromptService::IDNO }; // Don't Save
    EXPECT_TRUE(PromptSaveModified(&frame, false));
    QApplication::processEvents();
    EXPECT_TRUE(frame.documentList().isEmpty());
}

TEST_F(SavePromptTest, SkipFlagPassesOverTheActiveDocument)
{
    auto* other = new FakeDocument(QString(), true);
    auto* active = new FakeDocument(QString(), true);
    frame.addDocumentFrame(other);
    frame.addDocumentFrame(active);
    frame.show();
    QApplication::processEvents();
    ASSERT_EQ(frame.activeDocument(), active);
    prompts.answers = { PromptService::IDNO };
    // With true the active document is passed over: two untitled documents are modified, but only
    // the other one is asked about and closed.
    EXPECT_TRUE(PromptSaveModified(&frame, true));
    EXPECT_EQ(prompts.asked.size(), 1);
    QApplication::processEvents();
    EXPECT_EQ(frame.documentList(), QList<ShellDocument*>{ active });
}

} // namespace
