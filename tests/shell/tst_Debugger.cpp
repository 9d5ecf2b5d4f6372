// The debugger in the real main window (offscreen) with real JVMs: breakpoints toggled in
// the editor, Debug Run, the Debug commands' enabling and captions, the end of a session.
#include "OffscreenApp.h"
#include "ShellTestSupport.h"

#include "shell/CMainFrame.h"
#include "shell/DebugEditorLookup.h"
#include "shell/kit/ShellDocument.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameDebugger.h"
#include "shell/ScintillaDebugEditor.h"

#include "foundation/FolderCopy.h"
#include "platform/MessageLayer.h"
#include "editors/VemtoView.h"
#include "project/ADMBOOKMARK.h"
#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "project/AdmRemoteDebugProfile.h"
#include "project/AdmRunProfile.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "rundebug/session/DebugSession.h"
#include "rundebug/ui/DebugPaneSet.h"
#include "rundebug/ui/PanBreakpoint.h"
#include "rundebug/ui/PanCallStack.h"
#include "rundebug/ui/PanLocal.h"
#include "rundebug/ui/PanWatch.h"
#include "rundebug/ui/CLocalGridCtrl.h"
#include "rundebug/ui/DebugValueHover.h"
#include "rundebug/ui/DlgLocalPopup.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputAnt.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputs.h"
#include "rundebug/ui/PanRun.h"
#include "rundebug/jdwp/VirtualMachine.h"
#include "shell/kit/StringTable.h"
#include "tools/JdwpDebuggee.h"
#include "shell/FrameNavigation.h"
#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QPointer>
#include <QTimer>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

void copyFixture(const QString& name, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDRAIL_SOURCE_DIR "/tests/rundebug/ui/data/session/") + name, to));
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

class DebuggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = startOffscreen(app, programDir.path());
        ASSERT_NE(frame, nullptr);
        // A run's search for the main class may wait for the project's parse.
        letParseProgressRun(prompts);
        CGlobalSetting* settings = CGlobalSetting::getInstance();
        addDefaultJdkProfile(kJdkHome);
        // Tests run side by side: each debuggee listens on a port of its own.
        settings->port = JdwpDebuggee::freePort();
        settings->connTimeout = 20000;
    }
    void TearDown() override
    {
        endOffscreen(app);
    }

    void openWorkspace()
    {
        const QString root = work.path();
        copyFixture(QStringLiteral("Main.java"), root + "/Dbg/src/Main.java");
        copyFixture(QStringLiteral("Later.java"), root + "/Dbg/src/Later.java");
        const QString wsPath = writeOneProjectWorkspace(root, QStringLiteral("Dbg"), { .output = true, .runProfile = true });
        ASSERT_FALSE(wsPath.isEmpty());
        ASSERT_TRUE(frame->openWorkspaceOrProject(wsPath));
        ASSERT_NE(frame->activeProject(), nullptr);
        // The project file does not keep the auto-created profile: it is made again on
        // loading, as on creation, without a main class, and a run finds the class itself.
        AdmRunProfile* run = frame->activeProject()->getDefaultRunProfile();
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(run->isAutoCreated());
        EXPECT_EQ(run->getName(), QStringLiteral("Run"));
        EXPECT_TRUE(run->getMainClass().isEmpty());
    }

    // The "Command: " line of the run pane.
    QString runCommandLine() const
    {
        for (const QString& line : frame->outputsPane()->runPane()->edit()->toPlainText().split(u'\n'))
            if (line.startsWith(QLatin1String(">Command: ")))
                return line.trimmed();
        return QString();
    }

    QString mainJava() const { return work.path() + "/Dbg/src/Main.java"; }

    // The texts of the prompts answered so far, one a line.
    QString askedTexts() const
    {
        QStringList texts;
        for (const auto& r : prompts.asked)
            texts << r.text;
        return texts.join(u'\n');
    }

    ScintillaDebugEditor* openMain()
    {
        ShellDocument* doc = app.OpenDocumentFile(mainJava());
        if (!doc)
            return nullptr;
        frame->activateDocument(doc);
        return frame->debugger()->editorOf(doc);
    }

    PanBreakpoint* breakpoints() const { return frame->debugger()->panes().breakpoints(); }
    PanCallStack* callStack() const { return frame->debugger()->panes().callStack(); }

    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
};

} // namespace

namespace {
// One line's bytes without its line end.
QByteArray lineBytes(QsciScintillaBase* sci, int line)
{
    const long start = sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = sci->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    QByteArray text(int(end - start) + 1, '\0');
    sci->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, text.data());
    text.chop(1);
    return text;
}
}

TEST_F(DebuggerTest, DebuggerPanesLiveInTheirDocks)
{
    DebugPaneSet& panes = frame->debugger()->panes();
    EXPECT_EQ(frame->pane(16827)->widget(), panes.breakpoints());
    EXPECT_EQ(frame->pane(16825)->widget(), panes.callStack());
    EXPECT_EQ(frame->pane(16859)->widget(), panes.locals());
    EXPECT_EQ(frame->pane(16828)->widget(), panes.watch());
}

// Enabling and captions of the Debug commands over the session states and the run pane.
TEST_F(DebuggerTest, DebugCommandsFollowTheSessionState)
{
    openWorkspace();
    AdmProject* p = frame->activeProject();
    struct Row { int state; bool suspendEnabled; const char* caption; bool terminate; bool disconnect; bool stop; bool debugRun; };
    const Row rows[] = {
        {0, false, "Suspend", false, false, false, true},
        {1, true, "Resume", true, false, true, false},
        {2, true, "Suspend", true, false, true, false},
        {3, true, "Resume", false, true, false, false},
        {4, true, "Suspend", false, true, false, false},
    };
    for (const Row& r : rows) {
        p->debugState = r.state;
        const CmdUI suspend = frame->queryCommand(16145);
        EXPECT_EQ(suspend.enabled, r.suspendEnabled) << r.state;
        EXPECT_EQ(suspend.text, QString::fromLatin1(r.caption)) << r.state;
        EXPECT_EQ(frame->queryCommand(16146).enabled, r.terminate) << r.state;
        EXPECT_EQ(frame->queryCommand(16156).enabled, r.disconnect) << r.state;
        EXPECT_EQ(frame->queryCommand(16233).enabled, r.stop) << r.state;
        for (int id : {16001, 16108, 16147})
            EXPECT_EQ(frame->queryCommand(id).enabled, r.debugRun) << r.state << " " << id;
        // No stop yet: no frames, so no steps in any state.
        for (int id : {16121, 16122, 16124})
            EXPECT_FALSE(frame->queryCommand(id).enabled) << r.state << " " << id;
    }
    p->debugState = 0;

    // A program running in the Run pane: no debug run in any state, Stop in every state, the
    // Run pane's Terminate only outside a session.
    PanRun* run = frame->outputsPane()->runPane();
    ASSERT_TRUE(run->runCommand(QStringLiteral("sleep 60"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return run->isRunning(); }, 5000));
    for (int state = 0; state <= 4; ++state) {
        p->debugState = state;
        for (int id : {16001, 16108, 16147, 16092})
            EXPECT_FALSE(frame->queryCommand(id).enabled) << state << " " << id;
        EXPECT_TRUE(frame->queryCommand(16233).enabled) << state;
        EXPECT_EQ(frame->queryCommand(16144).enabled, state == 0) << state;
        EXPECT_EQ(frame->queryCommand(16145).enabled, state != 0) << state;
    }
    p->debugState = 0;
    ASSERT_TRUE(frame->routeCommand(16233)); // Stop ends the Run pane's program outside a session
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->isRunning(); }, 20000));
    EXPECT_TRUE(run->edit()->toPlainText().contains(QStringLiteral(">Process Terminated.")));
    EXPECT_FALSE(frame->queryCommand(16233).enabled);
    EXPECT_FALSE(frame->queryCommand(16144).enabled);
    EXPECT_TRUE(frame->queryCommand(16001).enabled);

    // An Ant script running: no debug run, no run.
    PanOutputAnt* ant = frame->outputsPane()->antPane();
    ASSERT_TRUE(ant->runCommand(QStringLiteral("sleep 60"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ant->isRunning(); }, 5000));
    for (int id : {16001, 16108, 16147, 16092})
        EXPECT_FALSE(frame->queryCommand(id).enabled) << id;
    EXPECT_TRUE(frame->queryCommand(16291).enabled);
    ASSERT_TRUE(frame->routeCommand(16291));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ant->isRunning(); }, 20000));
    EXPECT_TRUE(frame->queryCommand(16001).enabled);

    p->runFlag = false;
    EXPECT_FALSE(frame->queryCommand(16001).enabled);
    EXPECT_FALSE(frame->queryCommand(16145).enabled);
    p->runFlag = true;
    EXPECT_FALSE(frame->queryCommand(16184).enabled);
    breakpoints()->addBreakpointRecord(mainJava(), 3);
    EXPECT_TRUE(frame->queryCommand(16184).enabled);
    ASSERT_TRUE(frame->routeCommand(16184));
    EXPECT_TRUE(frame->workspace()->breakpoints().empty());
    EXPECT_EQ(breakpoints()->rowCount(), 0);

    // A document just opened has the breakpoint margin at once.
    auto* doc = app.OpenDocumentFile(mainJava());
    ASSERT_NE(doc, nullptr);
    QsciScintillaBase* sci = debugEditorOf(doc);
    emit sci->SCN_MARGINCLICK(int(sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 4)), 0, 1);
    ASSERT_EQ(breakpoints()->rowCount(), 1);
    EXPECT_EQ(breakpoints()->rowText(1), QStringLiteral("Main.java:5"));
    EXPECT_NE(sci->SendScintilla(QsciScintillaBase::SCI_MARKERGET, 4) & (1 << 5), 0);
}

// Breakpoints follow their markers through edits: a line deleted between two breakpoints
// joins them onto one line, where one breakpoint is left; the other moves with its text.
TEST_F(DebuggerTest, BreakpointsJoinedOntoOneLineBecomeOne)
{
    openWorkspace();
    ScintillaDebugEditor* editor = openMain();
    ASSERT_NE(editor, nullptr);
    QsciScintillaBase* sci = editor->editor();
    for (int line : {10, 12, 17}) // rows "Main.java:10", ":12", ":17"
        ASSERT_EQ(breakpoints()->toggleBreakpoint(mainJava(), line), line);
    ASSERT_EQ(breakpoints()->rowCount(), 3);
    // Deleting from the end of line 10 to the start of line 12's text joins them.
    const long from = sci->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 9);
    const long to = sci->SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTPOSITION, 11);
    sci->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, from, to - from);
    ASSERT_EQ(breakpoints()->rowCount(), 2);
    ASSERT_EQ(frame->workspace()->breakpoints().size(), 2u);
    std::vector<int> lines;
    for (const auto& record : frame->workspace()->breakpoints())
        lines.push_back(record->line);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<int>{10, 15}));
    for (const auto& record : frame->workspace()->breakpoints())
        EXPECT_EQ(sci->SendScintilla(QsciScintillaBase::SCI_MARKERLINEFROMHANDLE, record->editorIndex), record->line - 1);
    auto* view = qobject_cast<VemtoView*>(sci);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->breakpoints().size(), 2u);
    EXPECT_TRUE(editor->hasMarker(9, ScintillaDebugEditor::BreakpointMarker));
    EXPECT_TRUE(editor->hasMarker(14, ScintillaDebugEditor::BreakpointMarker));
    // The one left is toggled off with one click: no second marker stays on its line.
    ASSERT_EQ(breakpoints()->toggleBreakpoint(mainJava(), 10), 10);
    EXPECT_FALSE(editor->hasMarker(9, ScintillaDebugEditor::BreakpointMarker));
    EXPECT_EQ(breakpoints()->rowCount(), 1);
}

TEST_F(DebuggerTest, DebugRunStopsAtAnEditorBreakpointAndEndsWithTheProgram)
{
    openWorkspace();
    ScintillaDebugEditor* editor = openMain();
    ASSERT_NE(editor, nullptr);
    // Toggle Breakpoint at the caret: the row and marker 5.
    editor->gotoLine(11);
    ASSERT_TRUE(frame->routeCommand(16183));
    ASSERT_EQ(breakpoints()->rowCount(), 1);
    EXPECT_EQ(breakpoints()->rowText(1), QStringLiteral("Main.java:12"));
    EXPECT_TRUE(editor->hasMarker(11, ScintillaDebugEditor::BreakpointMarker));
    // The editor view keeps the marker handle and itself on the record.
    const ADMBREAKPOINT* record = frame->workspace()->breakpoints().front().get();
    EXPECT_EQ(record->editor, static_cast<void*>(qobject_cast<VemtoView*>(editor->editor())));
    EXPECT_EQ(editor->editor()->SendScintilla(QsciScintillaBase::SCI_MARKERLINEFROMHANDLE, record->editorIndex), 11);
    // A margin click on another line toggles there, a second click removes it again.
    emit editor->editor()->SCN_MARGINCLICK(int(editor->editor()->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 16)), 0, 1);
    EXPECT_EQ(breakpoints()->rowCount(), 2);
    emit editor->editor()->SCN_MARGINCLICK(int(editor->editor()->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 16)), 0, 1);
    EXPECT_EQ(breakpoints()->rowCount(), 1);
    EXPECT_FALSE(editor->hasMarker(16, ScintillaDebugEditor::BreakpointMarker));
    // Lines inserted above a breakpoint move it: its row then shows the full path.
    auto* doc = frame->activeDocument();
    ASSERT_NE(doc, nullptr);
    debugEditorOf(doc)->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "\n");
    EXPECT_EQ(breakpoints()->rowText(1), mainJava() + QStringLiteral(":13"));
    EXPECT_EQ(frame->workspace()->breakpoints().front()->line, 13);
    debugEditorOf(doc)->SendScintilla(QsciScintillaBase::SCI_UNDO);
    EXPECT_EQ(frame->workspace()->breakpoints().front()->line, 12);
    EXPECT_TRUE(editor->hasMarker(11, ScintillaDebugEditor::BreakpointMarker));
    ASSERT_TRUE(doc->SaveDocument(false) || !doc->isModified());

    // Debug Run: the pre-run check asks for the build, which runs first.
    ASSERT_TRUE(frame->routeCommand(16001));
    AdmProject* p = frame->activeProject();
    const bool stopped = QTest::qWaitFor([&] { return p->debugState == 1; }, 90000);
    ASSERT_TRUE(stopped) << p->debugState << "\nrun pane: "
                         << frame->outputsPane()->runPane()->edit()->toPlainText().toStdString()
                         << "\nbuild pane: " << frame->outputsPane()->buildPane()->edit()->toPlainText().toStdString()
                         << "\nasked: " << askedTexts().toStdString();
    const int port = CGlobalSetting::getInstance()->port;
    // The profile read back without a main class ran the project's main class.
    EXPECT_TRUE(runCommandLine().endsWith(QLatin1String(" Main"))) << runCommandLine().toStdString();
    EXPECT_EQ(frame->statusPaneText(16202), QStringLiteral("Connected to: 127.0.0.1:%1 (Suspended)").arg(port));
    ScintillaDebugEditor* marked = frame->debugger()->editorOf(frame->activeDocument());
    ASSERT_NE(marked, nullptr);
    EXPECT_TRUE(marked->hasMarker(11, ScintillaDebugEditor::ExecutionMarker));
    EXPECT_EQ(callStack()->rowText(0), QStringLiteral("Main.java: f(int x) Line 12"));
    EXPECT_EQ(frame->queryCommand(16145).text, QStringLiteral("Resume"));
    EXPECT_TRUE(frame->queryCommand(16121).enabled);
    EXPECT_TRUE(frame->queryCommand(16122).enabled);
    EXPECT_TRUE(frame->queryCommand(16124).enabled);

    // Resting the mouse on "a.length" shows the value pop-up of that field's path.
    QsciScintillaBase* sci = marked->editor();
    const long lineStart = sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 11);
    const QByteArray lineText = lineBytes(debugEditorOf(doc), 11);
    const long atLength = lineStart + lineText.indexOf("length");
    EXPECT_EQ(marked->expressionAt(atLength), QStringLiteral("a.length"));
    const long atX = lineStart + lineText.indexOf("x +");
    EXPECT_EQ(marked->expressionAt(atX), QStringLiteral("x"));
    // The Java editor's own hover asks for the value; it needs the keyboard focus.
    frame->show();
    QApplication::setActiveWindow(frame);
    sci->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(sci->hasFocus());
    emit sci->SCN_DWELLSTART(int(atX), 10, 10);
    DlgLocalPopup* popup = frame->debugger()->hover().popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->grid()->topLevelItem(0)->text(0), QStringLiteral("x"));
    EXPECT_EQ(popup->grid()->topLevelItem(0)->text(1), QStringLiteral("4"));

    // Editing a Java source while debugging warns once; Cancel keeps the session.
    prompts.asked.clear();
    prompts.answers = {PromptService::IDNO};
    debugEditorOf(doc)->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, " ");
    debugEditorOf(doc)->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, " ");
    QTest::qWait(50);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.first().text,
              QStringLiteral("Warning: Any modification of source code under debug mode may result in improper debug behaviour."));
    EXPECT_EQ(p->debugState, 1);
    debugEditorOf(doc)->SendScintilla(QsciScintillaBase::SCI_UNDO);

    ASSERT_TRUE(frame->routeCommand(16121)); // Step Over
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->debugState == 1; }, 20000));
    EXPECT_EQ(callStack()->rowText(0), QStringLiteral("Main.java: run(int n) Line 17"));

    // Resume to the end: the session is over and the layout normal again.
    ASSERT_TRUE(frame->routeCommand(16145));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->debugState == 0; }, 20000));
    EXPECT_EQ(frame->statusPaneText(16202), QStringLiteral("Connected to: -"));
    EXPECT_EQ(frame->layoutMode(), 0);
    EXPECT_FALSE(marked->hasMarker(16, ScintillaDebugEditor::ExecutionMarker));
    EXPECT_EQ(callStack()->rowCount(), 0);
}

// Stopped with a watch and a value pop-up: a selection extended by a shift+click and the
// editor's menu on it. While that menu is open the editor's hover shows no pop-up (the
// mouse is on the menu), and a resume that takes the values leaves menu, editor and session
// whole.
TEST_F(DebuggerTest, AShiftClickSelectionAndItsMenuWhileStoppedSurviveAResume)
{
    openWorkspace();
    ScintillaDebugEditor* editor = openMain();
    ASSERT_NE(editor, nullptr);
    editor->gotoLine(11);
    ASSERT_TRUE(frame->routeCommand(16183));
    ASSERT_TRUE(frame->routeCommand(16001));
    AdmProject* p = frame->activeProject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->debugState == 1; }, 90000)) << askedTexts().toStdString();
    frame->debugger()->panes().watch()->addWatch(QStringLiteral("a"), nullptr);

    ScintillaDebugEditor* marked = frame->debugger()->editorOf(frame->activeDocument());
    ASSERT_NE(marked, nullptr);
    QsciScintillaBase* sci = marked->editor();
    frame->show();
    QApplication::setActiveWindow(frame);
    sci->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(sci->hasFocus());
    const long lineStart = sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 11);
    const long from = lineStart + lineBytes(sci, 11).indexOf("a.length");
    const long to = from + long(qstrlen("a.length"));
    emit sci->SCN_DWELLSTART(int(from), 10, 10);
    ASSERT_NE(frame->debugger()->hover().popup(), nullptr);

    auto pointAt = [&](long position) {
        return QPoint(int(sci->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position)),
                      int(sci->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)) + 2);
    };
    QTest::mouseClick(sci->viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(from));
    QTest::mouseClick(sci->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointAt(to));
    auto selection = [&] {
        return QPair<long, long>(sci->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
                                 sci->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
    };
    ASSERT_EQ(selection(), (QPair<long, long>(from, to)));

    bool ran = false;
    QTimer::singleShot(0, [&] {
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        ran = true;
        frame->debugger()->hover().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The mouse rests on the menu: the editor's hover shows nothing.
        emit sci->SCN_DWELLSTART(int(from), 10, 10);
        EXPECT_EQ(frame->debugger()->hover().popup(), nullptr);
        // Resume to the end of the program while the menu is open.
        EXPECT_TRUE(frame->routeCommand(16145));
        EXPECT_TRUE(QTest::qWaitFor([&] { return p->debugState == 0; }, 20000));
        if (menu)
            menu->close();
    });
    const QPoint at = pointAt(from + 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, sci->viewport()->mapToGlobal(at));
    QApplication::sendEvent(sci->viewport(), &event);
    EXPECT_TRUE(ran);
    // The menu left the selection as it was; the session has ended cleanly.
    EXPECT_EQ(selection(), (QPair<long, long>(from, to)));
    EXPECT_EQ(p->debugState, 0);
    EXPECT_EQ(frame->statusPaneText(16202), QStringLiteral("Connected to: -"));
    EXPECT_EQ(frame->debugger()->panes().locals()->grid()->topLevelItemCount(), 0);
}

TEST_F(DebuggerTest, DebugTerminateEndsTheSessionAndTheProgram)
{
    openWorkspace();
    ASSERT_EQ(breakpoints()->insertBreakpoint(mainJava(), 12), 12);
    ASSERT_TRUE(frame->routeCommand(16108)); // Debug > Execute
    AdmProject* p = frame->activeProject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->debugState == 1; }, 90000)) << p->debugState;
    EXPECT_TRUE(frame->queryCommand(16146).enabled);
    EXPECT_TRUE(frame->queryCommand(16233).enabled);
    EXPECT_FALSE(frame->queryCommand(16156).enabled); // Disconnect is for remote sessions

    ASSERT_TRUE(frame->routeCommand(16233)); // Stop (Shift+F5) terminates the debuggee
    EXPECT_EQ(p->debugState, 0);
    EXPECT_EQ(frame->statusPaneText(16202), QStringLiteral("Connected to: -"));
    EXPECT_EQ(callStack()->rowCount(), 0);
    PanRun* run = frame->outputsPane()->runPane();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->isRunning(); }, 20000));
    EXPECT_TRUE(run->edit()->toPlainText().contains(QStringLiteral(">Process Terminated.")))
        << run->edit()->toPlainText().toStdString();
    EXPECT_FALSE(run->edit()->toPlainText().contains(QStringLiteral("total ")));
    EXPECT_EQ(frame->layoutMode(), 0);
}

// A stop in a JDK class: its source comes from the JDK's source archive, read-only, with
// the execution line at the stopping line; Step Into waits for a project source again.
TEST_F(DebuggerTest, AStopInAJdkClassShowsItsSourceFromTheJdkArchiveReadOnly)
{
    openWorkspace();
    // Run to Cursor outside a session starts Debug Run; the line is in a class loaded late,
    // so its temporary breakpoint waits for the class prepare.
    ScintillaDebugEditor* editor = openMain();
    ASSERT_NE(editor, nullptr);
    // The run comes right after the file opened in the Java editor, before the editor's
    // first parse: the search for the main class still finds it.
    editor->gotoLine(45);
    ASSERT_TRUE(frame->queryCommand(16263).enabled);
    ASSERT_TRUE(frame->routeCommand(16263));
    AdmProject* p = frame->activeProject();
    auto stoppedAt = [&](const QString& top) {
        return QTest::qWaitFor([&] { return p->debugState == 1 && callStack()->rowText(0).startsWith(top); }, 90000);
    };
    ASSERT_TRUE(stoppedAt(QStringLiteral("Main.java: text(int n) Line 46")))
        << p->debugState << " " << callStack()->rowText(0).toStdString() << "\nrun pane: "
        << frame->outputsPane()->runPane()->edit()->toPlainText().toStdString();
    EXPECT_EQ(breakpoints()->temporaryBreakpoint(), nullptr);
    EXPECT_EQ(breakpoints()->rowCount(), 0);
    ShellDocument* mainDoc = frame->activeDocument();
    ASSERT_NE(mainDoc, nullptr);

    ASSERT_TRUE(frame->routeCommand(16122)); // Step Into Integer.toString(int)
    ASSERT_TRUE(stoppedAt(QStringLiteral("Integer.java: "))) << callStack()->rowText(0).toStdString();
    ShellDocument* jdkDoc = frame->activeDocument();
    ASSERT_NE(jdkDoc, nullptr);
    EXPECT_TRUE(jdkDoc->path().endsWith(QLatin1String("/java/lang/Integer.java"))) << jdkDoc->path().toStdString();
    ScintillaDebugEditor* jdk = frame->debugger()->editorOf(jdkDoc);
    ASSERT_NE(jdk, nullptr);
    EXPECT_TRUE(jdk->editor()->SendScintilla(QsciScintillaBase::SCI_GETREADONLY));
    auto rowLine = [&] {
        const QString row = callStack()->rowText(0);
        return row.mid(row.lastIndexOf(QLatin1String("Line ")) + 5).toInt();
    };
    int line = rowLine();
    ASSERT_GT(line, 0);
    EXPECT_TRUE(jdk->hasMarker(line - 1, ScintillaDebugEditor::ExecutionMarker));
    EXPECT_EQ(jdk->caretLine(), line - 1);
    // The first statement of toString(int) in the archive's text.
    EXPECT_TRUE(lineBytes(jdk->editor(), line - 1).contains("stringSize(i)")) << lineBytes(jdk->editor(), line - 1).toStdString();
    EXPECT_FALSE(frame->queryCommand(16122).enabled);
    EXPECT_TRUE(frame->queryCommand(16121).enabled);

    // A step inside the class keeps its one document and moves the line.
    ASSERT_TRUE(frame->routeCommand(16121));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->debugState == 1 && callStack()->rowCount() > 0 && rowLine() != line; }, 20000));
    EXPECT_EQ(frame->activeDocument(), jdkDoc);
    EXPECT_FALSE(jdk->hasMarker(line - 1, ScintillaDebugEditor::ExecutionMarker));
    line = rowLine();
    EXPECT_TRUE(jdk->hasMarker(line - 1, ScintillaDebugEditor::ExecutionMarker));

    // Back in the project's source, Step Into is possible again.
    ASSERT_TRUE(frame->routeCommand(16124));
    ASSERT_TRUE(stoppedAt(QStringLiteral("Main.java: text(int n) Line 46"))) << callStack()->rowText(0).toStdString();
    EXPECT_EQ(frame->activeDocument(), mainDoc);
    EXPECT_TRUE(frame->queryCommand(16122).enabled);
    EXPECT_FALSE(jdk->hasMarker(line - 1, ScintillaDebugEditor::ExecutionMarker));
    ASSERT_TRUE(frame->routeCommand(16145));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->debugState == 0; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return frame->outputsPane()->runPane()->edit()->toPlainText().contains(QStringLiteral("total 41")); }, 20000))
        << "run pane: " << frame->outputsPane()->runPane()->edit()->toPlainText().toStdString() << "\nasked: "
        << askedTexts().toStdString();
}

// The debug port is taken by another program listening with the agent (another debuggee):
// the launched program cannot take it and ends. The session is not started on that other
// program, whose stops and output are not the launched program's; it keeps its one
// connection for its own debugger.
TEST_F(DebuggerTest, ADebugRunWhosePortIsTakenIsNotAttachedToTheProgramListeningThere)
{
    openWorkspace();
    JdwpDebuggee other; // suspended by its agent before its main class is looked for
    ASSERT_TRUE(other.start(work.path(), QStringLiteral("Other")));
    CGlobalSetting::getInstance()->port = other.port();
    const QString refused = LoadResourceString(StringIds::CannotInitializeVm);

    ASSERT_TRUE(frame->routeCommand(16001)); // Debug Run, after its build
    AdmProject* p = frame->activeProject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return askedTexts().contains(refused); }, 90000))
        << "run pane: " << frame->outputsPane()->runPane()->edit()->toPlainText().toStdString()
        << "\nasked: " << askedTexts().toStdString();
    EXPECT_EQ(p->debugState, 0);
    EXPECT_FALSE(frame->outputsPane()->runPane()->edit()->toPlainText().contains(QStringLiteral("Listening for transport")));
    std::unique_ptr<jdwp::VirtualMachine> own = jdwp::VirtualMachine::attach(QStringLiteral("127.0.0.1"), other.port());
    EXPECT_NE(own, nullptr);
}

namespace {
QMenu* debugSubMenu(CMainFrame* frame, const QString& title)
{
    for (QAction* top : frame->menuBar()->actions()) {
        if (!top->menu() || top->menu()->objectName() != QLatin1String("Debug"))
            continue;
        for (QAction* a : top->menu()->actions())
            if (a->menu() && a->text() == title)
                return a->menu();
    }
    return nullptr;
}

// "id caption [off] [on]" of the visible command items.
QStringList menuItems(QMenu* menu)
{
    emit menu->aboutToShow();
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            out << QStringLiteral("%1 %2%3%4").arg(a->data().toInt()).arg(a->text(), a->isEnabled() ? "" : " off",
                                                                           a->isChecked() ? " on" : "");
    return out;
}

bool triggerItem(QMenu* menu, int id)
{
    for (QAction* a : menu->actions())
        if (a->isVisible() && a->data().toInt() == id) {
            a->trigger();
            return true;
        }
    return false;
}
} // namespace

TEST_F(DebuggerTest, TheDebugAndRemoteDebugDropDownsStartSessionsWithTheChosenProfile)
{
    openWorkspace();
    AdmProject* p = frame->activeProject();
    auto second = p->createRunProfile();
    second->setName(QStringLiteral("Second"));
    second->setMainClass(QStringLiteral("Main"));
    p->appendRunProfile(std::move(second));
    ASSERT_EQ(breakpoints()->insertBreakpoint(mainJava(), 12), 12);

    QMenu* debug = debugSubMenu(frame, QStringLiteral("Execute as"));
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(menuItems(debug), QStringList({"13000 Run on", "13001 Second"}));
    ASSERT_TRUE(triggerItem(debug, 13001));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->debugState == 1; }, 90000)) << p->debugState;
    EXPECT_EQ(p->getLastRunProfile()->getName(), QStringLiteral("Second"));
    EXPECT_EQ(callStack()->rowText(0), QStringLiteral("Main.java: f(int x) Line 12"));
    // In a session the profiles cannot be started again. The check marks the project's
    // default profile: starting another one does not make it the default.
    EXPECT_EQ(menuItems(debug), QStringList({"13000 Run off on", "13001 Second off"}));
    ASSERT_TRUE(frame->routeCommand(16233));
    ASSERT_EQ(p->debugState, 0);
    PanRun* run = frame->outputsPane()->runPane();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->isRunning(); }, 20000));
    EXPECT_EQ(menuItems(debug), QStringList({"13000 Run on", "13001 Second"}));
    p->setDefaultRunProfile(p->runProfiles().at(1).get());
    EXPECT_EQ(menuItems(debug), QStringList({"13000 Run", "13001 Second on"}));
    p->setDefaultRunProfile(p->runProfiles().at(0).get());

    // A remote-debug profile attaches to a JVM that listens already; Disconnect leaves it running.
    breakpoints()->removeAllBreakpoints();
    QTemporaryDir classes;
    const QString waiter = classes.path() + QStringLiteral("/Waiter.java");
    QFile source(waiter);
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(JdwpDebuggee::waitingProgram());
    source.close();
    ASSERT_TRUE(JdwpDebuggee::compile({waiter}, classes.path()));
    JdwpDebuggee debuggee;
    ASSERT_TRUE(debuggee.start(classes.path(), QStringLiteral("Waiter")));
    auto remote = std::make_unique<AdmRemoteDebugProfile>();
    remote->setName(QStringLiteral("There"));
    remote->host = QStringLiteral("127.0.0.1");
    remote->port = debuggee.port();
    p->remoteDebugProfiles().push_back(std::move(remote));
    QMenu* remoteMenu = debugSubMenu(frame, QStringLiteral("Remote Debug"));
    ASSERT_NE(remoteMenu, nullptr);
    EXPECT_EQ(menuItems(remoteMenu), QStringList({"14000 There"}));
    ASSERT_TRUE(triggerItem(remoteMenu, 14000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->debugState == 4; }, 20000)) << p->debugState;
    EXPECT_EQ(frame->statusPaneText(16202), QStringLiteral("Connected to: 127.0.0.1:%1").arg(debuggee.port()));
    EXPECT_EQ(menuItems(remoteMenu), QStringList({"14000 There off"}));
    EXPECT_TRUE(frame->queryCommand(16156).enabled);
    ASSERT_TRUE(frame->routeCommand(16156));
    EXPECT_EQ(p->debugState, 0);
    EXPECT_EQ(frame->statusPaneText(16202), QStringLiteral("Connected to: -"));
    debuggee.process().write("line\nline\n");
    ASSERT_TRUE(debuggee.process().waitForFinished(20000));
    EXPECT_TRUE(debuggee.output().contains("total")) << debuggee.output().toStdString();
}

namespace {

// A user typing into whatever has the keyboard focus, one key each 100 ms, as the keyboard
// sends them ('\n' is Enter). Each key notes where it went. After the last key the user
// pauses, looks at the screen (noted) and presses Escape; a box that Escape did not close
// is closed afterwards, so that a failing run never hangs.
class PacedTyping
{
public:
    struct Seen
    {
        QStringList keyTargets;  // the class of the box or widget each key went to
        QString boxText;         // the box on screen after the typing, empty when none
        bool escapeClosedIt = true;
        bool done = false;
    };

    static void start(const QByteArray& keys, Seen& seen, std::function<void()> afterFirstKey)
    {
        int at = 0;
        for (int i = 0; i < keys.size(); ++i, at += 100) {
            const char key = keys.at(i);
            QTimer::singleShot(at, qApp, [key, i, &seen, afterFirstKey] {
                QWidget* focus = QApplication::focusWidget();
                QWidget* box = focus ? focus->window() : nullptr;
                seen.keyTargets << (qobject_cast<QMessageBox*>(box) ? QStringLiteral("box") : focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("none"));
                if (focus) {
                    if (key == '\n')
                        QTest::keyClick(focus, Qt::Key_Return);
                    else
                        QTest::keyClick(focus, key);
                }
                if (i == 0 && afterFirstKey)
                    QTimer::singleShot(0, qApp, afterFirstKey);
            });
        }
        at += 1200;
        QTimer::singleShot(at, qApp, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            seen.boxText = box ? box->text() : QString();
            if (box && QApplication::focusWidget())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QTimer::singleShot(at + 800, qApp, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen.escapeClosedIt = false;
                box->done(QDialog::Rejected);
            }
        });
        QTimer::singleShot(at + 900, qApp, [&seen] { seen.done = true; });
    }
};

QByteArray textOf(QsciScintillaBase* sci)
{
    const long length = sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QByteArray text(length + 1, '\0');
    sci->SendScintilla(QsciScintillaBase::SCI_GETTEXT, length + 1, text.data());
    text.chop(1);
    return text;
}

} // namespace

// Every question that can open while the user types, with a debug session stopped at a
// breakpoint: keys typed at 100 ms after the one that raised the question never answer it.
// The box stays until a deliberate key (Escape, after a pause) answers Cancel; the session
// runs on and the text holds the key typed before the box.
TEST_F(DebuggerTest, NoTypedKeyAnswersAQuestionThatOpensWhileTheUserTypes)
{
    SmallFileSystem fullDisk;
    SmallFileSystem readOnlyDisk;
    openWorkspace();
    ScintillaDebugEditor* editor = openMain();
    ASSERT_NE(editor, nullptr);
    editor->gotoLine(11);
    ASSERT_TRUE(frame->routeCommand(16183));
    ASSERT_TRUE(frame->routeCommand(16001));
    AdmProject* p = frame->activeProject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->debugState == 1; }, 90000)) << askedTexts().toStdString();
    ShellDocument* main = frame->activeDocument();
    ASSERT_NE(main, nullptr);

    struct Row
    {
        const char* name;
        std::function<ShellDocument*()> document;   // the document typed into
        std::function<void(ShellDocument*)> raise;  // after the first key; none: the key raises it
        QString question;                           // the start of the box's text
    };
    const auto onDisk = [&](const SmallFileSystem& disk, const char* name) -> ShellDocument* {
        if (!disk.mounted())
            return nullptr;
        const QString path = disk.path() + QLatin1Char('/') + QLatin1String(name);
        writeFile(path, "notes\n");
        return app.OpenDocumentFile(path);
    };
    const Row rows[] = {
        { "debug edit question", [&] { return main; }, {}, QStringLiteral("Warning: Any modification of source code under debug mode") },
        { "external-change question", [&] { return main; },
          [&](ShellDocument* d) {
              writeFile(mainJava(), readFile(mainJava()) + "// changed outside\n");
              d->CheckExternalChange();
          },
          QStringLiteral("Warning: The file has been modified externally.") },
        { "periodic save on a full disk",
          [&]() -> ShellDocument* {
              ShellDocument* d = onDisk(fullDisk, "full.txt");
              return d && fullDisk.fill() ? d : nullptr;
          },
          [&](ShellDocument*) { frame->SaveAllModified(false); }, QStringLiteral("Error: Unable to save") },
        { "periodic save on a read-only disk",
          [&]() -> ShellDocument* {
              ShellDocument* d = onDisk(readOnlyDisk, "locked.txt");
              return d && readOnlyDisk.makeReadOnly() ? d : nullptr;
          },
          [&](ShellDocument*) { frame->SaveAllModified(false); }, QStringLiteral("Error: Unable to save") },
    };
    // Letters, the answers' mnemonics, Space and Enter: each would press a button.
    const QByteArray keys = "q y\nn t ";
    frame->show();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShellDocument* document = row.document();
        if (!document) {
            ADD_FAILURE() << "no document to type into (a small file system needs root)";
            continue;
        }
        frame->activateDocument(document);
        QsciScintillaBase* sci = FrameNavigation::editorOf(document);
        ASSERT_NE(sci, nullptr);
        QApplication::setActiveWindow(frame);
        sci->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sci->hasFocus(); }, 5000));
        const QByteArray before = textOf(sci);
        const long caret = sci->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        p->debugEditWarning = !row.raise;
        prompts.realBoxes = true;
        PacedTyping::Seen seen;
        PacedTyping::start(keys, seen, row.raise ? std::function<void()>([&] { row.raise(document); }) : std::function<void()>());
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen.done; }, 30000));
        prompts.realBoxes = false;

        // The box was on screen after the typing; it came after the first key, and every key
        // from then on went to it.
        EXPECT_TRUE(seen.boxText.startsWith(row.question)) << seen.boxText.toStdString();
        const int firstToBox = int(seen.keyTargets.indexOf(QStringLiteral("box")));
        ASSERT_GE(firstToBox, 1) << seen.keyTargets.join(u',').toStdString();
        EXPECT_EQ(seen.keyTargets.mid(firstToBox), QStringList(keys.size() - firstToBox, QStringLiteral("box")))
            << seen.keyTargets.join(u',').toStdString();
        EXPECT_TRUE(seen.escapeClosedIt);
        // The session runs on; the text holds the keys typed before the box, and nothing else.
        EXPECT_EQ(p->debugState, 1);
        QByteArray expected = before;
        expected.insert(caret, keys.left(firstToBox));
        EXPECT_EQ(textOf(sci), expected);
        EXPECT_TRUE(document->isModified());
        while (document->isModified() && sci->SendScintilla(QsciScintillaBase::SCI_CANUNDO))
            sci->SendScintilla(QsciScintillaBase::SCI_UNDO);
    }
    ASSERT_TRUE(frame->routeCommand(16145));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->debugState == 0; }, 20000));
}
