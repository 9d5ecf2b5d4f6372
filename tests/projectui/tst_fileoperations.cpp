/*
 * Drives the project tree pane as a user does, with menu commands, keys, mouse clicks, the
 * clipboard and drops, and compares the disk, the project model and the tree afterwards. The
 * fixture loads a workspace into a host, shows the pane on it and expands the tree; questions go
 * to a recorder that answers from a list set before the command that asks. Larger tests run tables
 * of cases: they write source and target files, let chosen writes fail through a hook, paste, and
 * then check what arrived, what stayed and what was said. Copies can run in threads and watcher
 * events arrive through the event loop, so results are read after waiting.
 */
#include "ProjectUiFixture.h"

#include "projectui/ProjectDirectoryChanges.h"
#include "projectui/ProjectDirectoryWatcher.h"
#include "projectui/ProjectFileOperations.h"
#include "projectui/ProjectTreeImages.h"

#include "foundation/FileUtils.h"
#include "foundation/FolderCopy.h"
#include "project/AdmCustomFile.h"
#include "project/AdmFile.h"
#include "project/AdmSource.h"
#include "support/FileKinds.h"
#include "support/SmallFileSystem.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <cstdio>
#include <cerrno>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

// The text "<missing>" stands for a file that cannot be opened. It keeps such a file apart from an
// empty one, and tables of expected contents use it to say that a file must not be there.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Base for the tests of this file: a loaded workspace with its pane shown and its tree fully
// expanded, so that items can be found by their text from the start.
class FileOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The workspace has to be loaded before the pane is made and its tree built from the host.
        // An assertion here also stops the set-up before the pane works on an empty host.
        ASSERT_TRUE(host.load(fixture.workspacePath()));
        pane = std::make_unique<PanProjectManager>(host);
        pane->resize(400, 800);
        // The pane is given a size and shown because later tests use item positions, clicks and
        // label editors, which need a tree that has been laid out.
        pane->show();
        pane->RebuildTree();
        ExpandWholeProjectTree(*pane->tree());
    }
    void TearDown() override
    {
        // A copy may still be running if a test stopped early. Waiting here keeps it from writing
        // into the fixture's folder while that folder is being removed.
        WaitForFolderCopyThreads(30000);
        host.ws.reset();
        pane.reset();
        CGlobalSetting::removeInstance();
    }
    ProjectTreeItem* item(const QString& text) { return findItem(pane->tree(), text); }
    // Replaces the selection with the items of these texts. Each text has to be in the tree, since
    // the items are used without a check, and the list must not be empty because its first text
    // becomes the current item.
    void select(const QStringList& texts)
    {
        pane->tree()->clearSelection();
        for (const QString& t : texts)
            item(t)->setSelected(true);
        // Setting the current item would normally select it alone. NoUpdate leaves the selection
        // made in the loop as it is.
        pane->tree()->setCurrentItem(item(texts.first()), 0, QItemSelectionModel::NoUpdate);
    }
    // The label editor is a child of the tree. An editor that was closed but not yet deleted is
    // still among the children, so only a visible one counts; null means that no label is being
    // edited.
    QLineEdit* editor() const
    {
        for (QLineEdit* line : pane->tree()->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    }
    // Types the name into the open label editor and ends it with the key.
    void finishEdit(const QString& text, Qt::Key key)
    {
        QLineEdit* line = editor();
        ASSERT_NE(line, nullptr);
        // A null string leaves the proposed name in the editor, while an empty but not null string
        // would clear it.
        if (!text.isNull())
            line->setText(text);
        QTest::keyClick(line, key);
        QCoreApplication::processEvents();
        // A closed editor is deleted later, and a plain processEvents does not carry out such
        // deletions here. Sending them explicitly makes sure the old editor is gone before the
        // next one is looked up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The members are destroyed from the last to the first, so the pane goes before the host it
    // was built with, and the recorder of prompts goes last.
    RecordingPrompts prompts;
    ProjectFixture fixture;
    TestHost host;
    std::unique_ptr<PanProjectManager> pane;
};

TEST_F(FileOperationsTest, NewFolderProposesTheNextFreeNameAndEscapeStillCreates)
{
    const QString acme = fixture.root + "/App/src/com/acme";
    // "NewFolder" and "NewFolder2" are taken, so the next proposal is "NewFolder3"; no file has
    // the proposed file name yet, so that one comes without a number.
    QDir().mkpath(acme + "/NewFolder");
    QDir().mkpath(acme + "/NewFolder2");
    EXPECT_EQ(ProjectFileOperations::proposeName(acme, true), "NewFolder3");
    EXPECT_EQ(ProjectFileOperations::proposeName(acme, false), "NewFile.txt");
    select({ "acme" });
    pane->OnCmdMsg(16003);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "NewFolder3");
    // Escape ends the editing but not the creation: the folder is made under the name that was
    // proposed.
    finishEdit(QString(), Qt::Key_Escape);
    EXPECT_TRUE(QFileInfo(acme + "/NewFolder3").isDir());
    EXPECT_FALSE(pane->fileOperations().isNaming());
    ProjectTreeItem* made = item("NewFolder3");
    ASSERT_NE(made, nullptr);
    // A tree item with an object is tied to the project model. An item left over from the editing
    // would have none.
    EXPECT_NE(made->object(), nullptr);

    select({ "acme" });
    pane->OnCmdMsg(16098);
    finishEdit("Notes.txt", Qt::Key_Return);
    EXPECT_TRUE(QFileInfo::exists(acme + "/Notes.txt"));
    EXPECT_NE(item("Notes.txt"), nullptr);
}

TEST_F(FileOperationsTest, ATakenNewFileNameOffersRetryAndCancelDropsTheItem)
{
    const QString acme = fixture.root + "/App/src/com/acme";
    select({ "acme" });
    pane->OnCmdMsg(16098);
    writeFixtureFile(acme + "/NewFile.txt", "older\n"); // taken meanwhile
    prompts.answers = { PromptService::IDYES };       // Retry
    finishEdit(QString(), Qt::Key_Return);
    EXPECT_EQ(prompts.texts, QStringList{ "Error: Cannot create file" });
    EXPECT_EQ(prompts.buttons.first(), "Retry|Cancel");
    ASSERT_NE(editor(), nullptr); // open again
    prompts.answers = { PromptService::IDNO };         // Cancel
    finishEdit(QString(), Qt::Key_Return);
    EXPECT_EQ(readAll(acme + "/NewFile.txt"), "older\n");
    EXPECT_FALSE(pane->fileOperations().isNaming());
    // The search covers the whole tree. The item that was being named must be gone after Cancel,
    // so whatever is still called NewFile.txt has to belong to a real file.
    const QList<QTreeWidgetItem*> newItems = pane->tree()->findItems("NewFile.txt", Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* i : newItems)
        EXPECT_NE(ProjectManagerTreeCtrl::asItem(i)->object(), nullptr); // only the node of the file on disk
}

TEST_F(FileOperationsTest, RefusedNamesLeaveTheDiskUnchanged)
{
    const QString acme = fixture.root + "/App/src/com/acme";
    const QStringList before = QDir(fixture.root + "/App/src/com").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Each name would lead out of the folder or into another one: "../escaped" typed in acme would
    // land beside acme in com. This is why both folders are compared at the end.
    for (const QString& name : { QString("../escaped"), QString(".."), QString("a/b") }) {
        select({ "acme" });
        pane->OnCmdMsg(16003);
        // First the name is tried for a new folder, where Cancel answers the error, and then for
        // renaming Main.java.
        prompts.answers = { PromptService::IDNO };
        finishEdit(name, Qt::Key_Return);
        select({ "Main.java" });
        pane->OnCmdMsg(16101);
        // Drops the message of the new-folder attempt, so that the next check sees the rename's
        // message alone.
        prompts.texts.clear();
        finishEdit(name, Qt::Key_Return);
        EXPECT_EQ(prompts.texts, QStringList{ "Error: Cannot rename Folder" }) << name.toStdString();
        // A refused rename can leave the editor open. Ending it with the old name closes it
        // without a change, so the next round starts clean.
        if (editor())
            finishEdit("Main.java", Qt::Key_Return);
    }
    EXPECT_EQ(QDir(fixture.root + "/App/src/com").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(QDir(acme).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({ "Main.java", "notes.md" }));
}

TEST_F(FileOperationsTest, RenamingAnOpenJavaFileToTextAsksAndSwitchesTheIcon)
{
    const QString main = fixture.root + "/App/src/com/acme/Main.java";
    // The host has to list the file as open, for only then is there a document to reopen and a
    // question to ask.
    host.openDocuments.append(main);
    select({ "Main.java" });
    pane->OnCmdMsg(16101);
    prompts.answers = { PromptService::IDNO }; // Cancel: rename all the same, document stays
    finishEdit("Main.txt", Qt::Key_Return);
    EXPECT_EQ(prompts.texts, QStringList{ "Warning: File type is changed." });
    EXPECT_EQ(prompts.buttons.first(), "Reopen|Cancel");
    EXPECT_TRUE(QFileInfo::exists(fixture.root + "/App/src/com/acme/Main.txt"));
    ProjectTreeItem* renamed = item("Main.txt");
    ASSERT_NE(renamed, nullptr);
    // The icon has to follow the new extension even though the user chose not to reopen the
    // document.
    EXPECT_EQ(renamed->image(), 4);
    EXPECT_TRUE(host.closed.isEmpty());
}

TEST_F(FileOperationsTest, DeleteMovesToTheTrash)
{
    // The test's own home for the desktop's trash.
    QTemporaryDir dataHome;
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    // Puts the environment variable back when the test leaves the scope, also after a failed
    // assertion. qgetenv gives an empty value for a variable that was not set, and in that case it
    // is unset again.
    struct Restore {
        QByteArray value;
        ~Restore() { value.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", value); }
    } restore{ oldDataHome };
    const QString readme = fixture.root + "/App/src/readme.txt";
    select({ "readme.txt" });
    prompts.answers = { PromptService::IDYES };
    // The first deletion goes through the Delete key and the second, cancelled one through command
    // 16077, so both ways into the deletion are covered.
    QTest::keyClick(pane->tree(), Qt::Key_Delete);
    EXPECT_EQ(prompts.texts, QStringList{ "Confirmation: Delete selected objects?" });
    EXPECT_FALSE(QFileInfo::exists(readme));
    EXPECT_EQ(item("readme.txt"), nullptr);
    // In the desktop's trash of the test's home, or of the temporary folder's volume.
    EXPECT_EQ(readAll(dataHome.path() + "/Trash/files/readme.txt"), "x\n");
    // Cancel deletes nothing.
    select({ "Main.java" });
    prompts.answers = { PromptService::IDNO };
    pane->OnCmdMsg(16077);
    EXPECT_TRUE(QFileInfo::exists(fixture.root + "/App/src/com/acme/Main.java"));
}

TEST_F(FileOperationsTest, ExcludeKeepsTheFolderAndRewritesTheProjectFile)
{
    select({ "Source ./test" });
    // Checked before the exclusion as well, so that the opposite result below is a change made by
    // the command.
    EXPECT_TRUE(pane->watcher().isWatching(fixture.root + "/App/test"));
    prompts.answers = { PromptService::IDYES };
    pane->OnCmdMsg(16004);
    EXPECT_EQ(prompts.texts, QStringList{ "Exclude Source ./test ?" });
    // Excluding takes the folder out of the project alone: the watch ends, the item and the model
    // entry go and the project file is rewritten, while the files on disk stay.
    EXPECT_FALSE(pane->watcher().isWatching(fixture.root + "/App/test"));
    EXPECT_TRUE(QFileInfo(fixture.root + "/App/test/TestMain.java").exists());
    EXPECT_EQ(item("Source ./test"), nullptr);
    EXPECT_EQ(host.ws->findProject("App")->sourceFolders().size(), 1u);
    EXPECT_FALSE(readAll(fixture.root + "/App/App.cpj").contains("/test"));
}

TEST_F(FileOperationsTest, CopyAndPasteThroughTheClipboardThenCutMoves)
{
    const QString test = fixture.root + "/App/test";
    select({ "readme.txt" });
    pane->OnCmdMsg(16075);
    // Copy puts the path on the clipboard and touches no file; the copying happens with Paste,
    // command 16076.
    EXPECT_EQ(ProjectManagerTreeCtrl::clipboardFiles(), QStringList{ fixture.root + "/App/src/readme.txt" });
    select({ "Source ./test" });
    pane->OnCmdMsg(16076);
    EXPECT_TRUE(QFileInfo::exists(test + "/readme.txt"));
    EXPECT_TRUE(QFileInfo::exists(fixture.root + "/App/src/readme.txt"));
    EXPECT_NE(findItem(pane->tree(), "readme.txt"), nullptr);

    select({ "lib.JAR" });
    pane->OnCmdMsg(16081);
    select({ "Source ./test" });
    pane->OnCmdMsg(16076);
    EXPECT_TRUE(QFileInfo::exists(test + "/lib.JAR"));
    EXPECT_FALSE(QFileInfo::exists(fixture.root + "/App/src/lib.JAR"));
    // A finished move uses up the cut list. If it stayed, a second Paste would look for files that
    // are no longer there.
    EXPECT_TRUE(ProjectManagerTreeCtrl::clipboardFiles().isEmpty());

    // A cut whose list another program replaced copies instead.
    select({ "Main.java" });
    pane->OnCmdMsg(16081);
    // The new data names the same file but does not come from the tree's own cut. The clipboard
    // takes ownership of the object, so it is not deleted here.
    auto* other = new QMimeData;
    other->setUrls({ QUrl::fromLocalFile(fixture.root + "/App/src/com/acme/Main.java") });
    QApplication::clipboard()->setMimeData(other);
    select({ "Source ./test" });
    pane->OnCmdMsg(16076);
    EXPECT_TRUE(QFileInfo::exists(test + "/Main.java"));
    // With the mark of the cut gone, Paste may only copy, because removing the source was no
    // longer asked for.
    EXPECT_TRUE(QFileInfo::exists(fixture.root + "/App/src/com/acme/Main.java"));
}

TEST_F(FileOperationsTest, AFolderIsNeverCopiedIntoItself)
{
    const QString com = fixture.root + "/App/src/com";
    const QStringList before = QDir(com).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    select({ "com" });
    pane->OnCmdMsg(16075);
    select({ "acme" });
    pane->OnCmdMsg(16076);
    // The target acme lies inside the copied folder com. A copy would find its own result while it
    // runs, so the paste is refused before the first file is written.
    EXPECT_EQ(prompts.texts, QStringList{ "Error: Cannot copy folder to subfolder." });
    EXPECT_EQ(QDir(com).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(QDir(com + "/acme").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({ "Main.java", "notes.md" }));
    // A sibling whose name starts alike is no subfolder.
    EXPECT_FALSE(ProjectFileOperations::isSameOrInside(fixture.root + "/App/src/community", com));
    EXPECT_TRUE(ProjectFileOperations::isSameOrInside(com + "/acme", com));
}

TEST_F(FileOperationsTest, ImportFolderCopiesTheChosenTreeAndRefusesItsOwnSubfolder)
{
    writeFixtureFile(fixture.root + "/Ext/tree/a/One.java", "class One {}\n");
    writeFixtureFile(fixture.root + "/Ext/tree/Two.txt", "two\n");
    prompts.folder = fixture.root + "/Ext/tree/"; // a trailing separator still gives the name
    select({ "Source ./test" });
    CmdUI ui;
    ui.id = 16110;
    // The menu state is asked for as the user interface would do before it shows the command, and
    // the command must be on offer for a source folder.
    ASSERT_TRUE(pane->OnUpdateCmdUI(ui));
    EXPECT_TRUE(ui.enabled);
    pane->OnCmdMsg(16110);
    // The import hands its copying to threads, so the target is complete only after they have
    // ended.
    ASSERT_TRUE(WaitForFolderCopyThreads(10000));
    EXPECT_EQ(readAll(fixture.root + "/App/test/tree/a/One.java"), "class One {}\n");
    EXPECT_EQ(readAll(fixture.root + "/App/test/tree/Two.txt"), "two\n");
    // The model has to know the new folder too, not just the disk.
    EXPECT_NE(host.ws->findProject("App")->findSourceSubfolder(fixture.root + "/App/test/tree"), nullptr);
    EXPECT_TRUE(prompts.texts.isEmpty());

    // The folder that holds the target is never copied into it.
    const QStringList before = QDir(fixture.root + "/App/src/com/acme").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    prompts.folder = fixture.root + "/App/src/com";
    select({ "acme" });
    pane->OnCmdMsg(16110);
    ASSERT_TRUE(WaitForFolderCopyThreads(10000));
    EXPECT_EQ(prompts.texts, QStringList{ "Error: Cannot copy folder to subfolder." });
    EXPECT_EQ(QDir(fixture.root + "/App/src/com/acme").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

TEST_F(FileOperationsTest, AMissingSourceFolderTakesFilesOnceItExists)
{
    // A project whose source folder is not on disk when the workspace is loaded.
    AdmProject* gone = host.ws->findProject("Gone");
    AdmSource* source = gone->sourceFolders().front().get();
    ProjectTreeItem* sourceItem = pane->itemOf(source);
    ASSERT_NE(sourceItem, nullptr);
    writeFixtureFile(source->getPath() + "/p/Made.java", "package p;\nclass Made {}\n");
    // Looks again for source folders that were missing. The one made just now gets its files into
    // the model, its normal icon and a watch on the disk.
    pane->ReviveMissingSources();
    EXPECT_NE(gone->findSourceFile(source->getPath() + "/p/Made.java"), nullptr);
    EXPECT_EQ(sourceItem->image(), int(ProjectTreeImages::SourceFolder));
    EXPECT_TRUE(pane->watcher().isWatching(source->getPath()));
    // The tree fills a folder's children when it is expanded, so the items have to be opened from
    // the outside in before the file can be found by its text.
    sourceItem->setExpanded(true);
    ASSERT_NE(item("p"), nullptr);
    item("p")->setExpanded(true);
    EXPECT_NE(item("Made.java"), nullptr);
}

TEST_F(FileOperationsTest, AMoveNeverDeletesADestinationHoldingTheMovedPath)
{
    // Moving "src/com/acme" into "src/com" would delete "src/com/acme" as the existing destination.
    AdmFolder* com = dynamic_cast<AdmFolder*>(item("com")->object());
    // The answer is ready in case the move asks to overwrite. Even with the user's consent nothing
    // may be deleted.
    prompts.answers = { PromptService::IDYES };
    // The destination would be com + "/acme", which is the moved folder itself. Clearing the
    // destination first would destroy the only copy.
    EXPECT_FALSE(pane->fileOperations().moveInto({ fixture.root + "/App/src/com/acme" }, com));
    EXPECT_TRUE(QFileInfo::exists(fixture.root + "/App/src/com/acme/Main.java"));
}

TEST_F(FileOperationsTest, UrlDropsFromOtherProgramsMoveIntoTheFolder)
{
    writeFixtureFile(fixture.root + "/Ext/dropped.txt", "dropped\n");
    ProjectTreeItem* target = item("acme");
    // A drop is aimed at a point, so the item has to be scrolled into view and the layout brought
    // up to date before its rectangle is asked for.
    pane->tree()->scrollToItem(target);
    QCoreApplication::processEvents();
    const QPoint pos = pane->tree()->visualItemRect(target).center();
    auto* data = new QMimeData;
    data->setUrls({ QUrl::fromLocalFile(fixture.root + "/Ext/dropped.txt") });
    // Without a modifier key a file drop from outside is a move, with Control a copy, as checked
    // below.
    ASSERT_EQ(pane->tree()->dragOverAt(pos, Qt::NoModifier), Qt::MoveAction) << pos.x() << "," << pos.y();
    EXPECT_EQ(pane->tree()->dropAt(data, pos, Qt::NoModifier), Qt::MoveAction);
    EXPECT_EQ(readAll(fixture.root + "/App/src/com/acme/dropped.txt"), "dropped\n");
    EXPECT_FALSE(QFileInfo::exists(fixture.root + "/Ext/dropped.txt"));
    EXPECT_NE(item("dropped.txt"), nullptr);
    // Dropping on a file answers none.
    pane->tree()->scrollToItem(item("Main.java"));
    // A file cannot hold other files, so the tree offers no action there and marks nothing.
    EXPECT_EQ(pane->tree()->dragOverAt(pane->tree()->visualItemRect(item("Main.java")).center(), Qt::NoModifier), Qt::IgnoreAction);
    pane->tree()->scrollToItem(target);
    EXPECT_EQ(pane->tree()->dropHighlight(), nullptr);
    EXPECT_EQ(pane->tree()->dragOverAt(pos, Qt::ControlModifier), Qt::CopyAction);
    // dragOverAt and dropAt leave the data with the caller, so the test deletes it.
    delete data;
}

TEST_F(FileOperationsTest, RightButtonDropsOfferMoveCopyAndCancel)
{
    // One way to leave the menu after a drop with the right button, with what must be on disk
    // afterwards. A null choice stands for closing the menu without picking anything.
    struct Case {
        const char* choice;
        bool copied;
        bool sourceStays;
    };
    const Case cases[] = {
        { "Copy here", true, true },
        { "Move here", true, false },
        { "Cancel", false, true },
        { nullptr, false, true }, // the menu closed without a choice
    };
    const QString source = fixture.root + "/Ext/right.txt";
    const QString destination = fixture.root + "/App/src/com/acme/right.txt";
    ProjectTreeItem* target = item("acme");
    pane->tree()->scrollToItem(target);
    QCoreApplication::processEvents();
    const QPoint pos = pane->tree()->visualItemRect(target).center();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice ? c.choice : "(closed)");
        // Both files are put back into their first state, as an earlier case may have moved or
        // copied them.
        QFile::remove(destination);
        writeFixtureFile(source, "right\n");
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(source) });
        // The drop itself only keeps the files and leaves the highlight for the menu.
        EXPECT_EQ(pane->tree()->dropAt(&data, pos, Qt::NoModifier, Qt::RightButton), Qt::CopyAction);
        // The right-button drop answers CopyAction although nothing was copied. A move answer
        // could lead the dragging program to remove its file before the user has chosen.
        EXPECT_TRUE(pane->tree()->hasPendingDrop());
        EXPECT_EQ(pane->tree()->dropHighlight(), target);
        EXPECT_FALSE(QFileInfo::exists(destination));

        QStringList texts;
        // The menu runs its own event loop, so showDragDropMenu does not return until the menu is
        // closed. The choice therefore has to be queued first, and the zero timer fires once that
        // loop is running.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* pick = nullptr;
            for (QAction* a : menu->actions()) {
                texts << a->text() + "=" + a->data().toString();
                if (c.choice && a->text() == c.choice)
                    pick = a;
            }
            // A named entry is made active and taken with Return, as from the keyboard; otherwise
            // the menu is closed, which has to count as Cancel.
            if (pick) {
                menu->setActiveAction(pick);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        pane->tree()->showDragDropMenu();
        // Every entry carries its command number as data. Text and number are compared together,
        // so that a swapped pair of commands would be noticed.
        EXPECT_EQ(texts, (QStringList{ "Move here=16084", "Copy here=16083", "Cancel=16085" }));
        EXPECT_EQ(QFileInfo::exists(destination), c.copied);
        EXPECT_EQ(QFileInfo::exists(source), c.sourceStays);
        // Whatever was chosen, the kept files and the highlight have to be gone, or a later
        // command could act on an old drop.
        EXPECT_FALSE(pane->tree()->hasPendingDrop());
        EXPECT_EQ(pane->tree()->dropHighlight(), nullptr);
    }
    // A left-button press forgets a kept drop.
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(source) });
    pane->tree()->dropAt(&data, pos, Qt::NoModifier, Qt::RightButton);
    ASSERT_TRUE(pane->tree()->hasPendingDrop());
    QTest::mouseClick(pane->tree()->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    EXPECT_FALSE(pane->tree()->hasPendingDrop());
    EXPECT_EQ(pane->tree()->dropHighlight(), nullptr);
}

TEST_F(FileOperationsTest, ARightClickShowsTheContextMenuWhenTheButtonIsReleased)
{
    ProjectTreeItem* file = item("Main.java");
    pane->tree()->scrollToItem(file);
    QCoreApplication::processEvents();
    const QPoint pos = pane->tree()->visualItemRect(file).center();
    QWidget* viewport = pane->tree()->viewport();
    bool shownWhilePressed = false;
    QStringList texts;
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, pos);
    // The platform's press-time context menu request waits for the release.
    QContextMenuEvent request(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    // Some platforms ask for the context menu at the press. The request is sent while the button
    // is still down and must not open anything, because the press may be the start of a drag.
    QCoreApplication::sendEvent(viewport, &request);
    shownWhilePressed = QApplication::activePopupWidget() != nullptr;
    // Queued before the release, since the menu opened by the release blocks until this function
    // closes it. It reads the entries and leaves separators out.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    texts << a->text();
            menu->close();
        }
    });
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, pos);
    EXPECT_FALSE(shownWhilePressed);
    EXPECT_EQ(texts, (QStringList{ "Compile", "Copy", "Cut", "Delete", "Rename", "Show Outline View" }));
}

TEST_F(FileOperationsTest, DiskChangesAppearAndVanishAlsoUnderUnexpandedFolders)
{
    ProjectDirectoryChanges& changes = pane->changes();
    const QString acme = fixture.root + "/App/src/com/acme";
    writeFixtureFile(acme + "/Other.java");
    // The change is told directly instead of waiting for the watcher, so the effect can be checked
    // at once.
    changes.On_FileAdded(acme + "/Other.java");
    ProjectTreeItem* other = item("Other.java");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->parent()->indexOfChild(other), 1); // between Main.java and notes.md
    QFile::remove(acme + "/Other.java");
    // The file is deleted first and the change told afterwards, in the order in which real events
    // arrive.
    changes.On_FileRemoved(acme + "/Other.java");
    EXPECT_EQ(item("Other.java"), nullptr);
    // Under the Apt project, whose folders were never expanded by the user in this model.
    pane->RebuildTree();
    ProjectTreeItem* aptSource = ProjectManagerTreeCtrl::asItem(findItem(pane->tree(), "Project Apt")->child(0));
    // A collapsed item need not have children in the tree. The change must reach the model all the
    // same, so the model is asked here and not the tree.
    aptSource->setExpanded(false);
    writeFixtureFile(fixture.root + "/Apt/src/a/b/New.java");
    changes.On_FileAdded(fixture.root + "/Apt/src/a/b/New.java");
    EXPECT_NE(host.ws->findProject("Apt")->findSourceFile(fixture.root + "/Apt/src/a/b/New.java"), nullptr);
    QFile::rename(fixture.root + "/Apt/src/a/b/New.java", fixture.root + "/Apt/src/a/b/Renamed.java");
    // A rename has to add the new path and drop the old one, or the build would list a file that
    // is gone.
    changes.On_FileNameChanged(fixture.root + "/Apt/src/a/b/New.java", fixture.root + "/Apt/src/a/b/Renamed.java");
    EXPECT_NE(host.ws->findProject("Apt")->findSourceFile(fixture.root + "/Apt/src/a/b/Renamed.java"), nullptr);
    EXPECT_EQ(host.ws->findProject("Apt")->findSourceFile(fixture.root + "/Apt/src/a/b/New.java"), nullptr);
}

} // namespace

namespace {

TEST_F(FileOperationsTest, TheWatcherFollowsFilesOtherProgramsMakeDeleteAndRename)
{
    AdmProject* apt = host.ws->findProject("Apt");
    const QString b = fixture.root + "/Apt/src/a/b";
    pane->RebuildTree();
    // Written by another program under a folder the tree has not filled.
    writeFixtureFile(b + "/Made.java", "package a.b;\nclass Made {}\n");
    // qWaitFor runs the event loop while it waits, which is what lets the watcher's events
    // through. It ends as soon as the condition holds and gives up after five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return apt->findSourceFile(b + "/Made.java") != nullptr; }, 5000));
    QFile::rename(b + "/Made.java", b + "/Moved.java");
    EXPECT_TRUE(QTest::qWaitFor([&] { return apt->findSourceFile(b + "/Moved.java") != nullptr; }, 5000));
    // Once the new name is known the old one must already be gone, so no extra wait is allowed
    // here.
    EXPECT_EQ(apt->findSourceFile(b + "/Made.java"), nullptr);
    // A new folder with a file already in it, then the whole folder deleted.
    QDir().mkpath(b + "/c/d");
    // The file follows the new folders at once and may be there before the watcher has a watch on
    // them. It has to be found nevertheless.
    writeFixtureFile(b + "/c/d/Deep.java", "class Deep {}\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return apt->findSourceFile(b + "/c/d/Deep.java") != nullptr; }, 5000));
    QDir(b + "/c").removeRecursively();
    EXPECT_TRUE(QTest::qWaitFor([&] { return apt->findSourceFile(b + "/c/d/Deep.java") == nullptr; }, 5000));
    // Shown folders show it: the App source folder is expanded.
    writeFixtureFile(fixture.root + "/App/src/com/acme/Seen.java", "class Seen {}\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("Seen.java") != nullptr; }, 5000));
    QFile::remove(fixture.root + "/App/src/com/acme/Seen.java");
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("Seen.java") == nullptr; }, 5000));
}

} // namespace

namespace {

// The Java files the App project's build would list, each as often as listed.
QStringList listedJavaFiles(AdmProject& project)
{
    // A file listed twice stays twice in the result, so a doubled node of the model shows up in
    // the comparison.
    QStringList files;
    for (const auto& source : project.sourceFolders()) {
        QString lines;
        source->collectJavaFiles(lines);
        // Each line carries one extra character at both ends, which is cut before the file name is
        // taken: a path of 20 characters arrives as a line of 22, and mid starts at 1 and takes
        // 20.
        for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            files << QFileInfo(line.mid(1, line.size() - 2)).fileName();
    }
    // Sorted, so that a renamed file compares equal whatever its place in the model.
    files.sort();
    return files;
}

// A file saved by renaming a fresh copy over it, then renamed: one node per file, under its
// name of now, whether the events come from the watcher or are told at once (both, as after
// a refactoring).
TEST_F(FileOperationsTest, ASavedThenRenamedFileKeepsOneNodeUnderItsNewName)
{
    AdmProject* app = host.ws->findProject("App");
    ASSERT_NE(app, nullptr);
    const QString acme = fixture.root + "/App/src/com/acme";
    const QStringList before = listedJavaFiles(*app);
    ASSERT_TRUE(before.contains(QStringLiteral("Main.java")));
    struct Case
    {
        const char* what;
        bool toldAtOnce;
    };
    // The second case tells the model of every step at once and then lets the watcher report the
    // same steps again. Hearing of a change twice must not produce a second node.
    for (const Case& c : {Case{"by the watcher", false}, Case{"told at once, then by the watcher", true}}) {
        SCOPED_TRACE(c.what);
        const QString copy = acme + "/Main.java.tmp1";
        writeFixtureFile(copy, "package com.acme;\npublic class Main { }\n");
        if (c.toldAtOnce)
            pane->changes().On_FileAdded(copy);
        // Over the file, as an atomic save renames its copy.
        ASSERT_EQ(0, std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(acme + "/Main.java").constData()));
        if (c.toldAtOnce)
            pane->changes().On_FileNameChanged(copy, acme + "/Main.java");
        ASSERT_TRUE(QFile::rename(acme + "/Main.java", acme + "/Start.java"));
        if (c.toldAtOnce) {
            pane->changes().On_FileNameChanged(acme + "/Main.java", acme + "/Start.java");
            QStringList expected = before;
            expected.replace(expected.indexOf(QStringLiteral("Main.java")), QStringLiteral("Start.java"));
            expected.sort();
            // Checked before the event loop has run: the direct calls alone must leave the right
            // list, with Start.java in the place of Main.java.
            EXPECT_EQ(expected, listedJavaFiles(*app));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->findSourceFile(acme + "/Start.java") != nullptr; }, 5000));
        // The wait above ends at the first sign of the new name. The pause lets late events come
        // in, which could still add a second node or bring the old name back.
        QTest::qWait(200); // the watcher's last events
        QStringList expected = before;
        expected.replace(expected.indexOf(QStringLiteral("Main.java")), QStringLiteral("Start.java"));
        expected.sort();
        EXPECT_EQ(expected, listedJavaFiles(*app));
        EXPECT_EQ(app->findSourceFile(acme + "/Main.java"), nullptr);
        EXPECT_EQ(app->findSourceFile(copy), nullptr);
        // Back for the next case.
        ASSERT_TRUE(QFile::rename(acme + "/Start.java", acme + "/Main.java"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->findSourceFile(acme + "/Main.java") != nullptr; }, 5000));
        QTest::qWait(200);
        // Back at the list of the start, which also shows that a full round of renames leaves
        // nothing behind.
        EXPECT_EQ(before, listedJavaFiles(*app));
    }
}


// What a cut or a copy pasted over files and folders of the same name leaves: every file the
// paste did not overwrite is still there (other files of the folder, hard links, files of
// another owner), a file overwritten keeps its other names and its owner, a file never
// replaces a folder nor a folder a file, and nothing of the source goes before it arrived.
// Each question names the file; a folder paste lists every file that failed.
TEST_F(FileOperationsTest, PastedFilesAndFoldersMergeIntoSameNamedTargetsAndLoseNothing)
{
    // Giving a file to another user needs root. For other users the ownership checks are left out
    // and the rest of the test still runs.
    const bool root = ::geteuid() == 0;
    constexpr uid_t OtherOwner = 65534;
    const QString ext = fixture.root + "/Ext";
    const QString test = fixture.root + "/App/test";
    // One paste of a single file or folder: what lies in the source and the target before, which
    // target writes fail, and what must be there afterwards. The flag refused says that the user
    // must be told of an error.
    struct Case
    {
        const char* name;
        bool cut;
        const char* source;                          // below Ext, pasted into App/test
        std::vector<std::pair<const char*, const char*>> sourceFiles; // below Ext
        std::vector<std::pair<const char*, const char*>> targetFiles; // below App/test
        std::vector<const char*> failing;            // below App/test: writes there fail
        std::vector<std::pair<const char*, const char*>> expected;    // below App/test afterwards
        bool sourceGone;
        bool refused;
    };
    // The cases come mostly in pairs of cut and copy over the same files. In the two failing ones
    // f1 and f2 cannot be written and keep their old text; the cut must then leave its whole
    // source in place, and the copy must still bring f4 over.
    const Case cases[] = {
        {"cut folder over folder", true, "lib",
         {{"lib/f1.txt", "new1"}, {"lib/f2.txt", "new2"}, {"lib/sub/s.txt", "news"}},
         {{"lib/f1.txt", "old1"}, {"lib/f3.txt", "keep3"}, {"lib/sub/t.txt", "keept"}},
         {},
         {{"lib/f1.txt", "new1"}, {"lib/f2.txt", "new2"}, {"lib/f3.txt", "keep3"}, {"lib/sub/s.txt", "news"}, {"lib/sub/t.txt", "keept"}},
         true, false},
        {"copy folder over folder", false, "lib",
         {{"lib/f1.txt", "new1"}, {"lib/f2.txt", "new2"}, {"lib/sub/s.txt", "news"}},
         {{"lib/f1.txt", "old1"}, {"lib/f3.txt", "keep3"}, {"lib/sub/t.txt", "keept"}},
         {},
         {{"lib/f1.txt", "new1"}, {"lib/f2.txt", "new2"}, {"lib/f3.txt", "keep3"}, {"lib/sub/s.txt", "news"}, {"lib/sub/t.txt", "keept"}},
         false, false},
        {"cut file over file", true, "f1.txt", {{"f1.txt", "new1"}}, {{"f1.txt", "old1"}}, {}, {{"f1.txt", "new1"}}, true, false},
        {"copy file over file", false, "f1.txt", {{"f1.txt", "new1"}}, {{"f1.txt", "old1"}}, {}, {{"f1.txt", "new1"}}, false, false},
        {"cut folder over a file", true, "lib", {{"lib/f1.txt", "new1"}}, {{"lib", "a file"}}, {}, {{"lib", "a file"}}, false, true},
        {"cut file over a folder", true, "lib", {{"lib", "a file"}}, {{"lib/f3.txt", "keep3"}}, {}, {{"lib/f3.txt", "keep3"}}, false, true},
        {"cut folder, two files fail", true, "lib",
         {{"lib/f1.txt", "new1"}, {"lib/f2.txt", "new2"}, {"lib/f4.txt", "new4"}},
         {{"lib/f1.txt", "old1"}, {"lib/f2.txt", "old2"}, {"lib/f3.txt", "keep3"}},
         {"lib/f1.txt", "lib/f2.txt"},
         {{"lib/f1.txt", "old1"}, {"lib/f2.txt", "old2"}, {"lib/f3.txt", "keep3"}},
         false, true},
        {"copy folder, two files fail", false, "lib",
         {{"lib/f1.txt", "new1"}, {"lib/f2.txt", "new2"}, {"lib/f4.txt", "new4"}},
         {{"lib/f1.txt", "old1"}, {"lib/f2.txt", "old2"}, {"lib/f3.txt", "keep3"}},
         {"lib/f1.txt", "lib/f2.txt"},
         {{"lib/f1.txt", "old1"}, {"lib/f2.txt", "old2"}, {"lib/f3.txt", "keep3"}, {"lib/f4.txt", "new4"}},
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name "lib" is a folder in some cases and a file in others. Both ways of removing it
        // are tried, since each works on one kind only.
        QDir(ext + "/lib").removeRecursively();
        QFile::remove(ext + "/lib");
        QFile::remove(ext + "/f1.txt");
        QDir(test + "/lib").removeRecursively();
        QFile::remove(test + "/lib");
        QFile::remove(test + "/f1.txt");
        for (const auto& [name, text] : c.sourceFiles)
            writeFixtureFile(ext + "/" + name, text);
        for (const auto& [name, text] : c.targetFiles)
            writeFixtureFile(test + "/" + name, text);
        // Every target file has a second name outside the folder; one belongs to another user.
        QStringList secondNames;
        for (const auto& [name, text] : c.targetFiles) {
            // The second name is flat and unique: "lib/sub/t.txt" becomes Links/lib_sub_t.txt.
            const QString second = fixture.root + "/Links/" + QString::fromLatin1(name).replace('/', '_');
            QDir().mkpath(fixture.root + "/Links");
            // link fails if the new name exists, and an earlier case may have left it.
            QFile::remove(second);
            ASSERT_EQ(::link(QFile::encodeName(test + "/" + name).constData(), QFile::encodeName(second).constData()), 0);
            secondNames << second;
        }
        const QString owned = test + "/" + c.targetFiles.front().first;
        if (root)
            ASSERT_EQ(::chown(QFile::encodeName(owned).constData(), OtherOwner, OtherOwner), 0);
        QStringList failingPaths;
        for (const char* name : c.failing)
            failingPaths << test + "/" + name;
        // The hook is given the path of a write and answers an error number, or 0 to let it go on.
        // The listed files thus fail as on a full disk without the disk being full.
        setWriteFaultForTests([failingPaths](const QString& path, qint64) { return failingPaths.contains(path) ? ENOSPC : 0; });
        pane->RebuildTree();
        prompts.texts.clear();
        // Consent to overwriting is given in every case. Where a file meets a folder the paste has
        // to refuse in spite of it.
        prompts.answers = { PromptService::IDYES }; // Overwrite
        pane->tree()->copyFilesToClipboard({ ext + "/" + c.source }, c.cut);
        select({ "Source ./test" });
        pane->OnCmdMsg(16076);
        ASSERT_TRUE(WaitForFolderCopyThreads(30000));
        QCoreApplication::processEvents();
        // Taken off before any check. Left in place, the hook would make writes of the next case
        // fail, for the paths are the same.
        setWriteFaultForTests({});

        ASSERT_FALSE(prompts.texts.isEmpty());
        EXPECT_TRUE(prompts.texts.first().contains(test + "/" + c.source)) << prompts.texts.first().toStdString();
        for (const auto& [name, text] : c.expected)
            EXPECT_EQ(readAll(test + "/" + name), QByteArray(text)) << name;
        // The second names see what their folder's names show; the owner stays.
        for (size_t i = 0; i < c.targetFiles.size(); ++i)
            EXPECT_EQ(readAll(secondNames[int(i)]), readAll(test + "/" + c.targetFiles[i].first)) << c.targetFiles[i].first;
        struct stat st {};
        // An overwritten file must keep its owner, which a file newly made by this process would
        // not have.
        if (root && ::stat(QFile::encodeName(owned).constData(), &st) == 0)
            EXPECT_EQ(st.st_uid, OtherOwner);
        // The source is gone only after a cut that arrived whole; otherwise it is whole.
        for (const auto& [name, text] : c.sourceFiles)
            EXPECT_EQ(QFileInfo::exists(ext + "/" + name), !c.sourceGone) << name;
        if (!c.sourceGone)
            for (const auto& [name, text] : c.sourceFiles)
                EXPECT_EQ(readAll(ext + "/" + name), QByteArray(text)) << name;
        const QString told = prompts.texts.join('\n');
        // An error is told exactly in the cases marked as refused, so a silent failure and a
        // needless message are both caught.
        EXPECT_EQ(told.contains("Error"), c.refused) << told.toStdString();
        for (const QString& failing : failingPaths)
            EXPECT_TRUE(told.contains(failing)) << told.toStdString();
    }
}


// A folder holding a named pipe, a device and links to them, cut or copied and pasted: the
// paste ends at once, a copy passes over the pipe and the device with a message naming each
// and what it is and makes no empty plain file in their place, a cut moves them as they are,
// and the rest arrives (the links as links).
TEST_F(FileOperationsTest, APastedFolderPassesOverPipesAndDevicesWithTheirMessage)
{
    const QString ext = fixture.root + "/Ext";
    const QString test = fixture.root + "/App/test";
    // A special file of the folder, the words the message must use for it, and its type bits,
    // which are compared after a move.
    struct Entry
    {
        const char* name;
        const char* message;
        unsigned mode;
    };
    const Entry entries[] = {
        {"P.java", "is a named pipe, not a file", S_IFIFO},
        {"dev", "is a character device, not a file", S_IFCHR},
    };
    // Links are copied as links: what they name is never opened.
    const char* const links[] = {"L.java", "zero"};
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "copy");
        QDir(ext + "/kinds").removeRecursively();
        QDir(test + "/kinds").removeRecursively();
        writeFixtureFile(ext + "/kinds/a.txt", "kept a");
        writeFixtureFile(ext + "/kinds/sub/b.txt", "kept b");
        const QByteArray pipe = QFile::encodeName(ext + "/kinds/P.java");
        // Making a device needs rights that many environments do not give, so the test is skipped
        // where either call fails.
        if (::mkfifo(pipe.constData(), 0644) != 0
            || ::mknod(QFile::encodeName(ext + "/kinds/dev").constData(), S_IFCHR | 0644, makedev(1, 5)) != 0)
            GTEST_SKIP() << FileKinds::skipMessage();
        ASSERT_EQ(::symlink(pipe.constData(), QFile::encodeName(ext + "/kinds/L.java").constData()), 0);
        // /dev/zero can be read without end. A paste that followed the link instead of copying it
        // would not come to a finish.
        ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(ext + "/kinds/zero").constData()), 0);
        pane->RebuildTree();
        prompts.texts.clear();
        pane->tree()->copyFilesToClipboard({ ext + "/kinds" }, cut);
        select({ "Source ./test" });
        {
            // The watch covers the paste alone and ends with the block. Opening a pipe that nobody
            // writes to blocks, and this turns such a standstill into a reported failure.
            HangWatch watch(std::string("Paste of a folder holding a pipe and a device, ") + (cut ? "cut" : "copied"));
            pane->OnCmdMsg(16076);
            ASSERT_TRUE(WaitForFolderCopyThreads(30000));
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(readAll(test + "/kinds/a.txt"), "kept a");
        EXPECT_EQ(readAll(test + "/kinds/sub/b.txt"), "kept b");
        const QString told = prompts.texts.join('\n');
        for (const Entry& e : entries) {
            const QString target = test + "/kinds/" + e.name;
            const QString source = ext + "/kinds/" + e.name;
            if (cut) {
                // A move on one file system renames the entry: it arrives as what it was.
                struct stat st {};
                // lstat looks at the entry itself and does not open it, so the check works for a
                // pipe and a device too.
                ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &st), 0) << e.name << ": not moved";
                EXPECT_EQ(st.st_mode & S_IFMT, e.mode) << e.name << ": it is no longer what it was";
                continue;
            }
            // exists follows links and answers false for a link that leads nowhere, so links are
            // asked for separately.
            EXPECT_FALSE(QFileInfo::exists(target) || QFileInfo(target).isSymLink()) << e.name << ": something was made in its place";
            // The message has to name the source path followed by what the entry is, so the user
            // can see why it is not in the copy.
            EXPECT_TRUE(told.contains(source + " " + e.message)) << e.name << ": " << told.toStdString();
            // What was passed over stays where it was.
            EXPECT_TRUE(QFileInfo::exists(source)) << e.name << ": gone from the source";
        }
        for (const char* link : links)
            EXPECT_TRUE(QFileInfo(test + "/kinds/" + link).isSymLink()) << link << ": not copied as a link";
    }
}

} // namespace

namespace {

// A cut folder pasted over a folder of the same name leaves no doubt and loses nothing when
// it does not go through whole: after a failed file the whole source stays, the user is told
// every file that did not arrive and that the ones that did stay in the target as copies
// (shown in the tree); a file that comes into the source or changes there while the move
// runs is not taken away with it, and the user is told what stayed.
TEST_F(FileOperationsTest, ACutFolderThatDoesNotArriveWholeLeavesItsSourceAndSaysWhatHappened)
{
    const QString ext = fixture.root + "/Ext/lib";
    const QString test = fixture.root + "/App/test/lib";
    // One cut that does not go through whole, either because writes fail or because the source
    // changes in the middle of it. The trigger names the target file whose first write sets off
    // the change.
    struct Case
    {
        const char* name;
        std::vector<const char*> failing;                             // below App/test/lib
        const char* trigger;                                          // a write below App/test/lib that ...
        std::function<void()> meanwhile;                              // ... does this to the source first
        std::vector<std::pair<const char*, const char*>> sourceAfter; // below Ext/lib; the others are gone
        std::vector<std::pair<const char*, const char*>> targetAfter; // below App/test/lib
        std::vector<QString> told;                                    // in the box after the question
    };
    // Four files are cut. If two fail, the box must speak of 2 that did not arrive and 2 that stay
    // as copies; if one fails, of 1 and 3. In the last three cases all copies succeed, and just
    // the file or folder that came in or changed stays in the source.
    const Case cases[] = {
        { "two files fail", { "f1.txt", "sub/s.txt" }, nullptr, {},
          { { "f1.txt", "new1" }, { "f2.txt", "new2" }, { "f4.txt", "new4" }, { "sub/s.txt", "news" } },
          { { "f1.txt", "old1" }, { "f2.txt", "new2" }, { "f3.txt", "keep3" }, { "f4.txt", "new4" } },
          { "Error: Cannot move " + ext, "2 files did not arrive in " + test, test + "/f1.txt: No space left on device",
            test + "/sub/s.txt: No space left on device",
            "Nothing was removed from " + ext + "; the 2 files that arrived stay in " + test + " as copies." } },
        { "the only new file fails", { "f4.txt" }, nullptr, {},
          { { "f1.txt", "new1" }, { "f2.txt", "new2" }, { "f4.txt", "new4" }, { "sub/s.txt", "news" } },
          { { "f1.txt", "new1" }, { "f2.txt", "new2" }, { "f3.txt", "keep3" }, { "sub/s.txt", "news" } },
          { "1 file did not arrive in " + test, test + "/f4.txt: No space left on device",
            "the 3 files that arrived stay in " + test + " as copies." } },
        { "a file comes into the source", {}, "f2.txt", [&] { writeFixtureFile(ext + "/sub/late.txt", "late"); },
          { { "sub/late.txt", "late" } },
          { { "f1.txt", "new1" }, { "f2.txt", "new2" }, { "f3.txt", "keep3" }, { "f4.txt", "new4" }, { "sub/s.txt", "news" } },
          { ext + " changed while it was moved; these stay in it:\nsub/late.txt" } },
        { "a folder comes into the source", {}, "f1.txt", [&] { writeFixtureFile(ext + "/sub2/deep/x.txt", "x"); },
          { { "sub2/deep/x.txt", "x" } },
          { { "f1.txt", "new1" }, { "f2.txt", "new2" }, { "f3.txt", "keep3" }, { "f4.txt", "new4" }, { "sub/s.txt", "news" } },
          { ext + " changed while it was moved; these stay in it:\nsub2" } },
        { "a copied file changes in the source", {}, "f4.txt", [&] { writeFixtureFile(ext + "/f1.txt", "newer than its copy"); },
          { { "f1.txt", "newer than its copy" } },
          { { "f1.txt", "new1" }, { "f2.txt", "new2" }, { "f3.txt", "keep3" }, { "f4.txt", "new4" }, { "sub/s.txt", "news" } },
          { ext + " changed while it was moved; these stay in it:\nf1.txt" } },
    };
    const std::vector<std::pair<const char*, const char*>> sourceFiles = {
        { "f1.txt", "new1" }, { "f2.txt", "new2" }, { "f4.txt", "new4" }, { "sub/s.txt", "news" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Source and target are built anew for each case, because every case leaves them in a
        // different state.
        QDir(ext).removeRecursively();
        QDir(test).removeRecursively();
        for (const auto& [name, text] : sourceFiles)
            writeFixtureFile(ext + "/" + name, text);
        writeFixtureFile(test + "/f1.txt", "old1");
        writeFixtureFile(test + "/f3.txt", "keep3");
        QStringList failing;
        for (const char* name : c.failing)
            failing << test + "/" + name;
        // Null when the case has no trigger; no write has an empty path, so the comparison in the
        // hook then never matches.
        const QString trigger = c.trigger ? test + "/" + c.trigger : QString();
        const std::function<void()> meanwhile = c.meanwhile;
        setWriteFaultForTests([failing, trigger, meanwhile](const QString& path, qint64 offset) {
            // Offset 0 marks the first write of a file, so the change happens once and at a known
            // moment. For the last case this means that f1.txt changes while f4.txt is written,
            // after f1.txt has been copied.
            if (path == trigger && offset == 0 && meanwhile)
                meanwhile();
            return failing.contains(path) ? ENOSPC : 0;
        });
        pane->RebuildTree();
        prompts.texts.clear();
        prompts.answers = { PromptService::IDYES }; // Overwrite
        pane->tree()->copyFilesToClipboard({ ext }, true);
        select({ "Source ./test" });
        pane->OnCmdMsg(16076);
        setWriteFaultForTests({});
        QCoreApplication::processEvents();

        // The Overwrite question, then one box that says how it went.
        EXPECT_EQ(prompts.texts.size(), 2) << prompts.texts.join("\n---\n").toStdString();
        // value gives an empty string if there is no second text, so a missing box shows up as
        // failed checks and not as a crash.
        const QString box = prompts.texts.value(1);
        for (const QString& line : c.told)
            EXPECT_TRUE(box.contains(line)) << line.toStdString() << "\nin\n" << box.toStdString();
        for (const auto& [name, text] : c.targetAfter)
            EXPECT_EQ(readAll(test + "/" + name), QByteArray(text)) << "target " << name;
        // Gathers the files that may still be in the source. Every other file of the cut must be
        // gone, which the loop below checks.
        QStringList stayed;
        for (const auto& [name, text] : c.sourceAfter) {
            EXPECT_EQ(readAll(ext + "/" + name), QByteArray(text)) << "source " << name;
            stayed << name;
        }
        for (const auto& [name, text] : sourceFiles) {
            if (!stayed.contains(name)) {
                EXPECT_FALSE(QFileInfo::exists(ext + "/" + name)) << "source " << name;
            }
        }
        // The tree shows what is in the target now.
        ExpandWholeProjectTree(*pane->tree());
        for (const auto& [name, text] : c.targetAfter)
            EXPECT_NE(item(QFileInfo(name).fileName()), nullptr) << "tree " << name;
    }
}

} // namespace

namespace {

// Several files and folders cut or copied together and pasted (or dropped) into a folder: every
// item is tried, one box names every item that did not go through with why and what became of
// it, nothing of a source goes before its copy arrived, a source that changed during its move
// stays, and what was not moved stays cut, so that Paste again retries it.
class SeveralItemsTest : public FileOperationsTest
{
protected:
    // The road by which the files reach the paste. All of them must lead to the same handling,
    // apart from the clipboard, which a drop does not use.
    enum class Road
    {
        Menu,      // selected with clicks, Cut or Copy, Paste from the context menu
        Drop,      // dropped on the folder
        Clipboard, // put on the clipboard by another road, Paste from the context menu
    };
    using Files = std::vector<std::pair<QString, QByteArray>>;

    // The middle of the item scrolled into view (once the tree's layout shows it there).
    QPoint shown(ProjectTreeItem* at)
    {
        QPoint pos;
        // Scrolling and layout can take effect a little later, so the position is tried again
        // until the tree finds this very item there. A click on an outdated position would hit a
        // neighbour.
        const bool there = QTest::qWaitFor([&] {
            pane->tree()->scrollToItem(at);
            pos = pane->tree()->visualItemRect(at).center();
            return pane->tree()->itemAt(pos) == at;
        }, 2000);
        EXPECT_TRUE(there) << at->text(0).toStdString();
        return pos;
    }
    // Chooses an entry of the tree's context menu at the item with the mouse and the keys.
    void chooseFromMenu(ProjectTreeItem* at, const QString& entry)
    {
        ASSERT_NE(at, nullptr);
        const QPoint pos = shown(at);
        QWidget* viewport = pane->tree()->viewport();
        bool chosen = false;
        QStringList seen;
        // Queued ahead because the menu blocks in its own event loop until it is closed. The
        // variables it uses by reference live in this function, which waits for the menu below.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Goes down entry by entry with the arrow key, at most once through the menu, so an
            // entry that is missing or cannot be reached ends the loop. The texts passed on the
            // way go into the failure message.
            for (int i = 0; i < menu->actions().size() && !chosen; ++i) {
                QTest::keyClick(menu, Qt::Key_Down);
                seen << (menu->activeAction() ? menu->activeAction()->text() : QString("-"));
                chosen = menu->activeAction() && menu->activeAction()->text() == entry;
            }
            if (chosen)
                QTest::keyClick(menu, Qt::Key_Return);
            else
                menu->close();
        });
        // Press, context menu request and release come in the order the platform sends them; the
        // menu opens with the release.
        QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, pos);
        QContextMenuEvent request(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
        QCoreApplication::sendEvent(viewport, &request);
        QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, pos);
        ASSERT_TRUE(chosen) << entry.toStdString() << " among " << seen.join('|').toStdString();
    }
    // The item of the file or folder at the path, or the item of that text.
    ProjectTreeItem* itemAt(const QString& pathOrText)
    {
        // The path is tried first, because alpha.txt can lie in the source and the target folder
        // at once and the text alone would not tell them apart. Items such as "Source ./test" are
        // found by their text afterwards.
        for (QTreeWidgetItemIterator it(pane->tree()); *it; ++it) {
            ProjectTreeItem* each = ProjectManagerTreeCtrl::asItem(*it);
            if (auto* node = dynamic_cast<AdmCustomFile*>(each->object()); node && node->getPath() == pathOrText)
                return each;
        }
        return item(pathOrText);
    }
    // Selects the items with a click on the first and Ctrl+clicks on the others.
    void clickSelect(const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i) {
            ProjectTreeItem* it = itemAt(texts[i]);
            ASSERT_NE(it, nullptr) << texts[i].toStdString();
            // Control adds to the selection and a plain click starts a new one, so the first click
            // also clears what was selected before.
            QTest::mouseClick(pane->tree()->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier, shown(it));
        }
        // A click that missed its item or switched one off again would show up here and not as a
        // puzzling result of the paste.
        ASSERT_EQ(pane->tree()->selectedCount(), texts.size());
    }
    static void writeFiles(const QString& root, const Files& files)
    {
        for (const auto& [name, text] : files)
            writeFixtureFile(root + "/" + name, text);
    }
};

TEST_F(SeveralItemsTest, EveryItemIsTriedAndTheBoxNamesEveryOneThatDidNotGoThrough)
{
    // Within one file system a move can rename, while between two it has to copy and then delete.
    // The second way needs its own cases, which are passed over if the file system could not be
    // mounted.
    SmallFileSystem other; // another file system: moves from it copy
    const QString src = fixture.root + "/App/src";
    const QString test = fixture.root + "/App/test";
    const QString far = other.path();
    // One paste of several items, from the way they get there to what is left on the clipboard. In
    // the expected messages "@" and "#" stand for the source and target folders, which are known
    // only at run time.
    struct Case
    {
        const char* name;
        Road road;
        bool cut;
        bool fromOtherFileSystem;
        QStringList items;   // below the source folder, in the order selected
        Files targetBefore;  // below App/test
        QStringList failing; // below App/test: writes there fail
        QStringList blocked; // below App/test: a file stands where a folder is to be made
        const char* trigger; // below App/test: its first write first changes ...
        const char* changed; // ... this file below the source folder
        Files targetAfter;
        Files sourceAfter;    // below the source folder; the other source files are gone
        QStringList told;     // in the one box after the questions ("@" is the source folder, "#" App/test)
        QStringList cutAfter; // still cut, below the source folder
        QList<int> answers = {}; // to the Overwrite questions; then Overwrite
    };
    // The folder tools holds four of the six files, which gives the counts in the messages: with
    // f2.txt failing, 1 did not arrive and 3 stay as copies.
    const Files sourceFiles = { { "alpha.txt", "A" }, { "tools/f1.txt", "f1" }, { "tools/f2.txt", "f2" },
                                { "tools/sub/s.txt", "s" }, { "tools/sub/t.txt", "t" }, { "beta.txt", "B" } };
    const QStringList three = { "tools", "alpha.txt", "beta.txt" }; // in the tree's order
    // An item that fails must not hold up the others: where alpha.txt cannot be written, tools and
    // beta.txt still move and alpha.txt alone stays cut. Only Cancel stops the row, and the items
    // after it are listed as not tried. Where tools/sub is a plain file, the two files meant for
    // that subfolder are counted as lost.
    const Case cases[] = {
        { "cut three, a file fails", Road::Menu, true, false, three, { { "alpha.txt", "oldA" } }, { "alpha.txt" }, {}, nullptr,
          nullptr,
          { { "alpha.txt", "oldA" }, { "tools/f1.txt", "f1" }, { "tools/f2.txt", "f2" }, { "tools/sub/s.txt", "s" }, { "beta.txt", "B" } },
          { { "alpha.txt", "A" } },
          { "Error: Unable to overwrite the file.", "No space left on device", "@/alpha.txt stays where it was, and #/alpha.txt was not changed.",
            "Paste again" },
          { "alpha.txt" } },
        { "cut three, the folder's merge fails half way", Road::Menu, true, false, three,
          { { "tools/f1.txt", "old1" }, { "tools/keep.txt", "keep" } }, { "tools/f2.txt" }, {}, nullptr, nullptr,
          { { "alpha.txt", "A" }, { "tools/f1.txt", "f1" }, { "tools/f2.txt", "<missing>" }, { "tools/keep.txt", "keep" },
            { "tools/sub/s.txt", "s" }, { "beta.txt", "B" } },
          { { "tools/f1.txt", "f1" }, { "tools/f2.txt", "f2" }, { "tools/sub/s.txt", "s" }, { "tools/sub/t.txt", "t" } },
          { "Error: Cannot move @/tools", "1 file did not arrive in #/tools:", "#/tools/f2.txt: No space left on device",
            "Nothing was removed from @/tools; the 3 files that arrived stay in #/tools as copies.", "Paste again" },
          { "tools" } },
        { "cut three, a subfolder cannot be made", Road::Menu, true, false, three, { { "tools/keep.txt", "keep" }, { "tools/sub", "a file" } },
          {}, { "tools/sub" }, nullptr, nullptr,
          { { "alpha.txt", "A" }, { "tools/f1.txt", "f1" }, { "tools/f2.txt", "f2" }, { "tools/sub", "a file" }, { "beta.txt", "B" } },
          { { "tools/f1.txt", "f1" }, { "tools/f2.txt", "f2" }, { "tools/sub/s.txt", "s" }, { "tools/sub/t.txt", "t" } },
          { "2 files did not arrive in #/tools:", "#/tools/sub: Not a directory; the folder could not be made, so the 2 files in it did not arrive",
            "Nothing was removed from @/tools; the 2 files that arrived stay in #/tools as copies." },
          { "tools" } },
        { "cut three, a file and the folder's merge fail", Road::Menu, true, false, three,
          { { "alpha.txt", "oldA" }, { "tools/keep.txt", "keep" } }, { "alpha.txt", "tools/f2.txt" }, {}, nullptr, nullptr,
          { { "alpha.txt", "oldA" }, { "tools/f1.txt", "f1" }, { "tools/f2.txt", "<missing>" }, { "tools/keep.txt", "keep" }, { "beta.txt", "B" } },
          { { "alpha.txt", "A" }, { "tools/f1.txt", "f1" }, { "tools/f2.txt", "f2" }, { "tools/sub/s.txt", "s" }, { "tools/sub/t.txt", "t" } },
          { "Error: 2 of 3 items were not moved whole into #:", "\n\n@/tools\n1 file did not arrive in #/tools:",
            "#/tools/f2.txt: No space left on device", "\n\n@/alpha.txt\nUnable to overwrite the file.\nNo space left on device\n",
            "@/alpha.txt stays where it was, and #/alpha.txt was not changed.", "Paste again" },
          { "tools", "alpha.txt" } },
        { "cut three, Cancel after a failure", Road::Menu, true, false, three, { { "alpha.txt", "oldA" }, { "tools/keep.txt", "keep" } },
          { "tools/f2.txt" }, {}, nullptr, nullptr,
          { { "alpha.txt", "oldA" }, { "tools/f1.txt", "f1" }, { "tools/f2.txt", "<missing>" }, { "beta.txt", "<missing>" } },
          { { "alpha.txt", "A" }, { "tools/f1.txt", "f1" }, { "tools/f2.txt", "f2" }, { "tools/sub/s.txt", "s" }, { "tools/sub/t.txt", "t" },
            { "beta.txt", "B" } },
          { "Error: Cannot move @/tools", "#/tools/f2.txt: No space left on device", "Not tried, after Cancel:\n@/alpha.txt\n@/beta.txt" },
          { "tools", "alpha.txt", "beta.txt" }, { PromptService::IDYES, PromptService::IDNO } },
        { "copy three, Cancel at the first question", Road::Menu, false, false, three, { { "tools/keep.txt", "keep" } }, {}, {}, nullptr,
          nullptr, { { "alpha.txt", "<missing>" }, { "tools/f1.txt", "<missing>" }, { "tools/keep.txt", "keep" }, { "beta.txt", "<missing>" } },
          sourceFiles, { "Not tried, after Cancel:\n@/tools\n@/alpha.txt\n@/beta.txt" }, {}, { PromptService::IDNO } },
        { "copy three, two fail", Road::Menu, false, false, three, { { "alpha.txt", "oldA" }, { "tools/f2.txt", "old2" } },
          { "alpha.txt", "tools/f2.txt" }, {}, nullptr, nullptr,
          { { "alpha.txt", "oldA" }, { "tools/f1.txt", "f1" }, { "tools/f2.txt", "old2" }, { "tools/sub/s.txt", "s" }, { "beta.txt", "B" } },
          sourceFiles, { "Error: 2 copies failed:", "#/alpha.txt: No space left on device", "#/tools/f2.txt: No space left on device" }, {} },
        { "drop three, a file fails", Road::Drop, true, false, three, { { "alpha.txt", "oldA" } }, { "alpha.txt" }, {}, nullptr,
          nullptr,
          { { "alpha.txt", "oldA" }, { "tools/f1.txt", "f1" }, { "tools/sub/s.txt", "s" }, { "beta.txt", "B" } }, { { "alpha.txt", "A" } },
          { "Error: Unable to overwrite the file.", "@/alpha.txt stays where it was" }, {} },
        { "cut a file that changes while it is moved", Road::Menu, true, false, { "alpha.txt" }, { { "alpha.txt", "oldA" } }, {}, {},
          "alpha.txt", "alpha.txt", { { "alpha.txt", "A" } }, { { "alpha.txt", "changed meanwhile" } },
          { "@/alpha.txt changed while it was moved; it stays, and #/alpha.txt holds the copy made before the change." },
          { "alpha.txt" } },
        { "cut from another file system, a file changes while it is moved", Road::Clipboard, true, true, { "alpha.txt", "beta.txt" }, {},
          {}, {}, "alpha.txt", "alpha.txt", { { "alpha.txt", "A" }, { "beta.txt", "B" } }, { { "alpha.txt", "changed meanwhile" } },
          { "@/alpha.txt changed while it was moved; it stays, and #/alpha.txt holds the copy made before the change." },
          { "alpha.txt" } },
        { "cut three from another file system, a file fails", Road::Clipboard, true, true, three, {}, { "alpha.txt" }, {}, nullptr,
          nullptr, { { "alpha.txt", "<missing>" }, { "tools/f1.txt", "f1" }, { "tools/sub/s.txt", "s" }, { "beta.txt", "B" } },
          { { "alpha.txt", "A" } }, { "@/alpha.txt", "No space left on device", "@/alpha.txt stays where it was." }, { "alpha.txt" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromOtherFileSystem && !other.mounted()) {
            // A note and the next case, not a skip of the whole test, so that the cases on one
            // file system still count.
            std::fprintf(stderr, "%s: %s\n", c.name, SmallFileSystem::skipMessage());
            continue;
        }
        const QString from = c.fromOtherFileSystem ? far : src;
        for (const QString& root : { src, test, far })
            for (const char* name : { "alpha.txt", "beta.txt", "tools" }) {
                QDir(root + "/" + name).removeRecursively();
                QFile::remove(root + "/" + name);
                // Telling the model directly takes the nodes of the last case out at once, without
                // depending on when the watcher reports the removal.
                pane->changes().On_FileRemoved(root + "/" + name);
            }
        writeFiles(from, sourceFiles);
        writeFiles(test, c.targetBefore);
        // Only names that exist are told as added, as not every case puts all of them into the
        // target.
        for (const QString& root : { from, test })
            for (const char* name : { "alpha.txt", "beta.txt", "tools" })
                if (QFileInfo::exists(root + "/" + name))
                    pane->changes().On_FileAdded(root + "/" + name);
        QStringList failing;
        for (const QString& name : c.failing)
            failing << test + "/" + name;
        const QString trigger = c.trigger ? test + "/" + c.trigger : QString();
        const QString changed = c.changed ? from + "/" + c.changed : QString();
        setWriteFaultForTests([failing, trigger, changed](const QString& path, qint64 offset) {
            // The first write of the trigger file changes its source underneath the move. The text
            // read before still goes to the target, and the changed source has to stay.
            if (path == trigger && offset == 0) {
                QFile f(changed);
                if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    f.write("changed meanwhile");
            }
            return failing.contains(path) ? ENOSPC : 0;
        });
        pane->RebuildTree();
        ExpandWholeProjectTree(*pane->tree());
        // A failed cut of the case before may still be on the clipboard and would otherwise be
        // pasted here.
        QApplication::clipboard()->clear();
        prompts.texts.clear();
        prompts.answers = c.answers;
        QStringList items;
        for (const QString& name : c.items)
            items << from + "/" + name;
        if (c.road == Road::Menu) {
            // Selected by full path, since the target can hold files with the same names.
            clickSelect(items);
            // Files and folders together have no context menu: the Edit menu's Cut and Copy
            // reach the tree's commands.
            pane->OnCmdMsg(c.cut ? 16081 : 16075);
            // The clipboard must hold the items in the order of the selection. The order counts,
            // for it decides which items come after a Cancel.
            ASSERT_EQ(ProjectManagerTreeCtrl::clipboardFiles().join('\n').toStdString(), items.join('\n').toStdString());
        } else if (c.road == Road::Clipboard) {
            pane->tree()->copyFilesToClipboard(items, c.cut);
        }
        ProjectTreeItem* target = item("Source ./test");
        if (c.road == Road::Drop) {
            QMimeData data;
            data.setUrls([&] {
                QList<QUrl> urls;
                for (const QString& path : items)
                    urls << QUrl::fromLocalFile(path);
                return urls;
            }());
            // No modifier key is held, so the drop is a move, like a cut.
            pane->tree()->dropAt(&data, shown(target), Qt::NoModifier);
        } else {
            clickSelect({ "Source ./test" });
            chooseFromMenu(target, "Paste");
        }
        ASSERT_TRUE(WaitForFolderCopyThreads(30000));
        QCoreApplication::processEvents();
        setWriteFaultForTests({});

        // The Overwrite questions, then one box.
        int questions = 0;
        // The number of questions differs from case to case, as it depends on what already exists.
        // They are counted by their opening words, and exactly one further text may follow.
        while (questions < prompts.texts.size() && prompts.texts[questions].startsWith("File already existed."))
            ++questions;
        EXPECT_EQ(prompts.texts.size(), questions + 1) << prompts.texts.join("\n---\n").toStdString();
        const QString box = prompts.texts.value(questions);
        // The line is taken as a copy because the placeholders are replaced in it.
        for (QString line : c.told) {
            line.replace('@', from).replace('#', test);
            EXPECT_TRUE(box.contains(line)) << line.toStdString() << "\nin\n" << box.toStdString();
        }
        for (const QString& name : c.failing)
            EXPECT_TRUE(box.contains(name)) << name.toStdString() << "\nin\n" << box.toStdString();
        for (const auto& [name, text] : c.targetAfter)
            EXPECT_EQ(readAll(test + "/" + name), text) << "target " << name.toStdString();
        QStringList stayed;
        for (const auto& [name, text] : c.sourceAfter) {
            EXPECT_EQ(readAll(from + "/" + name), text) << "source " << name.toStdString();
            stayed << name;
        }
        for (const auto& [name, text] : sourceFiles) {
            // The first part of the path tells which item a file belongs to: "tools/sub/s.txt"
            // belongs to "tools". Files of items that were not part of the case are left out.
            if (!stayed.contains(name) && c.items.contains(name.section('/', 0, 0))) {
                EXPECT_FALSE(QFileInfo::exists(from + "/" + name)) << "source " << name.toStdString();
            }
        }

        // What was not moved stays cut; Paste again moves it once nothing is in the way.
        QStringList cutAfter;
        for (const QString& name : c.cutAfter)
            cutAfter << from + "/" + name;
        // A drop leaves the clipboard alone and a copy has nothing to retry, so the rest is for
        // cuts pasted from the clipboard.
        if (c.road == Road::Drop || !c.cut)
            continue;
        // Compared as text, so a failure shows both lists in full. After a complete move both are
        // empty.
        EXPECT_EQ(ProjectManagerTreeCtrl::clipboardFiles().join('\n').toStdString(), cutAfter.join('\n').toStdString());
        if (cutAfter.isEmpty())
            continue;
        // The items left over must still be marked as cut. As a plain copy list they would be
        // copied by the next Paste and stay in the source.
        EXPECT_TRUE(pane->tree()->clipboardHoldsCutList());
        // Takes the plain file out of the way that stood where a folder had to be made. The
        // failing writes have ended with the hook, so nothing blocks the second try.
        for (const QString& name : c.blocked)
            QFile::remove(test + "/" + name);
        prompts.texts.clear();
        clickSelect({ "Source ./test" });
        chooseFromMenu(item("Source ./test"), "Paste");
        ASSERT_TRUE(WaitForFolderCopyThreads(30000));
        QCoreApplication::processEvents();
        for (const auto& [name, text] : sourceFiles) {
            if (c.items.contains(name.section('/', 0, 0))) {
                EXPECT_FALSE(QFileInfo::exists(from + "/" + name)) << "retried source " << name.toStdString();
                // The retry overwrites the partial copies of the first try. A file that changed
                // during the first move must now arrive with its newer text.
                EXPECT_EQ(readAll(test + "/" + name), name == c.changed ? QByteArray("changed meanwhile") : text) << "retried " << name.toStdString();
            }
        }
        // With everything moved, the cut list has been used up.
        EXPECT_TRUE(ProjectManagerTreeCtrl::clipboardFiles().isEmpty());
    }
}

} // namespace

namespace {

QByteArray originOf(const QString& path)
{
    char value[32] = {};
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), "user.origin", value, sizeof value);
    return n < 0 ? QByteArray("<none>") : QByteArray(value, int(n));
}

} // namespace

// Files that Paste moves or copies keep their extended attributes (an origin, a tag), as a
// move on one file system does: a folder cut or copied over a folder of its name, a folder
// copied, and a folder cut from another file system.
TEST_F(FileOperationsTest, PastedFilesKeepTheirExtendedAttributes)
{
    // Makes the one case possible in which a cut has to copy the file and carry its attributes
    // over by itself.
    SmallFileSystem other;
    const QString test = fixture.root + "/App/test";
    struct Case
    {
        const char* name;
        bool cut;
        bool fromOtherFileSystem;
        bool targetExists; // App/test holds a folder "lib" already
    };
    const Case cases[] = {
        {"cut folder over a folder of its name", true, false, true},
        {"copy folder over a folder of its name", false, false, true},
        {"copy folder", false, false, false},
        {"cut folder from another file system", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromOtherFileSystem && !other.mounted()) {
            std::fprintf(stderr, "%s: %s\n", c.name, SmallFileSystem::skipMessage());
            continue;
        }
        // The source folder is called "lib" on either file system, so the target is App/test/lib
        // in all cases.
        const QString from = (c.fromOtherFileSystem ? other.path() : fixture.root + "/Ext") + "/lib";
        QDir(from).removeRecursively();
        QDir(test + "/lib").removeRecursively();
        // The names start with a slash because they are appended directly to the folder's path.
        const std::vector<std::pair<QString, QByteArray>> files = {{"/f1.txt", "new1"}, {"/sub/s.txt", "news"}};
        for (const auto& [name, text] : files) {
            writeFixtureFile(from + name, text);
            // Not every file system takes user attributes. Where the first one cannot be set,
            // there is nothing to keep and the test is skipped.
            if (::setxattr(QFile::encodeName(from + name).constData(), "user.origin", "mine", 4, 0) != 0)
                GTEST_SKIP() << "no user attributes on " << from.toStdString();
        }
        if (c.targetExists) {
            // The existing f1.txt carries no attribute, so finding "mine" on it later shows that
            // overwriting brings the attribute along with the text.
            writeFixtureFile(test + "/lib/f1.txt", "old1");
            writeFixtureFile(test + "/lib/keep.txt", "keep");
        }
        pane->RebuildTree();
        prompts.texts.clear();
        prompts.answers = { PromptService::IDYES }; // Overwrite
        pane->tree()->copyFilesToClipboard({ from }, c.cut);
        select({ "Source ./test" });
        pane->OnCmdMsg(16076);
        ASSERT_TRUE(WaitForFolderCopyThreads(30000));
        QCoreApplication::processEvents();
        for (const auto& [name, text] : files) {
            EXPECT_EQ(readAll(test + "/lib" + name), text) << name.toStdString();
            // Content and attribute are checked separately, since a copy can bring over the text
            // and lose the attribute without an error.
            EXPECT_EQ(originOf(test + "/lib" + name), QByteArray("mine")) << name.toStdString();
            EXPECT_EQ(QFileInfo::exists(from + name), !c.cut) << name.toStdString();
        }
        // A file that exists in the target alone must survive the merge.
        if (c.targetExists)
            EXPECT_EQ(readAll(test + "/lib/keep.txt"), QByteArray("keep"));
    }
}
