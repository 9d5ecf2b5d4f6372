#include "ShellTestSupport.h"

#include "shell/AccelTable.h"
#include "shell/AppProfile.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CommandTable.h"
#include "shell/LayoutFile.h"
#include "shell/kit/ShellDocument.h"

#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

namespace {

class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGlobalSetting::getInstance()->hideAllPanes = false;
        layoutPath = home.perUserFolder() + QStringLiteral("/layout_3.0.1.xml");
    }

    std::unique_ptr<CMainFrame> makeFrame()
    {
        auto f = std::make_unique<CMainFrame>();
        f->setLayoutFilePath(layoutPath);
        EXPECT_TRUE(f->OnCreate());
        f->resize(1000, 700);
        return f;
    }

    // A shown frame in its normal and then its run layout, back in the normal one at the end.
    void inEachLayout(const std::function<void(CMainFrame&, int)>& check)
    {
        auto frame = makeFrame();
        frame->show();
        QApplication::processEvents();
        for (int layout : {0, 1}) {
            frame->SwitchLayout(layout);
            QApplication::processEvents();
            check(*frame, layout);
        }
        frame->SwitchLayout(0);
    }

    QList<QAction*> menuActions(QMenuBar* bar)
    {
        QList<QAction*> out;
        std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
            for (QAction* a : actions) {
                if (a->menu())
                    walk(a->menu()->actions());
                else if (!a->isSeparator())
                    out.append(a);
            }
        };
        walk(bar->actions());
        return out;
    }

    ScratchHome home;
    ScriptedPrompts prompts;
    QString layoutPath;
};

TEST_F(MainFrameTest, DocksCarryTheirIdsAndTitles)
{
    auto frame = makeFrame();
    const QList<QPair<int, QString>> panes = {
        { 16856, "Project Manager" }, { 16846, "Outline" }, { 16826, "Package View" }, { 136, "Properties" },
        { 16858, "Search" },          { 16945, "Refactor Preview" }, { 36089, "Bookmarks" }, { 16833, "Error" },
        { 16832, "Outputs" },         { 16859, "Locals" },  { 16825, "Call Stack" },  { 16827, "Breakpoints" },
        { 16828, "Watch" },
    };
    EXPECT_EQ(frame->findChildren<QDockWidget*>().size(), panes.size());
    for (const auto& p : panes) {
        auto* dock = frame->findChild<QDockWidget*>(QString::number(p.first));
        ASSERT_NE(dock, nullptr) << p.first;
        EXPECT_EQ(dock->windowTitle(), p.second) << p.first;
        EXPECT_EQ(frame->pane(p.first), dock);
    }
}

TEST_F(MainFrameTest, MenusHoldTheCommandTableWithItsShortcuts)
{
    auto frame = makeFrame();
    const QList<QAction*> actions = menuActions(frame->menuBar());
    QHash<int, QAction*> byId;
    for (QAction* a : actions)
        byId.insert(a->data().toInt(), a);
    // Every item of the command table is in the menus with its caption.
    for (const CommandTable::MenuEntry& e : CommandTable::mainMenu())
        if (e.kind == CommandTable::MenuEntry::Item) {
            ASSERT_TRUE(byId.contains(e.id)) << e.id;
        }
    struct Case { int id; const char* caption; QList<QKeySequence> keys; };
    const QList<Case> cases = {
        { 16021, "&Build Project", { QKeySequence(Qt::Key_F7) } },
        { 16240, "&Open...", { QKeySequence(Qt::CTRL | Qt::Key_O) } },
        { 16061, "&Project...", { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N) } },
        { 16065, "&Find...", { QKeySequence(Qt::CTRL | Qt::Key_F) } },
        { 16883, "Find &Selected Previous", { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3) } },
        { 16174, "Hide &All Panes", { QKeySequence(Qt::ALT | Qt::Key_Return) } },
        { 16130, "Project &Manger", {} },
        { 16108, "E&xecute", { QKeySequence(Qt::Key_F5) } },
    };
    for (const Case& c : cases) {
        QAction* a = byId.value(c.id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(a->text(), QString::fromLatin1(c.caption)) << c.id;
        EXPECT_EQ(a->shortcuts(), c.keys) << c.id;
    }
    // Two keys for one command, and keys of commands without a menu item.
    QList<QKeySequence> undo = frame->action(57643)->shortcuts();
    EXPECT_TRUE(undo.contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    EXPECT_TRUE(undo.contains(QKeySequence(Qt::ALT | Qt::Key_Backspace)));
    EXPECT_EQ(frame->action(16265)->shortcuts(), QList<QKeySequence>{ QKeySequence(Qt::CTRL | Qt::Key_1) });
    EXPECT_TRUE(frame->actions().contains(frame->action(16265)));
    EXPECT_EQ(frame->action(35049)->shortcuts(), QList<QKeySequence>{ QKeySequence(Qt::CTRL | Qt::Key_Equal) });
}

TEST_F(MainFrameTest, CommandReachesTheActiveChildBeforeTheFrame)
{
    auto frame = makeFrame();
    frame->show();
    auto* doc = new FakeDocument(QString(), false, { 16103, 40555 });
    frame->addDocumentFrame(doc);
    QApplication::processEvents();
    ASSERT_EQ(frame->activeDocument(), doc);

    // Copy is in the frame's table too, but the child takes it first.
    frame->action(16103)->trigger();
    EXPECT_EQ(doc->commands, QList<int>{ 16103 });
    // An id only the child knows is enabled through the child's update.
    EXPECT_TRUE(frame->queryCommand(40555).enabled);
    EXPECT_TRUE(frame->routeCommand(40555));
    // What the child does not handle goes to the frame: the pane command toggles its pane.
    EXPECT_FALSE(frame->isPaneClosed(16856));
    EXPECT_TRUE(frame->routeCommand(16130));
    EXPECT_TRUE(frame->isPaneClosed(16856));
    EXPECT_FALSE(frame->queryCommand(16130).checked);
    // A command nobody handles is disabled and does nothing.
    EXPECT_FALSE(frame->queryCommand(16880).enabled);
    EXPECT_FALSE(frame->routeCommand(16880));
}

TEST_F(MainFrameTest, WithoutLayoutFileToolbarsStandInOneRow)
{
    ASSERT_FALSE(QFile::exists(layoutPath));
    auto frame = makeFrame();
    frame->show();
    QApplication::processEvents();
    const QStringList order = { "File", "View", "Build", "Debug" };
    int lastX = -1;
    int y = -1;
    for (const QString& name : order) {
        QToolBar* bar = frame->toolbar(name);
        ASSERT_NE(bar, nullptr) << name.toStdString();
        EXPECT_EQ(frame->toolBarArea(bar), Qt::TopToolBarArea);
        EXPECT_FALSE(frame->toolBarBreak(bar));
        EXPECT_TRUE(bar->isVisible());
        if (y >= 0) {
            EXPECT_EQ(bar->geometry().y(), y) << name.toStdString();
            EXPECT_GT(bar->geometry().x(), lastX) << name.toStdString();
        }
        y = bar->geometry().y();
        lastX = bar->geometry().x();
    }
    // The Debug toolbar leaves out the menu's two Execute buttons.
    EXPECT_FALSE(frame->toolbar("Debug")->actions().contains(frame->action(16126)));
    EXPECT_FALSE(frame->toolbar("Debug")->actions().contains(frame->action(16108)));
    // Default normal layout: the debugger panes are closed, the others open.
    for (int id : { 16859, 16828, 16825 })
        EXPECT_TRUE(frame->isPaneClosed(id)) << id;
    for (int id : { 16856, 16846, 16826, 16832, 136, 16858 })
        EXPECT_FALSE(frame->isPaneClosed(id)) << id;
}

TEST_F(MainFrameTest, SwitchingToRunLayoutAndBackRestoresTheNormalOne)
{
    auto frame = makeFrame();
    frame->show();
    QApplication::processEvents();
    // The user's own normal arrangement: Search closed, Locals open.
    frame->closePane(16858);
    frame->showPane(16859);

    frame->SwitchLayout(1);
    EXPECT_EQ(frame->layoutMode(), 1);
    for (int id : { 16858, 36089, 136, 16945 })
        EXPECT_TRUE(frame->isPaneClosed(id)) << id;
    for (int id : { 16856, 16846, 16826, 16827, 16859, 16825, 16828, 16832, 16833 })
        EXPECT_FALSE(frame->isPaneClosed(id)) << id;
    EXPECT_EQ(frame->dockWidgetArea(frame->pane(16856)), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(frame->pane(16832)), Qt::BottomDockWidgetArea);
    frame->closePane(16828); // changed while running

    frame->SwitchLayout(0);
    EXPECT_EQ(frame->layoutMode(), 0);
    EXPECT_TRUE(frame->isPaneClosed(16858));
    EXPECT_FALSE(frame->isPaneClosed(16859));
    EXPECT_FALSE(frame->isPaneClosed(136));

    LayoutFile file;
    ASSERT_TRUE(file.load(layoutPath));
    ASSERT_EQ(file.root().children.size(), 2);
    EXPECT_NE(file.section(0), nullptr);
    EXPECT_NE(file.section(1), nullptr);
    for (const auto& section : file.root().children) {
        ASSERT_EQ(section.children.size(), 3);
        EXPECT_EQ(section.children.at(0).name, "CommandBars");
        EXPECT_EQ(section.children.at(1).name, "Options");
        EXPECT_EQ(section.children.at(2).name, "DockingPane");
    }

    frame->SwitchLayout(1); // the run layout as it was left
    EXPECT_TRUE(frame->isPaneClosed(16828));
    EXPECT_FALSE(frame->isPaneClosed(16825));
}

// The tabs of panes put together show their titles whole in the normal and in the run
// layout ("Project Manager", not "Proje..."): where they do not fit, the tab bar scrolls.
TEST_F(MainFrameTest, PaneTabsShowTheirTitlesWhole)
{
    inEachLayout([](CMainFrame& frame, int layout) {
        int tabs = 0;
        for (QTabBar* bar : frame.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
            if (!bar->isVisible())
                continue;
            for (int i = 0; i < bar->count(); ++i, ++tabs) {
                const int text = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
                const int icon = bar->tabIcon(i).isNull() ? 0 : bar->iconSize().width();
                EXPECT_LE(text + icon, bar->tabRect(i).width()) << "layout " << layout << ": \"" << bar->tabText(i).toStdString() << "\"";
            }
        }
        EXPECT_GT(tabs, 0) << "layout " << layout;
    });
}

// Whichever pane tab the user clicks, every tab of its bar stays whole in sight, in the normal
// and in the run layout: a bar that scrolled to the clicked tab cut the first one at its left
// ("utputs" for "Outputs").
TEST_F(MainFrameTest, EveryPaneTabStaysWholeInSightWhicheverTabIsClicked)
{
    inEachLayout([](CMainFrame& frame, int layout) {
        int bars = 0;
        for (QTabBar* bar : frame.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
            // The bars in the window (the layout parks the bars it does not use outside it).
            if (!bar->isVisible() || !frame.rect().intersects(bar->geometry()))
                continue;
            ++bars;
            EXPECT_TRUE(frame.rect().contains(bar->geometry())) << "layout " << layout;
            for (int clicked = bar->count() - 1; clicked >= 0; --clicked) {
                const QRect target = bar->tabRect(clicked);
                // Into the tab's start, which shows even where the bar cuts the tab's end.
                QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(target.left() + 6, target.center().y()));
                QApplication::processEvents();
                const std::string context = "layout " + std::to_string(layout) + ", clicked \"" + bar->tabText(clicked).toStdString() + "\"";
                EXPECT_EQ(clicked, bar->currentIndex()) << context;
                for (int i = 0; i < bar->count(); ++i) {
                    const QRect tab = bar->tabRect(i);
                    const int text = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
                    EXPECT_TRUE(bar->rect().contains(tab)) << context << ": \"" << bar->tabText(i).toStdString() << "\" at " << tab.x() << ".." << tab.right()
                                                           << " of 0.." << bar->width() - 1;
                    EXPECT_LE(text, tab.width()) << context << ": \"" << bar->tabText(i).toStdString() << "\"";
                }
            }
        }
        EXPECT_GT(bars, 0) << "layout " << layout;
    });
}

// At a scale of 1.5 a 1,600-pixel screen is 1,066 pixels wide for the program: the main
// window, in its normal and in its run layout, fits it.
TEST_F(MainFrameTest, TheMainWindowFitsAScreenOf1600PixelsAtAScaleOf1Point5)
{
    const int room = int(1600 / 1.5);
    inEachLayout([room](CMainFrame& frame, int layout) {
        QStringList parts{QStringLiteral("status bar %1").arg(frame.statusBar()->minimumSizeHint().width())};
        for (QToolBar* bar : frame.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            if (bar->isVisible())
                parts << QStringLiteral("toolbar %1 %2").arg(bar->objectName()).arg(bar->minimumSizeHint().width());
        for (QDockWidget* dock : frame.findChildren<QDockWidget*>())
            if (dock->isVisible())
                parts << QStringLiteral("pane \"%1\" %2").arg(dock->windowTitle()).arg(dock->minimumSizeHint().width());
        EXPECT_LE(frame.minimumSizeHint().width(), room) << "layout " << layout << ": " << parts.join(QStringLiteral(", ")).toStdString();
        EXPECT_LE(frame.minimumSize().width(), room) << "layout " << layout;
    });
}

TEST_F(MainFrameTest, HideAllPanesTwiceRestoresTheArrangement)
{
    auto frame = makeFrame();
    frame->show();
    QApplication::processEvents();
    frame->closePane(136);
    frame->OnHideAllPanes();
    EXPECT_TRUE(CGlobalSetting::getInstance()->hideAllPanes);
    for (int id : { 16856, 16846, 16832, 16858 })
        EXPECT_TRUE(frame->isPaneClosed(id)) << id;
    frame->OnHideAllPanes();
    EXPECT_FALSE(CGlobalSetting::getInstance()->hideAllPanes);
    EXPECT_TRUE(frame->isPaneClosed(136));
    for (int id : { 16856, 16846, 16832, 16858 })
        EXPECT_FALSE(frame->isPaneClosed(id)) << id;
}

TEST_F(MainFrameTest, EveryToolbarCommandHasItsOwnIconFromTheIconTheme)
{
    auto frame = makeFrame();
    QHash<QString, int> seen; // the picture of each icon, to the command that has it
    int commands = 0;
    for (const CommandTable::Toolbar& bar : CommandTable::toolbars())
        for (int id : bar.buttons) {
            if (id == 0)
                continue;
            ++commands;
            QAction* a = frame->action(id);
            ASSERT_NE(a, nullptr) << id;
            EXPECT_FALSE(a->icon().isNull()) << id << " " << CommandTable::iconName(id).toStdString();
            EXPECT_FALSE(a->icon().name().isEmpty()) << id << ": not from the theme";
            const QImage image = a->icon().pixmap(16, 16).toImage();
            QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
            const QString key = QString::fromLatin1(bytes.toBase64());
            EXPECT_FALSE(seen.contains(key)) << id << " looks like " << seen.value(key);
            seen.insert(key, id);
        }
    EXPECT_GT(commands, 30);
}

TEST_F(MainFrameTest, HideAllPanesIsCheckedOnlyWhileNoPaneShows)
{
    auto frame = makeFrame();
    frame->show();
    QApplication::processEvents();
    // The setting alone (it is on in the defaults) does not check the item while panes show.
    CGlobalSetting::getInstance()->hideAllPanes = true;
    ASSERT_FALSE(frame->isPaneClosed(16856));
    EXPECT_FALSE(frame->queryCommand(16174).checked);
    frame->OnHideAllPanes(); // so the command hides them
    EXPECT_TRUE(frame->isPaneClosed(16856));
    EXPECT_TRUE(frame->queryCommand(16174).checked);
    frame->showPane(16832); // one pane shown again by hand
    EXPECT_FALSE(frame->queryCommand(16174).checked);
    frame->OnHideAllPanes();
    EXPECT_TRUE(frame->isPaneClosed(16832));
    EXPECT_TRUE(frame->queryCommand(16174).checked);
}

TEST_F(MainFrameTest, CancelledSavePromptKeepsTheWindowOpen)
{
    auto frame = makeFrame();
    frame->show();
    auto* doc = new FakeDocument(home.path() + "/a.txt", true);
    frame->addDocumentFrame(doc);
    QApplication::processEvents();
    prompts.onDialog = [](QDialog*) { return int(QDialog::Rejected); };

    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isClosing());
    EXPECT_FALSE(frame->isPaneClosed(16856));
    EXPECT_EQ(frame->documentList().size(), 1);
    EXPECT_EQ(prompts.dialogs, QStringList{ "36090" });

    // Answered with OK and the document checked: it is saved and the window closes.
    prompts.onDialog = [](QDialog* d) { d->accept(); return int(QDialog::Accepted); };
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(doc->saves, 1);
}

TEST_F(MainFrameTest, ShortcutTableOfTwelveBytesSurvivesARestart)
{
    QList<Accel> two = { Accel{ Accel::FVIRTKEY | Accel::FCONTROL, 'Q', 16240 }, Accel{ Accel::FVIRTKEY, 0x78, 16021 } };
    const QByteArray bytes = AccelTable::encode(two);
    ASSERT_EQ(bytes.size(), 12);
    EXPECT_EQ(AccelTable::decode(bytes), two);
    AppProfile::setValue("RIRedaVudezedaRezozod", "Accelerators", bytes);

    {
        auto frame = makeFrame();
        EXPECT_EQ(frame->accelerators(), two);
        EXPECT_EQ(frame->action(16240)->shortcuts(), QList<QKeySequence>{ QKeySequence(Qt::CTRL | Qt::Key_Q) });
        EXPECT_EQ(frame->action(16021)->shortcuts(), QList<QKeySequence>{ QKeySequence(Qt::Key_F9) });
        EXPECT_TRUE(frame->action(16059)->shortcuts().isEmpty());
        frame->show();
        EXPECT_TRUE(frame->close());
    }
    EXPECT_EQ(AppProfile::binaryValue("RIRedaVudezedaRezozod", "Accelerators"), bytes);
    auto again = makeFrame();
    EXPECT_EQ(again->accelerators(), two);
}

TEST_F(MainFrameTest, WithoutSavedTableTheDefaultsApply)
{
    auto frame = makeFrame();
    EXPECT_EQ(frame->accelerators().size(), 68);
    EXPECT_EQ(AccelTable::decode(AccelTable::encode(frame->accelerators())), frame->accelerators());
}

TEST_F(MainFrameTest, StatusProgressFollowsTheSteps)
{
    auto frame = makeFrame();
    frame->show();
    EXPECT_EQ(frame->statusPaneText(16202), "Connected to: -");
    frame->ShowStatusProgress(5, 10, 917);
    ASSERT_NE(frame->statusProgress(), nullptr);
    EXPECT_EQ(frame->statusProgress()->value(), 5);
    EXPECT_EQ(frame->statusPaneText(0), "Initializing files...");
    frame->ShowStatusProgress(5, 10, 917);
    EXPECT_EQ(frame->statusProgress(), nullptr);
    frame->ShowStatusProgress(10, 10, 917);
    EXPECT_EQ(frame->statusProgress(), nullptr);
    EXPECT_EQ(frame->statusPaneText(0), "Initializing files... Completed");
    // The editor's styling progress, made at every opening, leaves nothing behind when done.
    frame->ShowStatusProgress(3, 10, JavaEditorStrings::InitializingStyle);
    EXPECT_EQ(frame->statusPaneText(0), "Initializing style...");
    frame->ShowStatusProgress(10, 10, JavaEditorStrings::InitializingStyle);
    EXPECT_EQ(frame->statusPaneText(0), "");
    frame->OnParseStarted();
    ASSERT_NE(frame->statusProgress(), nullptr);
    EXPECT_EQ(frame->statusProgress()->maximum(), 0); // marquee
    frame->OnParseEnded();
    EXPECT_EQ(frame->statusProgress(), nullptr);
}

} // namespace

namespace {

TEST_F(MainFrameTest, OpenedDocumentsPopupListsTheFirstTen)
{
    auto frame = makeFrame();
    QMenu* window = frame->menuBar()->findChild<QMenu*>("Window");
    ASSERT_NE(window, nullptr);
    QList<FakeDocument*> docs;
    for (int i = 0; i < 11; ++i) {
        docs << new FakeDocument(home.path() + QString("/d%1.txt").arg(i));
        frame->addDocumentFrame(docs.last(), false);
    }
    frame->OnInitCommandsPopup(window);
    int shown = 0;
    for (int id = 16031; id <= 16040; ++id)
        if (frame->action(id)->isVisible()) {
            ++shown;
            EXPECT_TRUE(frame->action(id)->isEnabled());
        }
    EXPECT_EQ(shown, 10);
    // The list is newest first; the first item names it.
    EXPECT_EQ(frame->action(16031)->text(), "1 d10.txt");
    EXPECT_EQ(frame->action(16040)->text(), "10 d1.txt");
}

TEST_F(MainFrameTest, RecentProjectsPopupHonoursItsLimit)
{
    auto frame = makeFrame();
    QMenu* recent = frame->menuBar()->findChild<QMenu*>("Recent Projects");
    ASSERT_NE(recent, nullptr);
    // Without entries: the disabled placeholder.
    frame->OnInitCommandsPopup(recent);
    EXPECT_TRUE(frame->action(36115)->isVisible());
    EXPECT_FALSE(frame->action(36115)->isEnabled());
    EXPECT_EQ(frame->action(36115)->text(), "Recent Project");
}

} // namespace

// A layout file nested deeper than the program's XML files may be is refused, at 300 levels
// as at 100,000, without a crash; one of 256 levels reads.
TEST(LayoutFileTest, LayoutsNestedTooDeepAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/layout.xml");
    for (const int depth : {256, 300, 100000}) {
        SCOPED_TRACE(depth);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<?xml version=\"1.0\"?><Settings>" + QByteArray("<a>").repeated(depth - 1) + QByteArray("</a>").repeated(depth - 1) + "</Settings>");
        f.close();
        LayoutFile file;
        EXPECT_EQ(file.load(path), depth <= 256);
    }
}
