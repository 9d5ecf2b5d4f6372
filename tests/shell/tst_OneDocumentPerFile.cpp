// A file has one document: every road that opens a file brings its open editor forward,
// also when the road names the file another way than the editor was opened by (a folder
// reached through a symbolic link). A second editor of one file would save over the
// first one's edits.

#include "OffscreenApp.h"
#include "ShellTestSupport.h"

#include "project/CGlobalSetting.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeDump.h"
#include "editors/CGenericEditorDoc.h"
#include "project/AdmFile.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "resources/ResourceIds.h"
#include "shell/ShellIds.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The project "Shop" in work/real, and work/link, a symbolic link to work/real.
class OneDocumentTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        writeFile(real("/Shop/src/shop/Stock.java"), "package shop;\nclass Stock {\n}\n");
        writeFile(real("/Shop/src/shop/Main.java"), "package shop;\npublic class Main {\n}\n");
        writeFile(real("/Shop/src/shop/page.html"), "<p>stock</p>\n");
        workspace = writeOneProjectWorkspace(work.path() + "/real", "Shop");
        ASSERT_FALSE(workspace.isEmpty());
        ASSERT_TRUE(QFile::link(work.path() + "/real", work.path() + "/link"));
    }
    void TearDown() override { endOffscreen(app); }

    QString real(const QString& rest) const { return work.path() + "/real" + rest; }
    QString link(const QString& rest) const { return work.path() + "/link" + rest; }

    void start(const QStringList& arguments)
    {
        app.setProgramFolder(programDir.path());
        app.setShowMainWindow(false);
        ASSERT_TRUE(app.InitInstance(arguments));
        frame = app.mainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(showActive(frame));
    }

    // File > Open of a path, as the file dialog gives it.
    void fileOpen(const QString& path)
    {
        prompts.files = { path };
        ASSERT_TRUE(frame->routeCommand(ShellIds::ID_OPEN_FILES));
    }

    // The editor documents open, by the file each shows.
    int editorsOf(const QString& path) const
    {
        const QString file = QFileInfo(path).canonicalFilePath();
        int n = 0;
        for (ShellDocument* d : frame->documentList())
            if (d->kind() == ShellDocument::EditorDocument && QFileInfo(d->path()).canonicalFilePath() == file)
                ++n;
        return n;
    }

    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    QString workspace;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
};

// A road that opens the file "target" (the way the user reaches it) while its editor, opened
// by the other name, is behind the editor of Main.java.
struct Road {
    const char* name;
    std::function<void(OneDocumentTest&, const QString& target)> take;
};

} // namespace

TEST_F(OneDocumentTest, EveryRoadBringsTheOpenEditorOfTheFileForwardWhateverNameReachesIt)
{
    start({});
    ASSERT_TRUE(frame->openWorkspaceOrProject(workspace));
    const Road roads[] = {
        { "File > Open", [](OneDocumentTest& t, const QString& target) { t.fileOpen(target); } },
        { "the Recent Files entry",
          [](OneDocumentTest& t, const QString& target) {
              t.app.addRecentFile(target + QLatin1Char(';'));
              const int n = int(t.app.recentFiles().indexOf(target + QLatin1Char(';')));
              ASSERT_GE(n, 0);
              ASSERT_TRUE(t.frame->routeCommand(ShellIds::ID_RECENT_FILE_FIRST + n));
              EXPECT_TRUE(t.app.recentFiles().contains(target + QLatin1Char(';'))) << "the picked entry stays in the list";
          } },
        { "a double click in the project tree",
          [](OneDocumentTest& t, const QString&) {
              ProjectManagerTreeCtrl* tree = t.frame->projectManager()->tree();
              ExpandWholeProjectTree(*tree);
              QTreeWidgetItem* item = nullptr; // the project's, in its package folder
              for (QTreeWidgetItem* hit : tree->findItems("Stock.java", Qt::MatchExactly | Qt::MatchRecursive))
                  if (hit->parent() && hit->parent()->text(0) == QLatin1String("shop"))
                      item = hit;
              ASSERT_NE(item, nullptr);
              tree->scrollToItem(item);
              const QPoint at = tree->visualItemRect(item).center();
              QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
              QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
          } },
        { "a file handed over by a second start of the program",
          [](OneDocumentTest& t, const QString& target) { t.frame->OnCopyData(QLatin1Char('"') + target + QLatin1Char('"')); } },
    };
    // The editor opened by one name, the road taking the other (the tree knows the project's
    // own name only).
    const struct {
        const char* name;
        QString openedBy;
        QString reachedBy;
    } namings[] = {
        { "opened through the link, reached by the real name", link("/Shop/src/shop/Stock.java"), real("/Shop/src/shop/Stock.java") },
        { "opened by the real name, reached through the link", real("/Shop/src/shop/Stock.java"), link("/Shop/src/shop/Stock.java") },
        { "opened and reached by one name", real("/Shop/src/shop/Stock.java"), real("/Shop/src/shop/Stock.java") },
    };
    ShellDocument* main = app.OpenDocumentFile(real("/Shop/src/shop/Main.java"));
    ASSERT_NE(main, nullptr);
    for (const auto& naming : namings) {
        for (const Road& road : roads) {
            if (QByteArray(road.name).contains("tree") && naming.openedBy.startsWith(real("")))
                continue; // the tree reaches the file by the real name: only the link opening differs
            SCOPED_TRACE(std::string(road.name) + ", " + naming.name);
            ShellDocument* stock = app.OpenDocumentFile(naming.openedBy);
            ASSERT_NE(stock, nullptr);
            frame->activateDocument(main);
            ASSERT_EQ(frame->activeDocument(), main);
            road.take(*this, naming.reachedBy);
            QApplication::processEvents();
            EXPECT_EQ(editorsOf(naming.openedBy), 1) << "one editor of the file";
            EXPECT_EQ(frame->activeDocument(), stock) << "its editor in front";
            EXPECT_EQ(frame->documentList().size(), 2);
            // Closed again for the next road (nothing was typed: no question).
            for (ShellDocument* d : frame->documentList())
                if (d != main)
                    qobject_cast<CChildFrame*>(d->parent())->close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame->documentList().size() == 1; }, 5000));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
        }
    }
}

// A Recent Files entry whose file is gone: the open says so, and the entry leaves the list.
TEST_F(OneDocumentTest, ARecentFileThatIsGoneIsToldAndLeavesTheList)
{
    start({});
    const QString gone = real("/Shop/src/shop/Gone.java");
    app.addRecentFile(gone + QLatin1Char(';'));
    app.addRecentFile(real("/Shop/src/shop/Stock.java") + QLatin1Char(';'));
    const int n = int(app.recentFiles().indexOf(gone + QLatin1Char(';')));
    ASSERT_GE(n, 0);
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_RECENT_FILE_FIRST + n));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked.first().text.contains(gone)) << prompts.asked.first().text.toStdString();
    EXPECT_FALSE(app.recentFiles().contains(gone + QLatin1Char(';')));
    EXPECT_TRUE(app.recentFiles().contains(real("/Shop/src/shop/Stock.java") + QLatin1Char(';')));
}

// An HTML page open in its editor and opened again: no second editor, and its editor comes
// forward (the user sees the page they asked for).
TEST_F(OneDocumentTest, AnHtmlPageOpenedAgainComesForward)
{
    start({});
    ShellDocument* page = app.OpenDocumentFile(real("/Shop/src/shop/page.html"));
    ASSERT_NE(page, nullptr);
    ShellDocument* main = app.OpenDocumentFile(real("/Shop/src/shop/Main.java"));
    ASSERT_NE(main, nullptr);
    for (const QString& path : { real("/Shop/src/shop/page.html"), link("/Shop/src/shop/page.html") }) {
        SCOPED_TRACE(path.toStdString());
        frame->activateDocument(main);
        fileOpen(path);
        QApplication::processEvents();
        EXPECT_EQ(editorsOf(path), 1);
        EXPECT_EQ(frame->activeDocument(), page);
    }
}

// The program started again with a workspace whose layout shows the file, and the file by
// another name: the running program takes both, and the file has one editor.
TEST_F(OneDocumentTest, AFileOfTheStartingCommandThatTheWorkspaceReopensHasOneEditor)
{
    writeFile(real("/ws.cwi"), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<project version=\"030001\">\n"
                               "    <target name=\"workspacelayout\">\n        <openeddocuments>\n"
                               "            <file>\n                <path>./Shop/src/shop/Stock.java</path>\n"
                               "                <lineno>0</lineno>\n            </file>\n        </openeddocuments>\n"
                               "        <activedocument>./Shop/src/shop/Stock.java</activedocument>\n    </target>\n</project>\n");
    start({});
    CGlobalSetting::getInstance()->loadLastOpenFiles = true; // as the program's own settings have it
    frame->OnCopyData(QStringLiteral("\"%1\" \"%2\"").arg(workspace, link("/Shop/src/shop/Stock.java")));
    ASSERT_NE(frame->workspace(), nullptr);
    EXPECT_EQ(editorsOf(real("/Shop/src/shop/Stock.java")), 1);
    ASSERT_EQ(frame->documentList().size(), 1);
    EXPECT_EQ(frame->documentList().first()->path(), real("/Shop/src/shop/Stock.java")) << "the workspace opened it first";
}

// A project's file opened first by another name (through the link) is the project's file:
// its editor is bound to the project's node, not listed among the external files.
TEST_F(OneDocumentTest, AProjectFileOpenedThroughALinkIsTheProjectsFile)
{
    start({});
    ASSERT_TRUE(frame->openWorkspaceOrProject(workspace));
    for (const QString& path : { link("/Shop/src/shop/Stock.java"), link("/Shop/src/shop/page.html") }) {
        SCOPED_TRACE(path.toStdString());
        auto* doc = dynamic_cast<CGenericEditorDoc*>(app.OpenDocumentFile(path));
        ASSERT_NE(doc, nullptr);
        EXPECT_FALSE(doc->isExternal());
        AdmFile* node = doc->GetAdmFile();
        ASSERT_NE(node, nullptr) << "the editor has no project file";
        EXPECT_EQ(node->getPath(), real(path.mid(link("").size())));
    }
    ProjectManagerTreeCtrl* tree = frame->projectManager()->tree();
    ExpandWholeProjectTree(*tree);
    EXPECT_TRUE(tree->findItems(QStringLiteral("External Files"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty()
                || tree->findItems(QStringLiteral("Stock.java"), Qt::MatchExactly | Qt::MatchRecursive).size() == 1)
        << "the file is listed once, in its project";
}
