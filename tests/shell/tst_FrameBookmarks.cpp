// The main frame's bookmarks: the pane in its dock, the Search menu's commands, the editor's
// toggle, the workspace's stored bookmarks, and compiler positions that follow later edits.
#include "OffscreenApp.h"
#include "ShellTestSupport.h"

#include "editors/CBookmarkGridCtrl.h"
#include "editors/VemtoPanBookmark.h"
#include "editors/VemtoView.h"
#include "project/ADMBOOKMARK.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "resources/ResourceIds.h"
#include "shell/DocumentNavigator.h"
#include "shell/kit/ShellDocument.h"
#include "support/ScopedTestClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Sci = QsciScintillaBase;

class FrameBookmarksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = startOffscreen(app, programDir.path());
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override { endOffscreen(app); }

    // Creates missing parent folders first, because QFile::open would fail without them. It
    // returns void since the ASSERT macros can only be used in such functions.
    void write(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void openWorkspace()
    {
        const QString root = work.path();
        write(mainJava(), "public class Main {\n\tpublic static void main(String[] args) {\n\t\tint x = 1;\n\t}\n}\n");
        const QString wsPath = writeOneProjectWorkspace(root, QStringLiteral("Bm"), { .output = false });
        ASSERT_FALSE(wsPath.isEmpty());
        ASSERT_TRUE(frame->openWorkspaceOrProject(wsPath));
    }
    QString mainJava() const { return work.path() + "/Bm/src/Main.java"; }
    // Gives null when the document does not open or its view is not a VemtoView, so callers have
    // to check the result before using it.
    VemtoView* openMain()
    {
        ShellDocument* doc = app.OpenDocumentFile(mainJava());
        if (!doc)
            return nullptr;
        frame->activateDocument(doc);
        return qobject_cast<VemtoView*>(doc->view());
    }
    VemtoPanBookmark* pane() const { return frame->bookmarkPane(); }
    // The caret is a byte position in Scintilla, so it takes a second message to turn it into a
    // line, counted from 0.
    long caretLine(VemtoView* v) { return v->SendMessage(Sci::SCI_LINEFROMPOSITION, v->SendMessage(Sci::SCI_GETCURRENTPOS)); }
    // SCI_GETCOLUMN expands tabs by the view's tab width, so the result depends on that width and
    // is not a character index.
    long caretColumn(VemtoView* v) { return v->SendMessage(Sci::SCI_GETCOLUMN, v->SendMessage(Sci::SCI_GETCURRENTPOS)); }

    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
};

TEST_F(FrameBookmarksTest, ThePaneLivesInItsDockAndTheCommandsActThroughIt)
{
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(frame->pane(36089)->widget(), pane());
    // Without a workspace there is no bookmark to go to, so the command is off. It is on further
    // down, once one exists.
    EXPECT_FALSE(frame->queryCommand(16069).enabled);
    openWorkspace();
    // The pane works on the workspace's own list, not on a copy, which is why the checks below can
    // read either side.
    EXPECT_EQ(pane()->list(), &frame->workspace()->bookmarks());
    VemtoView* v = openMain();
    ASSERT_NE(v, nullptr);
    v->SendMessage(Sci::SCI_GOTOLINE, 2);
    ASSERT_TRUE(frame->routeCommand(36172));
    ASSERT_EQ(frame->workspace()->bookmarks().size(), 1u);
    EXPECT_EQ(frame->workspace()->bookmarks().front()->line, 3);
    EXPECT_TRUE(v->HasBookmark(3));
    v->SendMessage(Sci::SCI_GOTOLINE, 0);
    ASSERT_TRUE(frame->queryCommand(16069).enabled);
    frame->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->routeCommand(16069));
    QCoreApplication::processEvents();
    EXPECT_EQ(caretLine(v), 2);
    // One command has to clear all three places: the workspace's list, the marker in the editor
    // and the rows of the grid.
    ASSERT_TRUE(frame->routeCommand(16071));
    EXPECT_TRUE(frame->workspace()->bookmarks().empty());
    EXPECT_FALSE(v->HasBookmark(3));
    EXPECT_EQ(pane()->grid()->GetRowCount(), 0);
}

TEST_F(FrameBookmarksTest, StoredBookmarksMarkTheirFileWhenItOpens)
{
    openWorkspace();
    // The record goes straight into the workspace's list, as if it had been loaded, and not
    // through the toggle command. The file is not open yet, so only opening it can set the marker.
    auto record = std::make_unique<ADMBOOKMARK>();
    record->name = QStringLiteral("kept");
    record->fileLocation = mainJava();
    record->line = 4;
    frame->workspace()->bookmarks().push_back(std::move(record));
    pane()->RefreshList();
    VemtoView* v = openMain();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->HasBookmark(4));
    // Opening the file also ties the record to the live view.
    EXPECT_EQ(frame->workspace()->bookmarks().front()->editor, v);
    // Closing the workspace lets the views go of the records first.
    ASSERT_TRUE(frame->CloseWorkspace());
    // The pane held the address of the closed workspace's list, so it has to drop it.
    EXPECT_EQ(pane()->list(), nullptr);
}

TEST_F(FrameBookmarksTest, CompilerPositionsFollowEditsMadeAfterTheBuild)
{
    openWorkspace();
    VemtoView* v = openMain();
    ASSERT_NE(v, nullptr);
    // The width of 4 differs on purpose from the compiler's 8, so a column passed on unconverted
    // would land in the wrong place.
    v->SendMessage(Sci::SCI_SETTABWIDTH, 4);
    // The test clock stands at 5000, later than the build stamp of 4000, so the insertion below
    // counts as an edit made after the build.
    ScopedTestClock clock(5000);
    const qint64 buildStamp = 4000;
    // One whole line put in at position 0 moves everything below it down by one.
    v->SendMessage(Sci::SCI_INSERTTEXT, 0, "// added after the build\n");
    // The compiler saw "int" on line 2 (from 0) at column 16: two tabs of 8.
    DocumentNavigator navigator;
    ASSERT_TRUE(navigator.gotoCompilerPosition(mainJava(), 2, 16, buildStamp));
    frame->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(caretLine(v), 3);
    // Column 16 is two tabs of 8 for the compiler. The same two tabs end at column 8 in this view
    // with its width of 4.
    EXPECT_EQ(caretColumn(v), 8);
}

} // namespace
