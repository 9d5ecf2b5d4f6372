// What the program keeps of a file agrees with the file on disk: breakpoints and bookmarks of
// a document whose edits are discarded stay on the lines of the saved text (in the workspace
// state too), a file deleted from the project tree leaves no tab that could write it again,
// and the tabs come back in their order when the workspace opens again.

#include "OffscreenProgramTest.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/VemtoView.h"
#include "project/ADMBOOKMARK.h"
#include "project/AdmWorkspace.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeDump.h"
#include "resources/ResourceIds.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/ShellIds.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

#include <Qsci/qsciscintillabase.h>

namespace {

using Sci = QsciScintillaBase;

// Twenty lines; line 14 (from 1) holds a statement of its own.
QByteArray mainSource()
{
    QByteArray text = "package shop;\n\npublic class Main {\n    public static void main(String[] args) {\n";
    for (int line = 5; line <= 19; ++line)
        text += "        System.out.println(" + QByteArray::number(line) + ");\n";
    return text + "}\n";
}

class FilesAndMarksTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        writeFile(work.path() + "/Shop/src/shop/Main.java", mainSource());
        writeFile(work.path() + "/Shop/src/shop/U.java", "package shop;\nclass U {\n}\n");
        writeFile(work.path() + "/Shop/src/shop/V.java", "package shop;\nclass V {\n}\n");
        wsPath = writeOneProjectWorkspace(work.path(), "Shop");
        ASSERT_FALSE(wsPath.isEmpty());
        ASSERT_TRUE(showActive(frame));
        ASSERT_TRUE(frame->openWorkspaceOrProject(wsPath));
        mainPath = work.path() + "/Shop/src/shop/Main.java";
    }
    CGenericEditorDoc* open(const QString& path) { return dynamic_cast<CGenericEditorDoc*>(app.OpenDocumentFile(path)); }
    static bool hasMarker(VemtoView* view, int line, int marker)
    {
        return (view->SendMessage(Sci::SCI_MARKERGET, line - 1) & (1 << marker)) != 0;
    }
    // The caret on a line (from 1), then the command, as from the keyboard.
    void toggleAt(VemtoView* view, int line, int command)
    {
        view->SendMessage(Sci::SCI_GOTOLINE, line - 1);
        ASSERT_TRUE(frame->routeCommand(command));
    }
    // Two lines typed at the top of the text.
    void typeTwoLinesAtTheTop(VemtoView* view)
    {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(view, "//a");
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, "//b");
        QTest::keyClick(view, Qt::Key_Return);
        QApplication::processEvents();
    }
    ADMBREAKPOINT* breakpointOf(const QString& path)
    {
        for (const auto& b : frame->workspace()->breakpoints())
            if (b->fileLocation == path)
                return b.get();
        return nullptr;
    }
    ADMBOOKMARK* bookmarkOf(const QString& path)
    {
        for (const auto& b : frame->workspace()->bookmarks())
            if (b->fileLocation == path)
                return b.get();
        return nullptr;
    }

    QString wsPath;
    QString mainPath;
};

} // namespace

TEST_F(FilesAndMarksTest, MarksOfDiscardedEditsStayOnTheLinesOfTheSavedTextAfterTheWorkspaceOpensAgain)
{
    CGenericEditorDoc* document = open(mainPath);
    ASSERT_NE(document, nullptr);
    VemtoView* view = document->GetView();
    toggleAt(view, 14, ShellIds::ID_TOGGLE_BREAKPOINT);
    toggleAt(view, 10, EditorIds::ID_TOGGLE_BOOKMARK);
    ASSERT_NE(breakpointOf(mainPath), nullptr);
    ASSERT_NE(bookmarkOf(mainPath), nullptr);
    ASSERT_EQ(breakpointOf(mainPath)->line, 14);

    typeTwoLinesAtTheTop(view);
    // While the edits are there, the marks follow their statements.
    EXPECT_EQ(breakpointOf(mainPath)->line, 16);
    EXPECT_TRUE(hasMarker(view, 16, VemtoView::BreakpointMarker));

    // Close the workspace as File > Exit does, "Discard All" in the Save Files list.
    prompts.onDialog = [](QDialog* dialog) {
        auto* discard = dialog->findChild<QPushButton*>(QString::number(ControlIds::SaveFilesDiscardAll));
        if (!discard)
            return int(QDialog::Rejected);
        discard->click();
        return dialog->result();
    };
    const QString statePath = frame->workspace()->getStatePath();
    ASSERT_TRUE(frame->CloseWorkspace());
    EXPECT_EQ(readFile(mainPath), mainSource()) << "the file on disk is unchanged";
    const QByteArray state = readFile(statePath);
    EXPECT_TRUE(state.contains("line=\"14\"")) << state.toStdString();
    EXPECT_TRUE(state.contains("line=\"10\"")) << state.toStdString();
    EXPECT_FALSE(state.contains("line=\"16\"")) << state.toStdString();

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame->openWorkspaceOrProject(wsPath));
    auto* again = dynamic_cast<CGenericEditorDoc*>(frame->FindOpenDocument(mainPath));
    if (!again)
        again = open(mainPath);
    ASSERT_NE(again, nullptr);
    VemtoView* againView = again->GetView();
    for (int line = 1; line <= 20; ++line) {
        EXPECT_EQ(hasMarker(againView, line, VemtoView::BreakpointMarker), line == 14) << line;
        EXPECT_EQ(hasMarker(againView, line, VemtoView::BookmarkMarker), line == 10) << line;
    }
}

TEST_F(FilesAndMarksTest, ClosingATabWithoutSavingPutsItsMarksBackAndASaveKeepsThem)
{
    CGenericEditorDoc* document = open(mainPath);
    ASSERT_NE(document, nullptr);
    VemtoView* view = document->GetView();
    toggleAt(view, 14, ShellIds::ID_TOGGLE_BREAKPOINT);
    typeTwoLinesAtTheTop(view);
    ASSERT_EQ(breakpointOf(mainPath)->line, 16);
    prompts.answers = { PromptService::IDNO }; // "Save ...?": No
    ASSERT_TRUE(qobject_cast<CChildFrame*>(document->parent())->close());
    EXPECT_EQ(breakpointOf(mainPath)->line, 14);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Typed again and saved: the save moves the breakpoint for good.
    document = open(mainPath);
    ASSERT_NE(document, nullptr);
    view = document->GetView();
    EXPECT_TRUE(hasMarker(view, 14, VemtoView::BreakpointMarker));
    typeTwoLinesAtTheTop(view);
    ASSERT_TRUE(document->SaveDocument(false));
    prompts.answers = { PromptService::IDNO };
    ASSERT_TRUE(qobject_cast<CChildFrame*>(document->parent())->close());
    EXPECT_EQ(breakpointOf(mainPath)->line, 16);
}

TEST_F(FilesAndMarksTest, AFileDeletedFromTheProjectTreeLeavesNoTabThatCouldWriteItAgain)
{
    const QString path = work.path() + "/Shop/src/shop/U.java";
    CGenericEditorDoc* document = open(path);
    ASSERT_NE(document, nullptr);
    VemtoView* view = document->GetView();
    view->setFocus();
    QTest::keyClicks(view, "x");
    ASSERT_TRUE(document->isModified());

    ProjectManagerTreeCtrl* tree = frame->projectManager()->tree();
    ExpandWholeProjectTree(*tree);
    const QList<QTreeWidgetItem*> hits = tree->findItems("U.java", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(hits.size(), 1);
    tree->setFocus();
    tree->selectOnly(hits.first());
    prompts.answers.clear(); // "Delete selected objects?": its first button, Delete
    QTest::keyClick(tree, Qt::Key_Delete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();

    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(frame->FindOpenDocument(path), nullptr);
    for (ShellDocument* d : frame->documentList())
        EXPECT_FALSE(d->title().startsWith("U.java")) << d->title().toStdString();

    // An open file without edits, deleted the same way: nothing to ask, and its tab goes too.
    const QString unedited = work.path() + "/Shop/src/shop/V.java";
    ASSERT_NE(open(unedited), nullptr);
    ExpandWholeProjectTree(*tree);
    const QList<QTreeWidgetItem*> others = tree->findItems("V.java", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(others.size(), 1);
    tree->setFocus();
    tree->selectOnly(others.first());
    prompts.asked.clear();
    prompts.answers.clear(); // "Delete selected objects?": Delete
    QTest::keyClick(tree, Qt::Key_Delete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(prompts.asked.size(), 1) << "only the delete question";
    EXPECT_FALSE(QFileInfo::exists(unedited));
    EXPECT_EQ(frame->FindOpenDocument(unedited), nullptr);
    for (ShellDocument* d : frame->documentList())
        EXPECT_FALSE(d->title().startsWith("V.java")) << d->title().toStdString();
    // Whatever is asked from now on, nothing writes the file again.
    prompts.answers = { PromptService::IDYES, PromptService::IDYES, PromptService::IDYES };
    frame->SaveAllModified(true);
    ASSERT_TRUE(frame->CloseWorkspace());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(unedited));
}

TEST_F(FilesAndMarksTest, TheTabsComeBackInTheirOrderWhenTheWorkspaceOpensAgain)
{
    for (const char* name : { "U.java", "Main.java", "V.java" })
        ASSERT_NE(open(work.path() + "/Shop/src/shop/" + name), nullptr);
    const auto tabTexts = [&] {
        QStringList texts;
        QTabBar* tabs = frame->mdiArea()->findChild<QTabBar*>();
        for (int i = 0; tabs && i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts;
    };
    const QStringList order{ "U.java", "Main.java", "V.java" };
    ASSERT_EQ(tabTexts(), order);
    ASSERT_TRUE(frame->CloseWorkspace());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame->openWorkspaceOrProject(wsPath));
    EXPECT_EQ(tabTexts(), order);
}

TEST_F(FilesAndMarksTest, DeletingAFileWithUnsavedEditsFromTheTreeAsksAboutTheEditsFirst)
{
    // The answer to the usual question about the unsaved edits, and what follows from it.
    struct Row {
        const char* name;
        int answer;
        bool deleted;        // the file went to the trash
        QByteArray trashed;  // its text there
    };
    const QByteArray saved = "package shop;\nclass U {\n}\n";
    const Row rows[] = {
        { "Yes: the edits are saved, then the file goes", PromptService::IDYES, true, "x" + saved },
        { "No: the edits are dropped, the file goes as it was", PromptService::IDNO, true, saved },
        { "Cancel: nothing goes, the edits stay in their tab", PromptService::IDCANCEL, false, {} },
    };
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A file of its own per row, which the project tree shows once the folder's watch saw it.
        const QString name = QStringLiteral("R%1.java").arg(++n);
        const QString path = work.path() + "/Shop/src/shop/" + name;
        const QString trashed = trash + "/files/" + name;
        writeFile(path, saved);
        ProjectManagerTreeCtrl* tree = frame->projectManager()->tree();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            ExpandWholeProjectTree(*tree);
            return tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).size() == 1;
        }, 10000));
        CGenericEditorDoc* document = open(path);
        ASSERT_NE(document, nullptr);
        VemtoView* view = document->GetView();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(view, "x");
        ASSERT_TRUE(document->isModified());

        const QList<QTreeWidgetItem*> hits = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(hits.size(), 1);
        tree->setFocus();
        tree->selectOnly(hits.first());
        prompts.asked.clear();
        prompts.answers = { PromptService::IDYES, row.answer }; // "Delete selected objects?": Delete
        QTest::keyClick(tree, Qt::Key_Delete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();

        QStringList asked;
        for (const auto& r : prompts.asked)
            asked << r.text;
        ASSERT_EQ(asked.size(), 2) << asked.join('|').toStdString();
        EXPECT_TRUE(asked.at(1).contains(name)) << asked.join('|').toStdString();
        EXPECT_EQ(QFileInfo::exists(path), !row.deleted);
        if (row.deleted) {
            EXPECT_EQ(frame->FindOpenDocument(path), nullptr);
            EXPECT_EQ(readFile(trashed), row.trashed);
        } else {
            ShellDocument* kept = frame->FindOpenDocument(path);
            ASSERT_NE(kept, nullptr);
            EXPECT_TRUE(kept->isModified());
            EXPECT_EQ(readFile(path), saved) << "the file on disk is as it was";
            prompts.answers = { PromptService::IDNO };
            ASSERT_TRUE(qobject_cast<CChildFrame*>(kept->parent())->close());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(FilesAndMarksTest, MarksPlacedWhileEditsAreUnsavedGoToTheirSavedLinesOrWithTheEdits)
{
    // Edits: two lines typed at the top, line 8 of the file changed in place, one line typed
    // after line 16 of the file. A mark is then placed on a line of the edited text (from 1);
    // once the edits are discarded it stands on its line of the file, or is gone (0).
    struct Row {
        const char* name;
        int editedLine;
        int savedLine;
    };
    const Row rows[] = {
        { "a line typed at the top", 1, 0 },
        { "a line the edits left alone, below the typed ones", 16, 14 },
        { "a line changed in place", 10, 8 },
        { "a line typed further down", 19, 0 },
        { "the line below it", 20, 17 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CGenericEditorDoc* document = open(mainPath);
        ASSERT_NE(document, nullptr);
        VemtoView* view = document->GetView();
        typeTwoLinesAtTheTop(view);
        view->SendMessage(Sci::SCI_GOTOLINE, 10 - 1); // file line 8: println(8)
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClick(view, Qt::Key_Backspace);
        QTest::keyClicks(view, " // eight");
        view->SendMessage(Sci::SCI_GOTOLINE, 18 - 1); // file line 16
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, "System.out.println(0);");
        QApplication::processEvents();
        ASSERT_TRUE(document->isModified());

        toggleAt(view, row.editedLine, ShellIds::ID_TOGGLE_BREAKPOINT);
        toggleAt(view, row.editedLine, EditorIds::ID_TOGGLE_BOOKMARK);
        ASSERT_NE(breakpointOf(mainPath), nullptr);
        ASSERT_NE(bookmarkOf(mainPath), nullptr);
        // A line typed after the first one once the mark was placed: marks below follow.
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, "//c");
        QApplication::processEvents();
        EXPECT_EQ(breakpointOf(mainPath)->line, row.editedLine == 1 ? 1 : row.editedLine + 1);

        prompts.answers = { PromptService::IDNO }; // "Save ...?": No
        ASSERT_TRUE(qobject_cast<CChildFrame*>(document->parent())->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(readFile(mainPath), mainSource());
        if (row.savedLine == 0) {
            EXPECT_EQ(breakpointOf(mainPath), nullptr);
            EXPECT_EQ(bookmarkOf(mainPath), nullptr);
        } else {
            ASSERT_NE(breakpointOf(mainPath), nullptr);
            ASSERT_NE(bookmarkOf(mainPath), nullptr);
            EXPECT_EQ(breakpointOf(mainPath)->line, row.savedLine);
            EXPECT_EQ(bookmarkOf(mainPath)->line, row.savedLine);
        }
        // Opened again: the markers stand where the records say.
        document = open(mainPath);
        ASSERT_NE(document, nullptr);
        for (int line = 1; line <= 20; ++line) {
            EXPECT_EQ(hasMarker(document->GetView(), line, VemtoView::BreakpointMarker), line == row.savedLine) << line;
            EXPECT_EQ(hasMarker(document->GetView(), line, VemtoView::BookmarkMarker), line == row.savedLine) << line;
        }
        // The next row starts without marks.
        if (row.savedLine != 0) {
            toggleAt(document->GetView(), row.savedLine, ShellIds::ID_TOGGLE_BREAKPOINT);
            toggleAt(document->GetView(), row.savedLine, EditorIds::ID_TOGGLE_BOOKMARK);
        }
        ASSERT_EQ(breakpointOf(mainPath), nullptr);
        ASSERT_EQ(bookmarkOf(mainPath), nullptr);
        ASSERT_TRUE(qobject_cast<CChildFrame*>(document->parent())->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
