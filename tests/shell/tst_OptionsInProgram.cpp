// The Options dialog run from Tools > Configuration in the program with a workspace and
// open Java and XML editors: what its pages change in the running windows.
#include "OffscreenProgramTest.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/CGenericEditorView.h"
#include "options/DlgOptions.h"
#include "options/DlgOptionsBase.h"
#include "project/AdmGroup.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "shell/CMainFrame.h"
#include "shell/DocumentTabBar.h"
#include "shell/ShellIds.h"

#include <QApplication>
#include <QTabBar>

#include <tuple>

namespace {

using Sci = QsciScintillaBase;

// Each test hands path and value pairs to configure, which plays them into the real dialog and
// presses OK, then reads the outcome back from the editors, the settings, the project tree or the
// tab bar. SetUp opens the workspace first, then one Java document and one XML view, and keeps
// plain pointers to them that the tests use after the dialog has closed. Settings changed by one
// configure call still hold for the next call in the same test.
class OptionsInProgramTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        const QString root = work.path();
        // The keyword test looks up "class" and "int" in this text by first occurrence, at byte
        // offsets 12 and 23, so neither word may appear earlier.
        writeFile(root + "/P/src/p/A.java", "package p;\n\nclass A {\n\tint a;\n}\n");
        const QString ws = writeOneProjectWorkspace(root, QStringLiteral("P"));
        ASSERT_FALSE(ws.isEmpty());
        ASSERT_TRUE(frame->openWorkspaceOrProject(ws));
        java = dynamic_cast<CGenericEditorDoc*>(app.OpenDocumentFile(root + "/P/src/p/A.java"));
        ASSERT_NE(java, nullptr);
        xml = dynamic_cast<CGenericEditorView*>(openEditor(QStringLiteral("outside.xml"), "<a>\n\t<b/>\n</a>\n"));
        ASSERT_NE(xml, nullptr);
        QApplication::processEvents();
        javaView = dynamic_cast<CGenericEditorView*>(java->GetView());
        ASSERT_NE(javaView, nullptr);
    }
    // Runs Tools > Configuration; the dialog gets the edits, then OK.
    void configure(const QList<QPair<QString, QString>>& edits)
    {
        bool shown = false;
        prompts.onDialog = [&](QDialog* dialog) {
            auto* options = qobject_cast<DlgOptions*>(dialog);
            // Another kind of dialog is turned away and leaves shown false.
            if (!options)
                return int(QDialog::Rejected);
            shown = true;
            for (const auto& [path, value] : edits) {
                // The last slash parts page from item: "Editor/Caret/Caret Color" gives page
                // "Editor/Caret" and item "Caret Color". An item whose own name holds a slash
                // can't be addressed this way.
                const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
                DlgOptionsBase* page = options->pageAt(path.left(cut));
                // An unknown page or a refused value is reported with its path, and the remaining
                // edits and OK still follow. ASSERT_TRUE would not compile here, as its bare
                // return doesn't fit a lambda that returns int.
                EXPECT_TRUE(page && page->SetItem(path.mid(cut + 1), value)) << qPrintable(path);
            }
            options->accept();
            return options->result();
        };
        ASSERT_TRUE(frame->routeCommand(ShellIds::ID_CONFIGURATION));
        // A handled command alone doesn't prove that the dialog came up, and without it no edit
        // would have been tried.
        ASSERT_TRUE(shown);
        prompts.onDialog = nullptr;
    }
    static int styleAt(CGenericEditorView* view, const char* word)
    {
        // The bytes are copied because Scintilla's pointer holds only until the next call into the
        // editor.
        const QByteArray text = QByteArray(reinterpret_cast<const char*>(view->SendMessage(Sci::SCI_GETCHARACTERPOINTER)));
        const int at = int(text.indexOf(word));
        // Styles the whole text first, since Scintilla may not yet have styled the part that holds
        // the word.
        view->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        return int(view->SendMessage(Sci::SCI_GETSTYLEAT, at));
    }

    CGenericEditorDoc* java = nullptr;
    CGenericEditorView* javaView = nullptr;
    CGenericEditorView* xml = nullptr;
};

} // namespace

TEST_F(OptionsInProgramTest, TabWidthReappliesAndReparsesSmartQuoteOnlyReapplies)
{
    const uint32_t parsed = java->GetParseTimeStamp();
    configure({{QStringLiteral("Editor/Tab Width"), QStringLiteral("8")}});
    EXPECT_EQ(javaView->SendMessage(Sci::SCI_GETTABWIDTH), 8);
    EXPECT_EQ(xml->SendMessage(Sci::SCI_GETTABWIDTH), 8);
    const uint32_t reparsed = java->GetParseTimeStamp();
    EXPECT_GT(reparsed, parsed) << "the Java source is parsed again";

    javaView->SendMessage(Sci::SCI_SETTABWIDTH, 3); // shows whether the settings are applied again
    // The width 8 from the first call is still in the settings, so a fresh application must
    // replace the 3 set by hand, although this edit doesn't touch the tab width.
    configure({{QStringLiteral("Editor/Smart Quote"), QStringLiteral("0")}});
    EXPECT_EQ(javaView->SendMessage(Sci::SCI_GETTABWIDTH), 8) << "the views took the settings again";
    EXPECT_EQ(java->GetParseTimeStamp(), reparsed) << "no re-parse";
    EXPECT_FALSE(CGlobalSetting::getInstance()->tabAndIndent.smartQuote);
}

TEST_F(OptionsInProgramTest, CaretColourReachesEveryView)
{
    configure({{QStringLiteral("Editor/Caret/Caret Color"), QStringLiteral("#ff0000")},
               {QStringLiteral("Editor/Caret/Caret Width (pixels)"), QStringLiteral("3")}});
    for (CGenericEditorView* view : {javaView, xml}) {
        // Scintilla keeps colours as 0xBBGGRR, so "#ff0000", pure red, reads back as 0x0000ff.
        EXPECT_EQ(view->SendMessage(Sci::SCI_GETCARETFORE), 0x0000ff);
        EXPECT_EQ(view->SendMessage(Sci::SCI_GETCARETWIDTH), 3);
    }
}

TEST_F(OptionsInProgramTest, JavaKeywordPageChangesWhatTheJavaViewColours)
{
    // The style of a keyword under the initial list, the yardstick for both words after the edit.
    const int before = styleAt(javaView, "class");
    // The value stands for the whole list, so leaving out "class" is what removes it.
    configure({{QStringLiteral("Editor/Keyword/Java/keywords"), QStringLiteral("package int")}});
    EXPECT_NE(styleAt(javaView, "class"), before) << "\"class\" is no keyword now";
    EXPECT_EQ(styleAt(javaView, "int"), before) << "\"int\" is";
}

TEST_F(OptionsInProgramTest, WorkspacePageHidesExternalFilesInTheProjectTree)
{
    AdmWorkspace* ws = frame->workspace();
    ASSERT_NE(ws, nullptr);
    if (ws->otherFiles().files().empty())
        ws->otherFiles().addFile(work.path() + QStringLiteral("/outside.xml"));
    // The node must be in the tree before the option is switched off, or its absence at the end
    // would prove nothing.
    frame->projectManager()->RefreshExternalFiles();
    ProjectManagerTreeCtrl* tree = frame->projectManager()->tree();
    ASSERT_FALSE(tree->findItems(QStringLiteral("External Files"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    configure({{QStringLiteral("Workspace/Show External Files"), QStringLiteral("0")}});
    EXPECT_TRUE(tree->findItems(QStringLiteral("External Files"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
}

TEST_F(OptionsInProgramTest, NewDocumentPositionPlacesTheNextTab)
{
    struct Case {
        const char* position;
        const char* file;
        int expectedIndex; // -1: the last tab
    } cases[] = {{"Left most", "left.txt", 0}, {"Right most", "right.txt", -1}, {"Next to Active", "next.txt", -2}};
    // The cases share one window, so the tabs opened by earlier cases are still there for the
    // later ones.
    for (const Case& c : cases) {
        configure({{QStringLiteral("System/New Document Position"), QString::fromUtf8(c.position)}});
        QTabBar* tabs = frame->documentTabBar()->tabBar();
        ASSERT_NE(tabs, nullptr);
        // Read before the new document opens, because opening it can change the current index.
        const int active = tabs->currentIndex();
        ASSERT_NE(openEditor(QString::fromUtf8(c.file), "text\n"), nullptr);
        // The count already includes the new tab: with 4 tabs, -1 means index 3. The marker -2
        // means just right of the formerly active tab, so an active index of 1 gives 2.
        const int expected = c.expectedIndex == -1 ? tabs->count() - 1 : c.expectedIndex == -2 ? active + 1 : c.expectedIndex;
        // QTabBar returns an empty text for an index out of range, so a missing tab fails the
        // check instead of crashing.
        EXPECT_TRUE(tabs->tabText(expected).contains(QString::fromUtf8(c.file)))
            << c.position << ": " << qPrintable(tabs->tabText(expected));
    }
}

// The document tabs look at start as the settings say, the same as after OK in the Options
// dialog (which used to be the first to apply the tab look).
TEST_F(OptionsInProgramTest, TheDocumentTabsLookTheSameAtStartAsAfterOptions)
{
    QTabBar* tabs = frame->documentTabBar()->tabBar();
    ASSERT_NE(tabs, nullptr);
    const auto look = [tabs] {
        return std::make_tuple(tabs->expanding(), tabs->usesScrollButtons(), int(tabs->elideMode()), int(tabs->shape()),
                               tabs->iconSize());
    };
    const auto atStart = look();
    // No edits, just OK: the dialog applies the settings as they stand.
    configure({});
    EXPECT_EQ(look(), atStart);
    // Equal looks alone would also pass if neither the start nor OK had set anything; a plain
    // QTabBar has expanding on, so this shows that the look was applied.
    EXPECT_FALSE(tabs->expanding());
    EXPECT_TRUE(tabs->usesScrollButtons());
}
