// The debug session over real JVMs with the real debugger panes: stops, panes, steps,
// watches, the delayed list, run to cursor and the ends of a session.
#include "SessionHarness.h"

#include "project/AdmRemoteDebugProfile.h"
#include "rundebug/jdwp/EventRequest.h"
#include "rundebug/jdwp/JdwpTransport.h"
#include "rundebug/jdwp/VirtualMachine.h"
#include "rundebug/ui/CLocalGridCtrl.h"
#include "rundebug/ui/DebugValueHover.h"
#include "rundebug/ui/DlgLocalPopup.h"
#include "rundebug/ui/JdvComponent.h"
#include "rundebug/ui/PanCallStack.h"
#include "rundebug/ui/PanLocal.h"
#include "rundebug/ui/PanWatch.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QTest>

namespace {

// "name | value | type" of the grid's rows below a parent (top level without one).
QStringList rowsOf(QTreeWidget* grid, QTreeWidgetItem* parent = nullptr, bool withValue = true)
{
    QStringList out;
    const int n = parent ? parent->childCount() : grid->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* item = parent ? parent->child(i) : grid->topLevelItem(i);
        out.append(withValue ? item->text(0) + QStringLiteral(" | ") + item->text(1) + QStringLiteral(" | ") + item->text(2)
                             : item->text(0));
    }
    return out;
}

QTreeWidgetItem* rowNamed(QTreeWidget* grid, const QString& name, QTreeWidgetItem* parent = nullptr)
{
    const int n = parent ? parent->childCount() : grid->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* item = parent ? parent->child(i) : grid->topLevelItem(i);
        if (item->text(0) == name)
            return item;
    }
    return nullptr;
}

// Runs the events waiting and the deletions that were put off until now.
void settleDeletions()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTreeWidgetItem* expand(CLocalGridCtrl* grid, const QString& name, QTreeWidgetItem* parent = nullptr)
{
    QTreeWidgetItem* item = rowNamed(grid, name, parent);
    if (item)
        item->setExpanded(true);
    return item;
}

} // namespace

TEST(DebugSession, StopFillsPanesWatchesAndEndsAtTheProgramsEnd)
{
    SessionHarness h;
    const QString mainJava = h.file(QStringLiteral("Main.java"));
    h.editors.openEditor(mainJava);
    PanBreakpoint* bp = h.panes->breakpoints();
    EXPECT_EQ(bp->toggleBreakpoint(mainJava, 12), 12);
    ASSERT_EQ(bp->rowCount(), 1);
    EXPECT_EQ(bp->rowText(1), QStringLiteral("Main.java:12"));
    EXPECT_TRUE(h.editors.view(mainJava)->breakpoints.contains(11));

    ASSERT_TRUE(h.launch());
    ASSERT_TRUE(h.waitForStop());
    ASSERT_EQ(h.project->debugState, 1);
    EXPECT_EQ(h.shell.status, QStringLiteral("Connected to: 127.0.0.1:%1 (Suspended)").arg(h.debuggee.port()));
    EXPECT_EQ(h.editors.view(mainJava)->executionLine, 11);
    PanCallStack* stack = h.panes->callStack();
    ASSERT_GE(stack->rowCount(), 3);
    EXPECT_EQ(stack->rowText(0), QStringLiteral("Main.java: f(int x) Line 12"));
    EXPECT_EQ(stack->rowText(1), QStringLiteral("Main.java: run(int n) Line 17"));
    EXPECT_EQ(stack->rowText(2), QStringLiteral("Main.java: main(java.lang.String[] args) Line 24"));
    EXPECT_EQ(stack->currentRow(), 0);

    CLocalGridCtrl* locals = h.panes->locals()->grid();
    QStringList top = rowsOf(locals);
    ASSERT_EQ(top.size(), 3) << top.join(u'\n').toStdString();
    EXPECT_EQ(top[0], QStringLiteral("x | 4 | int"));
    EXPECT_TRUE(top[1].startsWith(QStringLiteral("a | int[3](id = "))) << top[1].toStdString();
    EXPECT_TRUE(top[1].endsWith(QStringLiteral(" | int[]")));
    EXPECT_EQ(top[2], QStringLiteral("none | <null> | java.lang.Object"));
    EXPECT_EQ(rowNamed(locals, QStringLiteral("none"))->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    // Children go in directly below their row: the element list reads backwards.
    QTreeWidgetItem* a = expand(locals, QStringLiteral("a"));
    EXPECT_EQ(rowsOf(locals, a),
              (QStringList{"a[2] | 7 | int", "a[1] | 6 | int", "a[0] | 5 | int"}));

    // A deeper frame: the Locals and Watch panes follow it.
    h.workspace->watches() = {QStringLiteral("this.count"), QStringLiteral("THIS.COUNT"), QStringLiteral("nothing")};
    stack->showFrame(1);
    EXPECT_EQ(stack->currentRow(), 1);
    EXPECT_EQ(h.editors.view(mainJava)->executionLine, 16);
    EXPECT_EQ(rowsOf(locals, nullptr, false), (QStringList{"this", "n", "v"}));
    CLocalGridCtrl* watches = h.panes->watch()->grid();
    QStringList w = rowsOf(watches);
    ASSERT_EQ(w.size(), 3);
    EXPECT_EQ(w[0], QStringLiteral("this.count | 3 | int"));
    EXPECT_EQ(w[1], QStringLiteral("THIS.COUNT | 3 | int"));
    EXPECT_EQ(w[2], QStringLiteral("nothing | (value not found) | "));

    // An object's fields read backwards with "super" below them.
    QTreeWidgetItem* v = expand(locals, QStringLiteral("v"));
    EXPECT_EQ(rowsOf(locals, v, false), (QStringList{"size", "f", "super"}));
    QTreeWidgetItem* thisRow = expand(locals, QStringLiteral("this"));
    EXPECT_EQ(rowsOf(locals, thisRow, false), (QStringList{"v", "count", "super"}));
    QTreeWidgetItem* super = expand(locals, QStringLiteral("super"), thisRow);
    EXPECT_EQ(rowsOf(locals, super, false), (QStringList{"baseField", "super"}));
    QTreeWidgetItem* f = expand(locals, QStringLiteral("f"), v);
    QTreeWidgetItem* g = rowNamed(locals, QStringLiteral("g"), f);
    ASSERT_NE(g, nullptr);
    h.panes->locals()->addWatchFromRow(g);
    EXPECT_EQ(h.workspace->watches().last(), QStringLiteral("v.f.g"));
    w = rowsOf(watches);
    ASSERT_EQ(w.size(), 4);
    EXPECT_TRUE(w[3].startsWith(QStringLiteral("v.f.g | ")));
    EXPECT_TRUE(w[3].contains(QStringLiteral("deep")));

    // Delete Watch: top-level rows only, the first equal expression of the workspace.
    PanWatch* watchPane = h.panes->watch();
    watchPane->addWatch(QStringLiteral("v"), nullptr);
    QTreeWidgetItem* vRow = watches->topLevelItem(4);
    ASSERT_EQ(vRow->text(0), QStringLiteral("v"));
    EXPECT_EQ(rowsOf(watches, vRow, false), (QStringList{"size", "f", "super"}));
    watches->setCurrentItem(vRow->child(0));
    EXPECT_FALSE(watchPane->canDeleteWatch());
    watches->setCurrentItem(vRow);
    ASSERT_TRUE(watchPane->canDeleteWatch());
    watchPane->OnDeleteWatch();
    watches->setCurrentItem(watches->topLevelItem(2));
    ASSERT_TRUE(watchPane->canDeleteWatch());
    watchPane->OnDeleteWatch();
    EXPECT_EQ(h.workspace->watches(), (QStringList{"this.count", "THIS.COUNT", "v.f.g"}));
    EXPECT_EQ(watches->topLevelItemCount(), 3);

    // Resuming frees the nodes: watch rows let go of them at once.
    ASSERT_TRUE(h.rig->session->showDebuggeeRunning());
    EXPECT_EQ(locals->topLevelItemCount(), 0);
    EXPECT_EQ(stack->rowCount(), 0);
    for (const QString& row : rowsOf(watches))
        EXPECT_TRUE(row.contains(QStringLiteral("(value not found)"))) << row.toStdString();
    EXPECT_EQ(h.editors.view(mainJava)->executionLine, -1);

    ASSERT_TRUE(h.waitForEnd());
    EXPECT_EQ(h.project->debugState, 0);
    EXPECT_EQ(h.shell.status, QStringLiteral("Connected to: -"));
    EXPECT_EQ(h.shell.layout, 0);
}

TEST(DebugSession, StepsLandOnTheExpectedLinesAndAKilledDebuggeeEndsTheSession)
{
    SessionHarness h;
    const QString mainJava = h.file(QStringLiteral("Main.java"));
    h.panes->breakpoints()->insertBreakpoint(mainJava, 12);
    ASSERT_TRUE(h.launch());
    ASSERT_TRUE(h.waitForStop());
    PanCallStack* stack = h.panes->callStack();

    // A step the debuggee refuses (here for a thread it does not know) leaves the state
    // suspended and the panes as they were.
    jdwp::JdwpTransport& transport = h.rig->session->virtualMachine()->transport();
    const quint64 thread = transport.currentThread();
    transport.setCurrentThread(0x7fff0000);
    const QString topBefore = stack->rowText(0);
    EXPECT_FALSE(h.rig->session->stepInto());
    EXPECT_EQ(h.project->debugState, 1);
    EXPECT_EQ(stack->rowText(0), topBefore);
    EXPECT_GT(h.panes->locals()->grid()->topLevelItemCount(), 0);
    EXPECT_TRUE(h.rig->session->virtualMachine()->eventRequestManager().stepRequests().empty());
    transport.setCurrentThread(thread);

    struct Step { bool (DebugSession::*step)(); const char* top; };
    const Step steps[] = {
        {&DebugSession::stepOut, "Main.java: run(int n) Line 17"},
        {&DebugSession::stepOver, "Main.java: run(int n) Line 18"},
        {&DebugSession::stepInto, "Later.java: twice(int v) Line 4"},
        {&DebugSession::stepOver, "Later.java: twice(int v) Line 5"},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE((h.rig->session.get()->*s.step)()) << s.top;
        EXPECT_EQ(h.project->debugState, 2);
        ASSERT_TRUE(h.waitForStop()) << s.top;
        ASSERT_EQ(h.project->debugState, 1) << s.top;
        ASSERT_GE(stack->rowCount(), 1);
        EXPECT_EQ(stack->rowText(0), QString::fromLatin1(s.top));
        EXPECT_GT(h.panes->locals()->grid()->topLevelItemCount(), 0) << s.top;
    }
    EXPECT_EQ(rowsOf(h.panes->locals()->grid(), nullptr, false), (QStringList{"v", "w"}));

    // Killed without a death event: the lost connection ends the session.
    h.debuggee.process().kill();
    ASSERT_TRUE(h.waitForEnd());
    EXPECT_EQ(h.shell.status, QStringLiteral("Connected to: -"));
    EXPECT_EQ(h.shell.layout, 0);
    EXPECT_EQ(stack->rowCount(), 0);
    EXPECT_EQ(h.editors.view(mainJava) ? h.editors.view(mainJava)->executionLine : -1, -1);
}

TEST(DebugSession, TwoBreakpointsInAClassLoadedLaterShareOneDelayedEntry)
{
    SessionHarness h;
    const QString later = h.file(QStringLiteral("Later.java"));
    PanBreakpoint* bp = h.panes->breakpoints();
    bp->insertBreakpoint(later, 4);
    bp->insertBreakpoint(later, 5);
    ASSERT_TRUE(h.launch());
    ASSERT_EQ(bp->requests().delayed().size(), 1u);
    EXPECT_EQ(bp->requests().delayed().front().signature, QStringLiteral("LLater;"));
    EXPECT_EQ(bp->requests().delayed().front().records.size(), 2);
    for (const char* top : {"Later.java: twice(int v) Line 4", "Later.java: twice(int v) Line 5"}) {
        ASSERT_TRUE(h.waitForStop());
        ASSERT_EQ(h.project->debugState, 1);
        EXPECT_EQ(h.panes->callStack()->rowText(0), QString::fromLatin1(top));
        h.rig->session->showDebuggeeRunning();
    }
    ASSERT_TRUE(h.waitForEnd());
}

TEST(DebugSession, RunToCursorTwiceClearsTheFirstTemporaryBreakpoint)
{
    SessionHarness h;
    const QString mainJava = h.file(QStringLiteral("Main.java"));
    PanBreakpoint* bp = h.panes->breakpoints();
    bp->insertBreakpoint(mainJava, 12);
    ASSERT_TRUE(h.launch());
    ASSERT_TRUE(h.waitForStop());
    EXPECT_EQ(bp->runToCursor(mainJava, 18), 18);
    EXPECT_EQ(h.rig->session->virtualMachine()->eventRequestManager().breakpointRequests().size(), 2u);
    h.rig->session->showDebuggeeRunning();
    ASSERT_TRUE(h.waitForStop());
    EXPECT_EQ(h.panes->callStack()->rowText(0), QStringLiteral("Main.java: run(int n) Line 18"));
    // Reaching it dropped it.
    EXPECT_EQ(bp->temporaryBreakpoint(), nullptr);
    EXPECT_EQ(bp->runToCursor(mainJava, 19), 19);
    EXPECT_EQ(bp->runToCursor(mainJava, 19), 19);
    EXPECT_EQ(h.rig->session->virtualMachine()->eventRequestManager().breakpointRequests().size(), 2u);
    h.rig->session->showDebuggeeRunning();
    ASSERT_TRUE(h.waitForStop());
    EXPECT_EQ(h.panes->callStack()->rowText(0), QStringLiteral("Main.java: run(int n) Line 19"));
    // Not listed: the temporary breakpoint has no row.
    EXPECT_EQ(bp->rowCount(), 1);
    h.rig->session->showDebuggeeRunning();
    ASSERT_TRUE(h.waitForEnd());
}

// A remote-debug profile attaches to a program that listens already, launched suspended or
// running: either way the program goes on at once with its breakpoints in place. A
// suspension gets no event; Disconnect leaves the program running to its end.
TEST(DebugSession, RemoteSessionRunsTheProgramSuspendsResumesAndDisconnects)
{
    for (const bool launchedSuspended : {true, false}) {
        SCOPED_TRACE(launchedSuspended ? "launched suspended" : "running");
        SessionHarness h;
        ASSERT_TRUE(h.compiled);
        const QString waiter = h.file(QStringLiteral("Waiter.java"));
        QFile source(waiter);
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write(JdwpDebuggee::waitingProgram());
        source.close();
        ASSERT_TRUE(JdwpDebuggee::compile({waiter}, h.classes));
        for (const auto& folder : h.project->sourceFolders())
            folder->scanDirectory();
        h.debuggee.setSuspendAtStart(launchedSuspended);
        ASSERT_TRUE(h.debuggee.start(h.classes, QStringLiteral("Waiter")));
        ASSERT_EQ(h.panes->breakpoints()->insertBreakpoint(waiter, 7), 7);
        AdmRemoteDebugProfile profile;
        profile.host = QStringLiteral("127.0.0.1");
        profile.port = h.debuggee.port();
        DebugSession& s = *h.rig->session;
        ASSERT_TRUE(s.startRemoteDebug(profile));
        const QString connected = QStringLiteral("Connected to: 127.0.0.1:%1").arg(profile.port);
        EXPECT_EQ(h.project->debugState, 4);
        EXPECT_EQ(h.shell.status, connected);
        EXPECT_EQ(h.shell.layout, 1);

        // The program runs: the line it reads takes it to the breakpoint.
        h.debuggee.process().write("first\n");
        ASSERT_TRUE(JdwpDebuggee::pumpUntil([&] { return h.project->debugState == 3; }, 20000))
            << h.project->debugState << " " << h.debuggee.output().toStdString();
        EXPECT_EQ(h.panes->callStack()->rowText(0), QStringLiteral("Waiter.java: main(java.lang.String[] args) Line 7"));
        ASSERT_TRUE(s.showDebuggeeRunning());
        ASSERT_TRUE(JdwpDebuggee::pumpUntil([&] { return h.debuggee.output().contains("went on first"); }, 20000))
            << h.debuggee.output().toStdString();
        EXPECT_EQ(h.project->debugState, 4);

        // A suspension gets no event: the status changes, the panes stay empty.
        ASSERT_TRUE(s.suspendDebuggee());
        EXPECT_EQ(h.project->debugState, 3);
        EXPECT_EQ(h.shell.status, connected + QStringLiteral(" (Suspended)"));
        EXPECT_EQ(h.panes->callStack()->rowCount(), 0);
        ASSERT_TRUE(s.showDebuggeeRunning());
        EXPECT_EQ(h.project->debugState, 4);
        EXPECT_EQ(h.shell.status, connected);

        // Disconnect leaves the program running to its end.
        ASSERT_TRUE(s.detachDebugger());
        EXPECT_EQ(h.project->debugState, 0);
        EXPECT_EQ(h.shell.status, QStringLiteral("Connected to: -"));
        EXPECT_EQ(h.shell.layout, 0);
        h.debuggee.process().write("second\n");
        ASSERT_TRUE(h.debuggee.process().waitForFinished(20000));
        EXPECT_TRUE(h.debuggee.output().contains("total")) << h.debuggee.output().toStdString();
    }
}

TEST(DebugSession, ValuePopupsCascadeAndCloseOnceTheCursorLeaves)
{
    SessionHarness h;
    h.panes->breakpoints()->insertBreakpoint(h.file(QStringLiteral("Main.java")), 39);
    ASSERT_TRUE(h.launch());
    ASSERT_TRUE(h.waitForStop());
    ASSERT_EQ(h.panes->callStack()->rowText(0), QStringLiteral("Main.java: sum() Line 39"));

    QPoint cursor(300, 300);
    DlgLocalPopup::setCursorAccess([&] { return cursor; }, [](const QPoint&) {});
    DebugValueHover hover(h.panes->locals(), {});

    // A primitive: one row without a button.
    DlgLocalPopup* popup = hover.showValue(QStringLiteral("w.f1"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->grid()->topLevelItemCount(), 1);
    EXPECT_EQ(popup->grid()->topLevelItem(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    EXPECT_EQ(popup->pos(), QPoint(300, 300));
    EXPECT_EQ(hover.showValue(QStringLiteral("nosuch")), nullptr);

    // A 12-field object: the child pop-up is 10 rows high with a scroll bar, below the row.
    popup = hover.showValue(QStringLiteral("w"));
    ASSERT_NE(popup, nullptr);
    QPointer<DlgLocalPopup> root = popup;
    popup->openChild(0);
    QPointer<DlgLocalPopup> child = popup->child();
    ASSERT_TRUE(child);
    EXPECT_EQ(popup->childRow(), 0);
    EXPECT_EQ(child->pathPrefix(), QStringLiteral("w"));
    CLocalGridCtrl* grid = child->grid();
    EXPECT_EQ(grid->topLevelItemCount(), 13);
    const int rowHeight = grid->visualItemRect(grid->topLevelItem(0)).height();
    EXPECT_NEAR(child->height(), 10 * rowHeight, 4);
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QRect rowRect = popup->grid()->visualItemRect(popup->grid()->topLevelItem(0));
    const QPoint rowBottom = popup->grid()->viewport()->mapToGlobal(rowRect.bottomLeft());
    EXPECT_EQ(child->position().y(), rowBottom.y() - 1);
    EXPECT_GT(child->position().x(), rowBottom.x());

    // The mouse in the child keeps both; leaving both closes them within one period.
    cursor = child->geometry().center();
    QTest::qWait(DlgLocalPopup::CloseTimerMs + 100);
    EXPECT_TRUE(child && child->isVisible());
    EXPECT_TRUE(root && root->isVisible());
    cursor = QPoint(5000, 5000);
    EXPECT_TRUE(JdwpDebuggee::pumpUntil([&] { return !child && (!root || !root->isVisible()); },
                                        DlgLocalPopup::CloseTimerMs + 150));

    // A resume frees the nodes: an open pop-up goes with them.
    cursor = QPoint(300, 300);
    popup = hover.showValue(QStringLiteral("w"));
    ASSERT_NE(popup, nullptr);
    root = popup;
    h.rig->session->showDebuggeeRunning();
    EXPECT_TRUE(!root || !root->isVisible());
    settleDeletions();
    EXPECT_TRUE(root.isNull());
    DlgLocalPopup::setCursorAccess({}, {});
    ASSERT_TRUE(h.waitForEnd());
}

// The pop-up's "Add Watch" menu runs a loop of its own. While it is open the pop-up must not
// go from under it: not by its own close test (the mouse is on the menu, outside the pop-up),
// and when a resume takes the values, the menu closes with nothing chosen.
TEST(DebugSession, APopupsMenuOutlivesTheCloseTestAndAResumeWhileItIsOpen)
{
    SessionHarness h;
    h.panes->breakpoints()->insertBreakpoint(h.file(QStringLiteral("Main.java")), 39);
    ASSERT_TRUE(h.launch());
    ASSERT_TRUE(h.waitForStop());

    QPoint cursor(300, 300);
    DlgLocalPopup::setCursorAccess([&] { return cursor; }, [](const QPoint&) {});
    QStringList added;
    DebugValueHover hover(h.panes->locals(), [&](const QString& expression, JdvComponent*) { added << expression; });

    // Runs `step` once the pop-up's menu is open, then leaves the menu as `end` says.
    enum class MenuEnd { ChooseAddWatch, Dismiss };
    auto withMenuOpen = [&](DlgLocalPopup* popup, const std::function<void()>& step, MenuEnd end) {
        bool ran = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            poll.stop();
            step();
            ran = true;
            if (!menu)
                return;
            if (end == MenuEnd::ChooseAddWatch) {
                menu->setActiveAction(menu->actions().first());
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        poll.start();
        QTreeWidgetItem* row = popup->grid()->topLevelItem(0);
        emit popup->grid()->contextMenuAt(row, QPoint(310, 310));
        poll.stop();
        EXPECT_TRUE(ran);
    };

    // The mouse leaves the pop-up for the menu for longer than the close test waits.
    QPointer<DlgLocalPopup> popup = hover.showValue(QStringLiteral("w"));
    ASSERT_TRUE(popup);
    withMenuOpen(popup, [&] {
        cursor = QPoint(5000, 5000);
        QTest::qWait(3 * DlgLocalPopup::CloseTimerMs);
        EXPECT_TRUE(popup && popup->isVisible());
    }, MenuEnd::ChooseAddWatch);
    ASSERT_TRUE(popup);
    EXPECT_EQ(added, QStringList{QStringLiteral("w")});
    // Back from the menu, the close test runs again.
    EXPECT_TRUE(JdwpDebuggee::pumpUntil([&] { return !popup || !popup->isVisible(); }, 3 * DlgLocalPopup::CloseTimerMs));

    // A second hover while a menu is open shows nothing: the mouse is on the menu.
    cursor = QPoint(300, 300);
    popup = hover.showValue(QStringLiteral("w"));
    ASSERT_TRUE(popup);
    withMenuOpen(popup, [&] { EXPECT_EQ(hover.showValue(QStringLiteral("w.f1")), nullptr); }, MenuEnd::Dismiss);
    EXPECT_TRUE(popup && popup->isVisible());

    // A resume while the menu is open takes the values: the pop-up goes, nothing is added.
    added.clear();
    withMenuOpen(popup, [&] {
        h.rig->session->showDebuggeeRunning();
        EXPECT_TRUE(!popup || !popup->isVisible());
        settleDeletions();
    }, MenuEnd::ChooseAddWatch);
    settleDeletions();
    EXPECT_TRUE(popup.isNull());
    EXPECT_TRUE(added.isEmpty()) << added.join(u' ').toStdString();
    DlgLocalPopup::setCursorAccess({}, {});
    ASSERT_TRUE(h.waitForEnd());
}

// While debugging, a page line that its line map does not give a servlet line (-1) is a
// failed toggle: no row, no marker. Not debugging, the page line is listed.
TEST(DebugSession, APageLineWithoutAServletLineIsAFailedToggleWhileDebugging)
{
    SessionHarness h(2);
    const QString page = h.tmp.path() + QStringLiteral("/web/shop/my cart.jsp");
    ASSERT_NE(h.project->findSourceFile(page), nullptr);
    h.editors.openEditor(page);
    PanBreakpoint* bp = h.panes->breakpoints();
    ASSERT_TRUE(h.compiled);
    ASSERT_TRUE(h.debuggee.start(h.classes, QStringLiteral("Main")));
    ASSERT_TRUE(h.rig->session->startDebugger(QStringLiteral("127.0.0.1"), h.debuggee.port()));
    ASSERT_TRUE(bp->requests().isDebugging());
    EXPECT_EQ(bp->requests().setBreakpointInVM(page, 2, BreakpointRequests::Set), -1);
    EXPECT_EQ(bp->toggleBreakpoint(page, 2), 0);
    EXPECT_EQ(bp->rowCount(), 0);
    EXPECT_TRUE(h.editors.view(page)->breakpoints.isEmpty());
    EXPECT_TRUE(h.workspace->breakpoints().empty());

    ASSERT_TRUE(h.rig->session->terminateDebuggee());
    EXPECT_EQ(bp->toggleBreakpoint(page, 2), 2);
    ASSERT_EQ(bp->rowCount(), 1);
    EXPECT_EQ(bp->rowText(1), QStringLiteral("my cart.jsp:2"));
    EXPECT_TRUE(h.editors.view(page)->breakpoints.contains(1));
}

TEST(DebugSession, JdkArchiveEntryOfAClass)
{
    const struct { const char* signature; const char* source; const char* entry; } cases[] = {
        {"Ljava/lang/Integer;", "Integer.java", "java/lang/Integer.java"},
        {"Ljava/util/HashMap$Node;", "HashMap.java", "java/util/HashMap.java"},
        {"LMain$1;", "Main.java", "Main.java"},
        {"Ljava/lang/String;", "", "java/lang/String.java"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DebugSession::archiveEntryOf(QString::fromLatin1(c.signature), QString::fromLatin1(c.source)),
                  QString::fromLatin1(c.entry))
            << c.signature;
}

// A class that a second loader loads again (as a server that reloads an application does)
// takes the breakpoint too: the program stops in each copy of the class.
TEST(DebugSession, ABreakpointStopsInTheClassOfEveryLoaderThatLoadsIt)
{
    SessionHarness h;
    QString errors;
    ASSERT_TRUE(JdwpDebuggee::compile({h.file(QStringLiteral("Loaders.java")), h.file(QStringLiteral("Later.java"))}, h.classes, &errors))
        << errors.toStdString();
    const QString later = h.file(QStringLiteral("Later.java"));
    PanBreakpoint* bp = h.panes->breakpoints();
    ASSERT_EQ(bp->insertBreakpoint(later, 4), 4);
    ASSERT_TRUE(h.debuggee.start(h.classes, QStringLiteral("Loaders")));
    ASSERT_TRUE(h.rig->attach(h.debuggee.port()));
    for (int loader = 1; loader <= 2; ++loader) {
        SCOPED_TRACE(loader);
        ASSERT_TRUE(h.waitForStop());
        ASSERT_EQ(h.project->debugState, 1);
        EXPECT_EQ(h.panes->callStack()->rowText(0), QStringLiteral("Later.java: twice(int v) Line 4"));
        EXPECT_EQ(h.editors.view(later)->executionLine, 3);
        h.rig->session->showDebuggeeRunning();
    }
    ASSERT_TRUE(h.waitForEnd());
}
