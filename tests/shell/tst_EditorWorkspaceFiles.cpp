// Editor documents in the program with a workspace open: their saves as the project tree
// sees them, and the workspace's bookmarks and breakpoints on opening and reloading.
#include "OffscreenProgramTest.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/CGenericEditorView.h"
#include "editors/VemtoPanBookmark.h"
#include "project/ADMBOOKMARK.h"
#include "project/AdmFile.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWorkspace.h"
#include "project/AdmGroup.h"
#include "projectui/PanProjectManager.h"
#include "projectui/PanProperties.h"
#include "shell/kit/PropertyGrid.h"
#include "projectui/ProjectDirectoryWatcher.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"
#include "shell/CMainFrame.h"
#include "shell/ShellIds.h"
#include "shell/EditorDocumentFunctions.h"

#include <QApplication>
#include <QDir>

namespace {

using Sci = QsciScintillaBase;

// Runs editor documents inside an open workspace and checks the links between document, project
// tree node, disk watcher and mark records. A test normally builds the one-project workspace
// first, opens a file through the app, and then edits, saves or reloads it. Changes on disk reach
// the tree only when the watcher is told to read them, which lets a test look at the state before
// and after. Records and nodes are held as raw pointers while the workspace owns them. Later tests
// use the same setup for the saved workspace state, the properties pane and the Save command.
class EditorWorkspaceFilesTest : public OffscreenProgramTest
{
protected:
    // A workspace with project "P" whose source folder "src" holds p/A.java.
    void openWorkspace()
    {
        const QString root = work.path();
        writeFile(root + "/P/src/p/A.java", "package p;\n\nclass A {\n    int a;\n    int b;\n}\n");
        const QString wsPath = writeOneProjectWorkspace(root, QStringLiteral("P"));
        // A failing ASSERT leaves only this helper, not the calling test; a caller that must stop
        // as well wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_FALSE(wsPath.isEmpty());
        ASSERT_TRUE(frame->openWorkspaceOrProject(wsPath));
        ASSERT_NE(frame->workspace(), nullptr);
        // Borrowed from the workspace, so the pointer is good only while this workspace stays
        // open.
        source = frame->workspace()->projects().front()->sourceFolders().front().get();
        javaPath = root + "/P/src/p/A.java";
    }
    CGenericEditorDoc* openJava()
    {
        // Gives null when the file did not open or its document is of another type, so tests
        // assert on the result.
        return dynamic_cast<CGenericEditorDoc*>(app.OpenDocumentFile(javaPath));
    }
    // Hands on every change the disk reported to the project tree.
    void readDiskChanges()
    {
        // The watcher is read directly instead of waiting for its notification, then pending
        // events run so that the tree's reaction is finished when this returns.
        frame->projectManager()->watcher().readChanges();
        QApplication::processEvents();
    }
    static bool hasMarker(VemtoView* view, int line, int marker)
    {
        return (view->SendMessage(Sci::SCI_MARKERGET, line - 1) & (1 << marker)) != 0;
    }
    ADMBOOKMARK* addBookmark(const QString& path, int line)
    {
        auto record = std::make_unique<ADMBOOKMARK>();
        record->fileLocation = path;
        record->line = line;
        frame->workspace()->bookmarks().push_back(std::move(record));
        // The workspace owns the record. The returned pointer survives later additions, because a
        // growing list moves the owning pointers and not the records themselves.
        return frame->workspace()->bookmarks().back().get();
    }

    AdmSource* source = nullptr;
    QString javaPath;
};

TEST_F(EditorWorkspaceFilesTest, TheEditorsOwnSaveIsNoChangeOnDiskForTheProjectTree)
{
    openWorkspace();
    // The folder must be watched from the start, or the silence after a save would prove nothing.
    ASSERT_TRUE(frame->projectManager()->watcher().isWatching(source->getPath()));
    CGenericEditorDoc* document = openJava();
    ASSERT_NE(document, nullptr);
    AdmFile* node = document->GetAdmFile();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getKind(), AdmFile::InSourceFolder);
    // Taken before the first save, so that a temporary file left in the folder shows up in the
    // comparison at the end.
    const QStringList before = QDir(work.path() + "/P/src/p").entryList(QDir::Files);

    // Repeated because one save could break the binding or stop the watching, which only the next
    // save would reveal. Each round appends two characters, so there is always something to write.
    for (int save = 0; save < 3; ++save) {
        document->GetView()->SendMessage(Sci::SCI_APPENDTEXT, 2, "//");
        ASSERT_TRUE(document->SaveFile(false));
        readDiskChanges();
        EXPECT_EQ(document->GetAdmFile(), node) << "still bound to its node";
        EXPECT_EQ(node->getDocument(), document);
        // A.java is the only child; a second one would mean that the save had been taken for a new
        // file.
        EXPECT_EQ(node->getParentFolder()->children().size(), 1u) << "no node for the save's temporary file";
        EXPECT_FALSE(document->isModified());
    }
    EXPECT_TRUE(frame->projectManager()->watcher().isWatching(source->getPath())) << "followed again";
    EXPECT_EQ(QDir(work.path() + "/P/src/p").entryList(QDir::Files), before);

    // A change by another program is still seen: a new file gets its node.
    writeFile(work.path() + "/P/src/p/B.java", "package p;\nclass B {}\n");
    readDiskChanges();
    EXPECT_EQ(node->getParentFolder()->children().size(), 2u);
}

TEST_F(EditorWorkspaceFilesTest, BookmarksAndBreakpointsKeepTheirLinesWhenTheFileIsReadAgain)
{
    openWorkspace();
    ADMBOOKMARK* bookmark = addBookmark(javaPath, 4);
    auto breakpoint = std::make_unique<ADMBREAKPOINT>();
    breakpoint->fileLocation = javaPath;
    breakpoint->line = 5;
    // The plain pointer is taken before ownership moves to the workspace, since the local
    // unique_ptr is null afterwards.
    ADMBREAKPOINT* breakpointRecord = breakpoint.get();
    frame->workspace()->breakpoints().push_back(std::move(breakpoint));

    CGenericEditorDoc* document = openJava();
    ASSERT_NE(document, nullptr);
    VemtoView* view = document->GetView();
    // Both records existed before the file was opened, so the markers can only come from the
    // opening itself.
    EXPECT_TRUE(hasMarker(view, 4, VemtoView::BookmarkMarker));
    EXPECT_TRUE(hasMarker(view, 5, VemtoView::BreakpointMarker)) << "the file's breakpoint is shown on opening";
    EXPECT_EQ(breakpointRecord->editor, view);

    // The view is not fetched again after the reload: the same view object must survive and carry
    // the marks.
    frame->ReloadDocumentKeepMarks(document);
    // Every line is checked, including the empty seventh, so a mark that was moved or doubled
    // fails as surely as one that was lost.
    for (int line = 1; line <= 7; ++line) {
        EXPECT_EQ(hasMarker(view, line, VemtoView::BookmarkMarker), line == 4) << line;
        EXPECT_EQ(hasMarker(view, line, VemtoView::BreakpointMarker), line == 5) << line;
    }
    EXPECT_EQ(bookmark->line, 4);
    EXPECT_EQ(bookmark->editor, view);
    EXPECT_EQ(breakpointRecord->line, 5);
    EXPECT_EQ(breakpointRecord->editor, view);
    // Putting the marks back must reuse the existing record, not add a second one for the same
    // line.
    ASSERT_EQ(frame->workspace()->bookmarks().size(), 1u);
}

TEST_F(EditorWorkspaceFilesTest, AFileOutsideEveryProjectDropsTheBookmarksOfItsPath)
{
    openWorkspace();
    const QString loose = work.filePath(QStringLiteral("loose.txt"));
    writeFile(loose, "one\ntwo\nthree\n");
    addBookmark(loose, 2);
    // This record belongs to a project file and must stay when the loose file's record is dropped,
    // which shows that the removal goes by path.
    addBookmark(javaPath, 3);
    frame->bookmarkPane()->RefreshList();
    auto* document = dynamic_cast<CGenericEditorDoc*>(app.OpenDocumentFile(loose));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetAdmFile(), nullptr) << "a file of the external-files group belongs to no project";
    EXPECT_FALSE(hasMarker(document->GetView(), 2, VemtoView::BookmarkMarker));
    ASSERT_EQ(frame->workspace()->bookmarks().size(), 1u);
    EXPECT_EQ(frame->workspace()->bookmarks().front()->fileLocation, javaPath);
}

TEST_F(EditorWorkspaceFilesTest, AFileOpenedBeforeItsNodeAppearsBindsToTheNodeWhenTheTreeSeesIt)
{
    openWorkspace();
    const QString path = work.path() + "/P/src/p/Late.java";
    writeFile(path, "package p;\nclass Late {}\n");
    // The file was created after the workspace was opened and the watcher has not been read since,
    // so the document first lands in the group of other files.
    auto* document = dynamic_cast<CGenericEditorDoc*>(app.OpenDocumentFile(path));
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->isExternal()) << "the tree has not seen the file yet";
    ASSERT_EQ(frame->workspace()->otherFiles().files().size(), 1u);

    readDiskChanges();
    EXPECT_FALSE(document->isExternal());
    AdmFile* node = document->GetAdmFile();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getPath(), path);
    // The link is checked from both ends: the document names its node and the node names its
    // document.
    EXPECT_EQ(node->getDocument(), document);
    EXPECT_NE(document->GetSourceFileInfo(), nullptr);
    EXPECT_TRUE(frame->workspace()->otherFiles().files().empty()) << "the group's node gave way to the project's";
}

TEST_F(EditorWorkspaceFilesTest, OpenDocumentsAreKeptInTheWorkspaceStateAndOpenAgainWithIt)
{
    openWorkspace();
    // Both paths are copied now because the workspace they come from is closed before they are
    // used.
    const QString wsPath = frame->workspace()->getPath();
    const QString statePath = frame->workspace()->getStatePath();
    const QString loose = work.filePath(QStringLiteral("loose.txt"));
    writeFile(loose, "outside\n");
    ASSERT_NE(app.OpenDocumentFile(loose), nullptr);
    CGenericEditorDoc* document = openJava();
    ASSERT_NE(document, nullptr);
    VemtoView* view = document->GetView();
    // Zero-based, so this is the fourth line; the state file stores the same zero-based number, 3.
    view->SendMessage(Sci::SCI_GOTOLINE, 3);
    frame->activateDocument(document);

    ASSERT_TRUE(frame->CloseWorkspace());
    // Read only after closing, as the test expects the close to have written the open documents.
    // Paths inside the workspace folder are stored relative to it with a leading "./".
    const QByteArray state = readFile(statePath);
    EXPECT_TRUE(state.contains("<path>./P/src/p/A.java</path>")) << state.toStdString();
    EXPECT_TRUE(state.contains("<lineno>3</lineno>")) << state.toStdString();
    EXPECT_TRUE(state.contains("<activedocument>./P/src/p/A.java</activedocument>")) << state.toStdString();
    EXPECT_FALSE(state.contains("loose.txt")) << "a file outside the projects is not restored";

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editors go, as between two clicks
    ASSERT_TRUE(frame->openWorkspaceOrProject(wsPath));
    // The test opens no document after reopening the workspace, so one found here was restored
    // from the state.
    auto* again = dynamic_cast<CGenericEditorDoc*>(frame->FindOpenDocument(javaPath));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(frame->activeDocument(), again);
    VemtoView* againView = again->GetView();
    // The caret position is turned back into a line, which must be the 3 that was saved.
    EXPECT_EQ(againView->SendMessage(Sci::SCI_LINEFROMPOSITION, againView->SendMessage(Sci::SCI_GETCURRENTPOS)), 3);
}

TEST_F(EditorWorkspaceFilesTest, ThePropertiesPaneFollowsEditsAndSaves)
{
    const QString path = work.filePath(QStringLiteral("notes.txt"));
    writeFile(path, "abc\n");
    ShellDocument* document = app.OpenDocumentFile(path);
    ASSERT_NE(document, nullptr);
    frame->show();
    frame->activateDocument(document);
    QApplication::processEvents();
    frame->propertiesPane()->ShowDocumentProperties(document); // as the tab's activation shows it
    PropertyGrid* grid = frame->propertiesPane()->grid();
    EXPECT_EQ(grid->value(QStringLiteral("Modified")), QStringLiteral("No"));
    EXPECT_EQ(grid->value(QStringLiteral("Size")), QStringLiteral("4 bytes"));
    auto* editorDocument = dynamic_cast<CGenericEditorDoc*>(document);
    ASSERT_NE(editorDocument, nullptr);
    // Four characters join the four already there. The Modified row must change without the pane
    // being shown again, and after the save the size reads 8 bytes.
    editorDocument->GetView()->SendMessage(Sci::SCI_APPENDTEXT, 4, "defg");
    EXPECT_EQ(grid->value(QStringLiteral("Modified")), QStringLiteral("Yes"));
    ASSERT_TRUE(document->SaveDocument(false));
    EXPECT_EQ(grid->value(QStringLiteral("Modified")), QStringLiteral("No"));
    EXPECT_EQ(grid->value(QStringLiteral("Size")), QStringLiteral("8 bytes"));

    // An Untitled document saved under a name shows that name and path at once.
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_NEW_HTML));
    ShellDocument* untitled = frame->activeDocument();
    ASSERT_TRUE(untitled && untitled != document && untitled->path().isEmpty());
    auto* untitledEditor = dynamic_cast<CGenericEditorDoc*>(untitled);
    ASSERT_NE(untitledEditor, nullptr);
    untitledEditor->GetView()->SendMessage(Sci::SCI_APPENDTEXT, 7, "<p>x</p>");
    frame->propertiesPane()->ShowDocumentProperties(untitled);
    EXPECT_EQ(grid->value(QStringLiteral("File Name")), QStringLiteral("Untitled  (file not save)"));
    const QString page = work.filePath(QStringLiteral("page.html"));
    // The scripted answer to the file prompt that Save raises for a document without a path.
    prompts.files = { page };
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_SAVE));
    ASSERT_EQ(untitled->path(), page);
    // The pane is not asked to show the document again, so the new name and path must arrive
    // through the save itself.
    EXPECT_EQ(grid->value(QStringLiteral("File Name")), QStringLiteral("page.html"));
    EXPECT_EQ(grid->value(QStringLiteral("File Path")), page);

    // A node chosen in a tree keeps the grid: the document's changes do not take it over.
    ASSERT_NO_FATAL_FAILURE(openWorkspace());
    CGenericEditorDoc* java = openJava();
    ASSERT_NE(java, nullptr);
    frame->propertiesPane()->ShowDocumentProperties(java);
    // From here the selected object is the workspace and no longer the document, though the
    // document stays open.
    frame->propertiesPane()->setSelectedObject(frame->workspace());
    frame->propertiesPane()->ShowProperties();
    EXPECT_EQ(grid->value(QStringLiteral("Workspace Name")), QStringLiteral("ws"));
    java->GetView()->SendMessage(Sci::SCI_APPENDTEXT, 1, "h");
    // Confirms that the edit really changed the document's state; otherwise an unchanged grid
    // would prove nothing.
    ASSERT_TRUE(java->isModified());
    EXPECT_EQ(grid->value(QStringLiteral("Workspace Name")), QStringLiteral("ws")) << "the workspace stays shown";
}

TEST_F(EditorWorkspaceFilesTest, SaveWithTheProjectTreeFocusedSavesTheSelectedWorkspace)
{
    openWorkspace();
    AdmWorkspace* ws = frame->workspace();
    // Save is offered for the workspace only while it has changes, as the last query of this test
    // shows.
    ws->setModified(true);
    frame->show();
    ProjectManagerTreeCtrl* tree = frame->projectManager()->tree();
    // Both steps matter: the focus makes the command act on the tree, and the selected root item
    // makes the workspace its target.
    tree->selectOnly(tree->rootItem());
    tree->setFocus();
    QApplication::processEvents();
    // Without the focus the command could go elsewhere, so the test stops here instead of failing
    // later for an unclear reason.
    ASSERT_TRUE(tree->hasFocus());
    const CmdUI ui = frame->queryCommand(16059);
    EXPECT_TRUE(ui.enabled);
    // The caption is worked out from the selection and names the workspace file that would be
    // written.
    EXPECT_EQ(ui.text, QStringLiteral("Save ws.cws"));
    ASSERT_TRUE(frame->routeCommand(16059));
    EXPECT_FALSE(ws->isModified()) << "the workspace file was written";
    // A second query after the save must find nothing left to write, so the command is disabled
    // again.
    EXPECT_FALSE(frame->queryCommand(16059).enabled);
}

} // namespace
