// The output panes: colours by kind, the protected output with typing after it, console
// input to a real Java program, the build pane feeding the error list from a real javac
// run, the finished notices, and the jump from a compiler message.
#include "../ProcessTestSupport.h"
#include "RecordingNavigator.h"

#include "foundation/ProcessUtils.h"
#include "platform/MessageEvent.h"
#include "platform/MessageIds.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanError.h"
#include "rundebug/ui/PanOutputAnt.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputServer.h"
#include "rundebug/ui/PanOutputs.h"
#include "rundebug/ui/PanRun.h"
#include "rundebug/process/ProcessRunner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <thread>

#include <gtest/gtest.h>

namespace {

// Stands in for the main frame: collects the posted finished notices.
class NoticeTarget : public QObject
{
public:
    // Keeps the values of one notice, because the event object itself does not outlive its
    // delivery. For ProcessEnded the tests read the pane from wParam and the error output flag
    // from lParam.
    struct Notice
    {
        int message;
        quintptr wParam;
        qintptr lParam;
    };
    // Records message events and reports them as handled. Other events must still reach QObject,
    // which does its own work on them. Posted notices get here only while an event loop runs, so
    // the tests wait with qWaitFor before they read the list.
    bool event(QEvent* event) override
    {
        if (const MessageEvent* m = MessageEvent::from(event)) {
            notices.append({m->message(), m->wParam(), m->lParam()});
            return true;
        }
        return QObject::event(event);
    }
    QList<Notice> notices;
};

// Class path for the Java echo program. The test that uses it first asserts that it is not empty,
// since java could not find the class otherwise.
const QString& echoClasses()
{
    return processFixtureClasses();
}

QString shell(const QString& script)
{
    return shellCommand(script);
}

// textCursor returns a copy, so the moved cursor has to be set again to take effect. Moving it
// without KeepAnchor also drops an earlier selection.
void placeCaret(COutputBaseEdit* edit, int position)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(position);
    edit->setTextCursor(cursor);
}

TEST(OutputPaneTest, EachKindAppendsInItsColour)
{
    PanRun pane;
    const struct {
        int kind;
        QColor colour;
        bool courier;
    } cases[] = {{0, QColor(0, 0, 0), false}, {1, QColor(0, 0x80, 0), false}, {2, QColor(0, 0, 0x80), true},
                 {3, QColor(0x80, 0, 0), false}, {7, QColor(0, 0, 0), false}};
    // Kind 7 has no colour of its own and is expected to look like kind 0. Each text ends in a
    // line break, so case i ends up in text block i, which the loop below relies on.
    for (const auto& c : cases)
        pane.appendOutput(QStringLiteral("k%1\r\n").arg(c.kind), c.kind);
    // The carriage return of each "\r\n" must not show up as an extra line or character.
    EXPECT_EQ(pane.edit()->toPlainText(), QStringLiteral("k0\nk1\nk2\nk3\nk7\n"));
    QTextBlock block = pane.edit()->document()->firstBlock();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The first fragment is enough, as each block holds the text of a single append.
        const QTextCharFormat format = block.begin().fragment().charFormat();
        EXPECT_EQ(format.foreground().color(), c.colour);
        EXPECT_EQ(format.fontFamilies().toStringList().contains(QStringLiteral("Courier")), c.courier);
        EXPECT_FALSE(format.font().bold());
        block = block.next();
    }
}

TEST(OutputPaneThreadTest, AppendsFromAnotherThreadArriveInOrder)
{
    PanRun pane;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            pane.appendOutput(QStringLiteral("%1,").arg(i), 0);
    });
    // The join blocks the GUI thread, so no queued event is handled until the worker is done.
    // appendOutput therefore may not wait for the GUI thread, or neither side would get any
    // further.
    worker.join();
    QString expected;
    for (int i = 0; i < 100; ++i)
        expected += QStringLiteral("%1,").arg(i);
    // The wait runs the event loop that delivers the queued text. Comparing the whole string
    // catches lost pieces as well as swapped ones.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.edit()->toPlainText() == expected; }, 10000));
}

// Typing rules of the three edit kinds around the input start.
TEST(OutputPaneTest, TypingNeverChangesTheProtectedOutput)
{
    struct Case
    {
        COutputBaseEdit::Typing typing;
        const char* expected;  // after typing "x" before the input start and Backspace at it
    } cases[] = {
        {COutputBaseEdit::Typing::Plain, "output\nab"},
        {COutputBaseEdit::Typing::Ant, "output\nab"},
        {COutputBaseEdit::Typing::Run, "output\nxab"},  // the caret moves to the input start first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.typing));
        COutputBaseEdit edit(c.typing);
        edit.appendText(QStringLiteral("output\n"), 0);
        // The seven characters of "output\n" become protected, so input starts at position 7 and
        // "ab" is typed behind it.
        edit.setInputStart(edit.textLength());
        edit.setReadOnly(false);
        placeCaret(&edit, edit.textLength());
        QTest::keyClicks(&edit, QStringLiteral("ab"));
        placeCaret(&edit, 2);
        // The caret is inside the output here. Plain and Ant drop the key, while Run inserts at
        // position 7 and gets "xab".
        QTest::keyClick(&edit, Qt::Key_X);
        placeCaret(&edit, edit.inputStart());
        // At the input start Backspace would remove the line break at the end of the output, so it
        // must do nothing.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        placeCaret(&edit, 1);
        // Delete, Tab and paste at position 1 must change nothing in the three kinds. Run moves
        // the caret for a typed letter, but "PASTE" must not appear there either.
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClick(&edit, Qt::Key_Tab);
        QApplication::clipboard()->setText(QStringLiteral("PASTE"));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QTextCursor selection = edit.textCursor();
        selection.setPosition(0);
        // The first call sets anchor and position to 0; KeepAnchor then stretches the selection to
        // 3, all of it in the output. Copying from there is allowed, cutting is not.
        selection.setPosition(3, QTextCursor::KeepAnchor);
        edit.setTextCursor(selection);
        EXPECT_TRUE(edit.canCopy());
        EXPECT_FALSE(edit.canCut());
        QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
        // One comparison at the end covers the whole key sequence, so a single key that got
        // through shows up here.
        EXPECT_EQ(edit.toPlainText(), QString::fromLatin1(c.expected));
    }
}

TEST(OutputPaneTest, ClearKeepsTheReadOnlyStateAndResetsTheInputStart)
{
    for (const bool readOnly : {true, false}) {
        COutputBaseEdit edit(COutputBaseEdit::Typing::Run);
        edit.appendText(QStringLiteral("waiting for input: "), 0);
        // Puts the input start at 19, so that the 0 expected after clearing is a real change. A
        // start left at 19 would lie beyond the end of the empty text.
        edit.setInputStart(edit.textLength());
        edit.setReadOnly(readOnly);
        edit.clearAll();
        EXPECT_TRUE(edit.toPlainText().isEmpty());
        EXPECT_EQ(edit.inputStart(), 0);
        EXPECT_EQ(edit.isReadOnly(), readOnly);
    }
}

TEST(OutputPaneTest, RunPaneSendsTypedLinesToAJavaProgram)
{
    ASSERT_FALSE(echoClasses().isEmpty());
    NoticeTarget frame;
    PanRun pane;
    pane.setNoticeTarget(&frame);
    COutputBaseEdit* edit = pane.edit();
    EXPECT_TRUE(edit->isReadOnly());
    ASSERT_TRUE(pane.runCommand(QStringLiteral("java -cp \"%1\" Echo").arg(echoClasses())));
    // The generous limit leaves time for the Java machine to start. "ready" comes from the
    // program, so from here on it is running and the edit must accept typing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->toPlainText().contains(QStringLiteral("ready")); }, 60000));
    EXPECT_FALSE(edit->isReadOnly());
    placeCaret(edit, edit->textLength());
    QTest::keyClicks(edit, QStringLiteral("42"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The program answers with the bytes it read in hex: 34 and 32 are the digits 4 and 2, and 0a
    // is the line feed sent for Return.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->toPlainText().contains(QStringLiteral("got: 34 32 0a")); }, 30000));
    // A typed letter outside ASCII arrives as its whole UTF-8 encoding.
    placeCaret(edit, edit->textLength());
    // The event is built by hand so that it carries the letter as its text. U+00FC is c3 bc in
    // UTF-8, two bytes for one key.
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QStringLiteral("\u00fc"));
    QApplication::sendEvent(edit, &umlaut);
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->toPlainText().contains(QStringLiteral("got: c3 bc 0a")); }, 30000));
    // The typed 42 stays in the pane between the program's own lines, and its line break appears
    // once.
    EXPECT_TRUE(edit->toPlainText().startsWith(QStringLiteral("ready\n42\ngot: 34 32 0a\n")));

    // The program is ended from outside, since it is still waiting for input. That too must give
    // exactly one notice and make the edit read-only again.
    pane.runner().terminateProcessTree();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.notices.isEmpty(); }, 30000));
    EXPECT_EQ(frame.notices.size(), 1);
    EXPECT_EQ(frame.notices[0].message, MessageIds::ProcessEnded);
    EXPECT_EQ(frame.notices[0].wParam, 1u);
    EXPECT_EQ(frame.notices[0].lParam, 0);
    EXPECT_TRUE(edit->isReadOnly());
}

TEST(OutputPaneTest, EachPanePostsItsFinishedNotice)
{
    NoticeTarget frame;
    PanOutputs outputs;
    outputs.setNoticeTarget(&frame);
    const struct {
        PanOutputCommandBase* pane;
        quintptr which;
        qintptr stderrFlag;
    } cases[] = {
        {outputs.buildPane(), 0, 1}, {outputs.runPane(), 1, 0}, {outputs.antPane(), 3, 0}, {outputs.serverPane(), 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        // The four panes share one target, so the notice of the previous pane has to go before the
        // next wait.
        frame.notices.clear();
        ASSERT_TRUE(c.pane->runCommand(shell(QStringLiteral("echo out; echo err >&2"))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.notices.isEmpty(); }, 30000));
        EXPECT_EQ(frame.notices[0].message, MessageIds::ProcessEnded);
        EXPECT_EQ(frame.notices[0].wParam, c.which);
        EXPECT_EQ(frame.notices[0].lParam, c.stderrFlag);
        // The two streams may be read in either order, so only the length is compared:
        // "out\nerr\n" has 8 characters.
        EXPECT_EQ(c.pane->edit()->toPlainText().size(), QStringLiteral("out\nerr\n").size());
    }
}

TEST(OutputPaneTest, HostShowsOnePaneAtATimeAndClearsTheActiveOne)
{
    PanOutputs outputs;
    EXPECT_EQ(outputs.activePane(), outputs.buildPane());
    EXPECT_TRUE(outputs.action(PanOutputs::CmdShowBuild)->isChecked());
    const struct {
        int command;
        PanOutputCommandBase* pane;
    } cases[] = {{PanOutputs::CmdShowRun, outputs.runPane()}, {PanOutputs::CmdShowAnt, outputs.antPane()},
                 {PanOutputs::CmdShowServer, outputs.serverPane()}, {PanOutputs::CmdShowBuild, outputs.buildPane()}};
    // The table ends with the build pane, which makes it the active one when the clear command is
    // triggered below.
    for (const auto& c : cases) {
        outputs.action(c.command)->trigger();
        EXPECT_EQ(outputs.activePane(), c.pane);
        EXPECT_TRUE(outputs.action(c.command)->isChecked());
    }
    // Text also goes into a pane that is not showing, and clearing the active pane must leave it
    // alone.
    outputs.antPane()->appendOutput(QStringLiteral("kept"), 0);
    outputs.buildPane()->appendOutput(QStringLiteral("gone"), 0);
    outputs.action(PanOutputs::CmdClear)->trigger();
    EXPECT_TRUE(outputs.buildPane()->edit()->toPlainText().isEmpty());
    EXPECT_EQ(outputs.antPane()->edit()->toPlainText(), QStringLiteral("kept"));
}

TEST(OutputPaneTest, BuildPaneFillsTheErrorListFromARealCompilerRun)
{
    QTemporaryDir out;
    NoticeTarget frame;
    RecordingNavigator navigator;
    // The error list, navigator and notice target are declared before the panes that get pointers
    // to them, so they are destroyed after those panes.
    PanError errors;
    PanOutputs outputs;
    outputs.setNoticeTarget(&frame);
    outputs.setErrorList(&errors);
    outputs.setNavigator(&navigator);
    // Leaves an old record in the list, so that the empty list after the start proves that it was
    // cleared.
    errors.parseCompilerOutput(QStringLiteral("/old/A.java:1: error: stale\n x\n ^\n"));
    ASSERT_EQ(errors.records().size(), 1);

    const QString source = QStringLiteral(QUENDRAIL_SOURCE_DIR "/tests/rundebug/data/process/Broken.java");
    ASSERT_TRUE(outputs.buildPane()->runCommand(QStringLiteral("javac -d \"%1\" \"%2\"").arg(out.path(), source)));
    // No event loop has run since the start, so runCommand itself clears the list and hands over
    // the stamp. Compiler output cannot have been added yet.
    EXPECT_TRUE(errors.records().isEmpty());  // a build starts with an empty list
    EXPECT_EQ(errors.textVersionStamp(), outputs.buildPane()->textVersionStamp());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.notices.isEmpty(); }, 120000));
    EXPECT_EQ(frame.notices[0].wParam, 0u);
    EXPECT_EQ(frame.notices[0].lParam, 1);
    // The notice may come only after the last output has been parsed, because the records are read
    // right after it without another wait.
    ASSERT_EQ(errors.records().size(), 2);
    EXPECT_EQ(errors.records()[0].file, source);
    EXPECT_EQ(errors.records()[0].line, 5);
    EXPECT_EQ(errors.records()[1].line, 9);
    EXPECT_TRUE(errors.pendingText().isEmpty());

    // A double click on the message line in the build output jumps to the caret.
    COutputBaseEdit* edit = outputs.buildPane()->edit();
    const QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
    // Looks for the exact text of the message line. Its index is the line number that the signal
    // carries; indexOf gives -1 if the line is missing, so that is checked first.
    const int messageLine = int(lines.indexOf(source + QStringLiteral(":9: error: illegal start of expression")));
    ASSERT_GE(messageLine, 0);
    emit edit->lineDoubleClicked(messageLine);
    ASSERT_EQ(navigator.jumps.size(), 1);
    EXPECT_EQ(navigator.jumps[0].path, source);
    EXPECT_EQ(navigator.jumps[0].line, 8);
    EXPECT_EQ(navigator.jumps[0].column, 23);
    EXPECT_EQ(navigator.jumps[0].stamp, outputs.buildPane()->textVersionStamp());
    // A line that is no compiler message does nothing.
    emit edit->lineDoubleClicked(int(lines.indexOf(QStringLiteral("2 errors"))));
    EXPECT_EQ(navigator.jumps.size(), 1);
}

TEST(OutputPaneTest, AntPaneJumpCutsTheTaskPrefix)
{
    RecordingNavigator navigator;
    PanOutputAnt pane;
    pane.setNavigator(&navigator);
    pane.appendOutput(QStringLiteral("compile:\n    [javac] /w/src/B.java:12: error: x\n    [javac]       foo();\n"
                                     "    [javac]       ^\n"),
                      0);
    // Lines count from 0, so 1 is the message beneath "compile:".
    emit pane.edit()->lineDoubleClicked(1);
    ASSERT_EQ(navigator.jumps.size(), 1);
    EXPECT_EQ(navigator.jumps[0].path, QStringLiteral("/w/src/B.java"));
    EXPECT_EQ(navigator.jumps[0].line, 11);
    // Seven blanks stand between "[javac]" and the caret. One belongs to the prefix, so six remain
    // and the caret is in column 6 counted from 0.
    EXPECT_EQ(navigator.jumps[0].column, 6);
}

TEST(OutputPaneTest, ClosingAPaneWhileItRunsStopsTheProgram)
{
    // Declared outside the inner block because the pane and its runner are gone when the number is
    // checked.
    qint64 pid = 0;
    {
        PanRun pane;
        pane.runCommand(shell(QStringLiteral("echo up; sleep 300")));
        // The process number must be read while the program runs; with 0 the last check would say
        // nothing about it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane.runner().processId() > 0; }, 20000));
        pid = pane.runner().processId();
    }
    // There is no wait before this check, so the pane's destructor must have stopped the program
    // by the time it returns. The sleep of 300 seconds rules out that it simply ended by itself.
    EXPECT_FALSE(IsProcessRunning(pid));
}

} // namespace
