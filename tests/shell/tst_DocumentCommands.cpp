// The commands on one open document and on the document tabs, with real files: reload,
// rename (also a change of letter case only), delete to the trash, the closes, the File
// menu's Close caption, page setup's margin order and the tab menu.

#include "OffscreenProgramTest.h"

#include "editors/CGenericEditorDoc.h"
#include "shell/CChildFrame.h"
#include "shell/DocumentTabBar.h"
#include "shell/ShellIds.h"
#include "shell/kit/CVemtoPageSetupDialog.h"
#include "shell/kit/DlgRename.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <Qsci/qsciscintillabase.h>

#include <gtest/gtest.h>

using namespace ShellIds;

namespace {

class DocumentCommandsTest : public OffscreenProgramTest
{
protected:
    ShellDocument* open(const QString& name, const QByteArray& text) { return openFile(name, text); }
    // Reads the text from the editor control and not from disk, so a test can tell what is in
    // memory from what is in the file.
    QByteArray textOf(ShellDocument* d) const
    {
        auto* editor = qobject_cast<QsciScintillaBase*>(d->view());
        const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        // SCI_GETTEXT also writes a closing zero byte, so the buffer is one longer than the text
        // and loses that byte again: "old\n" needs 5 bytes and returns 4.
        QByteArray bytes(int(length) + 1, '\0');
        editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, (unsigned long)(length + 1), static_cast<void*>(bytes.data()));
        bytes.chop(1);
        return bytes;
    }
    // Answers the rename dialog with a new name.
    void renameTo(const QString& name)
    {
        // The name is captured by value because the handler runs after renameTo has returned.
        prompts.onDialog = [name](QDialog* dialog) {
            auto* rename = qobject_cast<DlgRename*>(dialog);
            if (!rename)
                return int(QDialog::Rejected);
            rename->nameEdit()->setText(name);
            rename->accept();
            // accept() may refuse the name and leave the dialog open, so the handler passes on the
            // dialog's real result and not a fixed Accepted.
            return rename->result();
        };
    }
    QStringList trashed() const
    {
        QStringList names;
        // The desktop trash keeps its files under Trash/files in the user's data folder; this one
        // lies inside the scratch home.
        QDirIterator it(home.path() + QStringLiteral("/data/Trash/files"), QDir::Files);
        while (it.hasNext())
            names << QFileInfo(it.next()).fileName();
        return names;
    }
};

} // namespace

TEST_F(DocumentCommandsTest, ReloadAsksAndReadsTheFileAgainButNotAnUntitledDocument)
{
    ShellDocument* d = open(QStringLiteral("a.txt"), "old\n");
    ASSERT_NE(d, nullptr);
    // The file changes behind the editor's back, so from here on the text in memory and the text
    // on disk differ and show which one a reload used.
    writeFile(d->path(), "new text\n");
    prompts.answers = { PromptService::IDNO };
    ASSERT_TRUE(frame->routeCommand(ID_RELOAD_FROM_DISK));
    // Answering No leaves the old text in the editor although the file already holds the new one.
    EXPECT_EQ(textOf(d), QByteArray("old\n"));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Confirmation: Reload ") + d->path() + QStringLiteral(" ?"));
    prompts.answers = { PromptService::IDYES };
    frame->routeCommand(ID_RELOAD_FROM_DISK);
    EXPECT_EQ(textOf(d), QByteArray("new text\n"));
    EXPECT_FALSE(d->isModified());

    // The file gone: nothing to reload from.
    QFile::remove(d->path());
    // Emptied so that the count below covers only the message for the missing file.
    prompts.asked.clear();
    frame->routeCommand(ID_RELOAD_FROM_DISK);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("In memory file cannot be reloaded."));
    // The failed reload must not empty the editor, which now holds the only copy of the text.
    EXPECT_EQ(textOf(d), QByteArray("new text\n"));
}

TEST_F(DocumentCommandsTest, ReloadOfAnEditedDocumentSaysThatTheEditsGo)
{
    ShellDocument* d = open(QStringLiteral("a.txt"), "old\n");
    ASSERT_NE(d, nullptr);
    auto* editor = qobject_cast<QsciScintillaBase*>(d->view());
    // Inserts at position 0; the ul suffix picks the SendScintilla overload that takes a number
    // and a string.
    editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0ul, "typed ");
    ASSERT_TRUE(d->isModified());
    prompts.answers = { PromptService::IDNO };
    ASSERT_TRUE(frame->routeCommand(ID_RELOAD_FROM_DISK));
    ASSERT_EQ(prompts.asked.size(), 1);
    // For an edited document the usual question gets a second line with the warning about lost
    // changes; the unedited case above has the first line alone.
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Confirmation: Reload ") + d->path() + QStringLiteral(" ?\n")
                                         + CGenericEditorDoc::UnsavedChangesLostText());
    EXPECT_EQ(textOf(d), QByteArray("typed old\n"));
}

TEST_F(DocumentCommandsTest, ARenameThatOnlyChangesCaseMovesTheFile)
{
    ShellDocument* d = open(QStringLiteral("notes.txt"), "text\n");
    ASSERT_NE(d, nullptr);
    // Taken before the rename, because path() gives the new name afterwards.
    const QString old = d->path();
    renameTo(QStringLiteral("Notes.txt"));
    frame->routeCommand(ID_RENAME_FILE);
    const QString renamed = work.filePath(QStringLiteral("Notes.txt"));
    EXPECT_EQ(d->path(), renamed);
    EXPECT_TRUE(QFileInfo::exists(renamed));
    // This relies on a file system that tells letter case apart; on one that ignores case the old
    // name would still be found.
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(readFile(renamed), QByteArray("text\n"));
    // Saving writes the new name, never the old one again.
    qobject_cast<QsciScintillaBase*>(d->view())->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "more ");
    ASSERT_TRUE(frame->routeCommand(ID_SAVE));
    EXPECT_EQ(readFile(renamed), QByteArray("more text\n"));
    EXPECT_FALSE(QFileInfo::exists(old));
}

TEST_F(DocumentCommandsTest, ARenameOntoAnExistingFileOrCancelledChangesNothing)
{
    ShellDocument* d = open(QStringLiteral("one.txt"), "1\n");
    writeFile(work.filePath(QStringLiteral("two.txt")), "2\n");
    ASSERT_NE(d, nullptr);
    const QString old = d->path();
    frame->routeCommand(ID_RENAME_FILE); // the dialog is cancelled
    EXPECT_EQ(d->path(), old);
    renameTo(QStringLiteral("two.txt"));
    frame->routeCommand(ID_RENAME_FILE);
    EXPECT_EQ(d->path(), old);
    ASSERT_FALSE(prompts.asked.isEmpty());
    // Only the start is compared, since the text that follows it is not fixed by this test. The
    // whole message is printed if the check fails.
    EXPECT_TRUE(prompts.asked.last().text.startsWith(QStringLiteral("Rename file failed :\n "))) << prompts.asked.last().text.toStdString();
    // Both files keep their own content: the target is not overwritten and the source is not
    // moved.
    EXPECT_EQ(readFile(work.filePath(QStringLiteral("two.txt"))), QByteArray("2\n"));
    EXPECT_EQ(readFile(old), QByteArray("1\n"));
}

TEST_F(DocumentCommandsTest, TheRenameDialogRefusesAFileWithoutAFolderOnDisk)
{
    DlgRename dialog;
    // SetPath shows only the file name for editing, and GetNewPath joins the edited name to the
    // original folder again, so x.txt becomes /no/such/folder/y.txt.
    dialog.SetPath(QStringLiteral("/no/such/folder/x.txt"));
    EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("x.txt"));
    dialog.nameEdit()->setText(QStringLiteral("y.txt"));
    EXPECT_EQ(dialog.GetNewPath(), QStringLiteral("/no/such/folder/y.txt"));
    dialog.accept();
    // accept() returned without accepting: the folder does not exist, so the dialog shows the
    // message and its result stays Rejected.
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Cannot rename in memory file."));
}

TEST_F(DocumentCommandsTest, DeleteAsksThenMovesTheFileToTheTrashAndClosesTheDocument)
{
    ShellDocument* d = open(QStringLiteral("gone.txt"), "bye\n");
    ASSERT_NE(d, nullptr);
    const QString path = d->path();
    // The edit makes the document modified, so a close that asked about saving would show up as an
    // extra prompt below.
    qobject_cast<QsciScintillaBase*>(d->view())->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "x");
    prompts.answers = { PromptService::IDNO };
    frame->routeCommand(ID_DELETE_FILE);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Delete ") + path + QStringLiteral(" ?"));
    ASSERT_EQ(prompts.asked[0].buttons.size(), 2);
    EXPECT_EQ(prompts.asked[0].buttons[0].text, QStringLiteral("Delete"));
    EXPECT_EQ(prompts.asked[0].buttons[1].text, QStringLiteral("Cancel"));
    // Cancelling keeps both the file on disk and the open document.
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(frame->documentList().size(), 1);

    prompts.answers = { PromptService::IDYES };
    frame->routeCommand(ID_DELETE_FILE);
    QApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(trashed().contains(QStringLiteral("gone.txt"))) << trashed().join(u',').toStdString();
    EXPECT_TRUE(frame->documentList().isEmpty()); // closed without a save question
    // Two questions in all, one for each delete command; the unsaved edit added none.
    EXPECT_EQ(prompts.asked.size(), 2);
}

TEST_F(DocumentCommandsTest, CloseOthersKeepsTheActiveDocumentAndCloseAllClosesEveryOne)
{
    ShellDocument* a = open(QStringLiteral("a.txt"), "a\n");
    ShellDocument* b = open(QStringLiteral("b.txt"), "b\n");
    ShellDocument* c = open(QStringLiteral("c.txt"), "c\n");
    ASSERT_TRUE(a && b && c);
    // The middle document is made active, so keeping simply the first or the last one would fail
    // the test.
    frame->activateDocument(b);
    frame->routeCommand(ID_CLOSE_OTHER_DOCUMENTS);
    // The list is read only after pending events have run, so that closes still in the queue are
    // finished.
    QApplication::processEvents();
    ASSERT_EQ(frame->documentList().size(), 1);
    EXPECT_EQ(frame->documentList().first(), b);
    // Opened next to b, so that Close All has two documents to close.
    open(QStringLiteral("d.txt"), "d\n");
    frame->routeCommand(ID_CLOSE_ALL_DOCUMENTS);
    QApplication::processEvents();
    EXPECT_TRUE(frame->documentList().isEmpty());
}

TEST_F(DocumentCommandsTest, TheFileMenusCloseNamesTheActiveDocument)
{
    // With no document open the command is disabled and shows its general caption; with one open
    // the caption carries the file's name.
    CmdUI none = frame->queryCommand(ID_CLOSE_ITEM);
    EXPECT_FALSE(none.enabled);
    EXPECT_EQ(none.text, QStringLiteral("Close selected item..."));
    ShellDocument* d = open(QStringLiteral("Main.java"), "class Main {}\n");
    ASSERT_NE(d, nullptr);
    const CmdUI ui = frame->queryCommand(ID_CLOSE_ITEM);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.text, QStringLiteral("Close Main.java"));
    frame->routeCommand(ID_CLOSE_ITEM);
    QApplication::processEvents();
    EXPECT_TRUE(frame->documentList().isEmpty());
}

TEST_F(DocumentCommandsTest, CopyFilePathPutsTheEditorsPathOnTheClipboard)
{
    ShellDocument* d = open(QStringLiteral("p.txt"), "p\n");
    ASSERT_NE(d, nullptr);
    frame->routeCommand(ID_COPY_FILE_PATH);
    // The full path is expected, not just the file name.
    EXPECT_EQ(QApplication::clipboard()->text(), d->path());
}

TEST_F(DocumentCommandsTest, PageSetupKeepsTheStoredMarginOrderTopBottomLeftRight)
{
    CGlobalSetting* s = CGlobalSetting::getInstance();
    const int stored[4] = { 100, 200, 300, 400 };
    // The stored order is top, bottom, left, right, and four different values make any swap
    // visible.
    std::copy(std::begin(stored), std::end(stored), s->printMargins);
    int shown[4] = {};
    prompts.onDialog = [&](QDialog* dialog) {
        auto* setup = qobject_cast<CVemtoPageSetupDialog*>(dialog);
        if (!setup)
            return int(QDialog::Rejected);
        using M = CVemtoPageSetupDialog::Margin;
        shown[0] = setup->margin(M::Top);
        shown[1] = setup->margin(M::Bottom);
        shown[2] = setup->margin(M::Left);
        shown[3] = setup->margin(M::Right);
        // Only the left margin changes. It is stored third, so the settings must become 100, 200,
        // 750, 400.
        setup->setMargin(M::Left, 750);
        return int(QDialog::Accepted);
    };
    frame->routeCommand(ID_PAGE_SETUP);
    // Copied into vectors because comparing the plain arrays would compare their addresses and not
    // their values.
    EXPECT_EQ(std::vector<int>(shown, shown + 4), std::vector<int>(stored, stored + 4));
    EXPECT_EQ(std::vector<int>(s->printMargins, s->printMargins + 4), (std::vector<int>{ 100, 200, 750, 400 }));
    // Cancel keeps them; Restore to Default gives one inch each.
    prompts.onDialog = [](QDialog* dialog) {
        // The defaults are set in the dialog, which is then rejected, so they must not reach the
        // settings: the left margin stays 750.
        if (auto* setup = qobject_cast<CVemtoPageSetupDialog*>(dialog))
            setup->OnRestoreDefault();
        return int(QDialog::Rejected);
    };
    frame->routeCommand(ID_PAGE_SETUP);
    EXPECT_EQ(s->printMargins[2], 750);
    CVemtoPageSetupDialog dialog;
    dialog.OnRestoreDefault();
    // One inch is 1000 here, so margins are counted in thousandths of an inch.
    EXPECT_EQ(dialog.margin(CVemtoPageSetupDialog::Top), 1000);
}

TEST_F(DocumentCommandsTest, TheTabMenuOffTheTabsOffersOnlyCloseAllAndTabGroupsStayDisabled)
{
    ShellDocument* d = open(QStringLiteral("t.txt"), "t\n");
    ASSERT_NE(d, nullptr);
    frame->resize(900, 600);
    // The frame is sized and shown first so that the tab has a real rectangle to aim at.
    frame->show();
    QApplication::processEvents();
    DocumentTabBar* tabs = frame->documentTabBar();
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(tabs->tabBar(), nullptr);
    const QRect tab = tabs->tabBar()->tabRect(0);
    // With a single tab, 50 pixels past its right edge at the same height is a point on the bar
    // but off the tabs. The caller owns the returned menu.
    std::unique_ptr<QMenu> off(tabs->menuAt(QPoint(tab.right() + 50, tab.center().y())));
    ASSERT_NE(off, nullptr);
    ASSERT_EQ(off->actions().size(), 1);
    EXPECT_EQ(off->actions()[0]->text(), QStringLiteral("&Close All"));
    std::unique_ptr<QMenu> on(tabs->menuAt(tab.center()));
    ASSERT_NE(on, nullptr);
    QStringList texts;
    for (QAction* a : on->actions())
        if (!a->isSeparator()) {
            texts << a->text();
            // Each action's data holds its command id. The check takes a whole range of ids, so
            // the tab group ids must stay together, with no other command between them.
            if (a->data().toInt() >= ID_MOVE_TO_PREVIOUS_TAB_GROUP && a->data().toInt() <= ID_NEW_VERTICAL_TAB_GROUP)
                EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        }
    EXPECT_EQ(texts.first(), QStringLiteral("Select"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Copy File Path to Clipboard")));
    EXPECT_FALSE(frame->queryCommand(ID_CANCEL_ALL_TAB_GROUPS).enabled);
    // The tab takes its editor frame's colour.
    EXPECT_EQ(tabs->frameAt(0)->GetTabColor(), CChildFrame::tabColorOf(QColor(100, 210, 150)));
}

// Saved, then changed by another program right after (the same size, well within a second):
// coming back to the program, or to the document's tab, asks about it.
TEST_F(DocumentCommandsTest, AChangeRightAfterASaveIsNoticedOnActivation)
{
    frame->show();
    // A second window is needed to take the activation away, so that the main frame can be
    // activated again later.
    QWidget other;
    other.show();
    ShellDocument* a = open(QStringLiteral("a.txt"), "a\n");
    ShellDocument* b = open(QStringLiteral("b.txt"), "b\n");
    ASSERT_TRUE(a && b);
    auto* editor = qobject_cast<QsciScintillaBase*>(a->view());
    editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0ul, "x");
    // b was opened last, so a is brought to the front first; otherwise the save would go to b.
    frame->activateDocument(a);
    ASSERT_TRUE(frame->routeCommand(ID_SAVE));
    // "a\n" with the x in front is 3 bytes, and "yz\n" written below is 3 bytes too, so the size
    // gives nothing away and the change must be noticed by other means.
    ASSERT_EQ(QFileInfo(a->path()).size(), 3);
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The file system stamps times from a clock of a few milliseconds; any other program
    // writes later than that.
    QThread::msleep(30);
    writeFile(a->path(), "yz\n");
    prompts.asked.clear();
    prompts.answers = {PromptService::IDYES};
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QApplication::processEvents();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Warning: The file has been modified externally."));
    // Answering Yes loaded the other program's text in place of the saved one.
    EXPECT_EQ(textOf(a), QByteArray("yz\n"));

    // The document's tab coming to the front asks too.
    frame->activateDocument(b);
    QThread::msleep(30);
    writeFile(a->path(), "a changed again\n");
    prompts.answers = {PromptService::IDNO};
    frame->activateDocument(a);
    QApplication::processEvents();
    // The list was not cleared in between: one question came from the window's activation and one
    // from the tab's.
    ASSERT_EQ(prompts.asked.size(), 2);
    // Answering No keeps the text in the editor, although the file now holds a longer one.
    EXPECT_EQ(textOf(a), QByteArray("yz\n"));
}
