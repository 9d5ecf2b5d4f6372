// Every command a user can reach (the main menu, the toolbars, the editor frame's toolbar and
// the shortcut table), in the states a user meets on the way: without a workspace, with a
// project, in a Java editor and stopped in the debugger. A command that its update handler
// enables is taken by a handler (the main frame's, or the active editor frame's, which
// answers its update for the commands it runs); every other one is disabled.

#include "OffscreenProgramTest.h"

#include "editors/CGenericEditorDoc.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "shell/AccelTable.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CommandTable.h"
#include "shell/kit/CommandTarget.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QShortcutEvent>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

namespace {

class CommandWalkTest : public OffscreenProgramTest
{
protected:
    std::set<int> reachable() const
    {
        std::set<int> ids;
        for (const CommandTable::MenuEntry& e : CommandTable::mainMenu())
            if (e.kind == CommandTable::MenuEntry::Item && e.id != 0)
                ids.insert(e.id);
        for (const CommandTable::Toolbar& bar : CommandTable::toolbars())
            for (int id : bar.buttons)
                if (id != 0)
                    ids.insert(id);
        for (const Accel& a : AccelTable::defaults())
            ids.insert(a.command);
        if (CChildFrame* child = frame->activeChildFrame(); child && child->toolbar())
            for (QAction* a : child->toolbar()->actions())
                if (a->data().isValid())
                    ids.insert(a->data().toInt());
        return ids;
    }
    // The commands that are enabled although nothing takes them.
    QStringList enabledWithoutHandler()
    {
        frame->updateCommandUI();
        QStringList out;
        for (int id : reachable()) {
            if (!frame->queryCommand(id).enabled)
                continue;
            bool taken = frame->hasCommandHandler(id);
            if (!taken)
                if (CChildFrame* child = frame->activeChildFrame()) {
                    CmdUI probe;
                    probe.id = id;
                    taken = child->OnUpdateCmdUI(probe);
                }
            if (!taken)
                out << QString::number(id);
        }
        return out;
    }
};

// Catches the shortcut events the frame's actions get, so that a pressed key is seen without
// running its command (which may open a dialog).
class ShortcutCatcher : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        auto* action = qobject_cast<QAction*>(watched);
        hits << (action ? action->data().toInt() : -1);
        if (static_cast<QShortcutEvent*>(event)->isAmbiguous())
            ambiguous << (action ? action->data().toInt() : -1);
        return true;
    }
    QList<int> hits;
    QList<int> ambiguous;
};

class AcceleratorKeysTest : public CommandWalkTest
{
protected:
    // Presses every key of the default table on the focused widget. A key whose command is
    // enabled must reach that command's action alone, and the command must be taken; a
    // disabled command's key reaches no action. Keys the focused editor keeps for itself
    // (its own copy, undo, ...) are its to act on.
    QStringList pressEveryKey(QWidget* focus)
    {
        frame->updateCommandUI();
        ShortcutCatcher catcher;
        const QList<QAction*> actions = frame->findChildren<QAction*>();
        for (QAction* a : actions)
            a->installEventFilter(&catcher);
        QStringList faults;
        for (const Accel& accel : AccelTable::defaults()) {
            const QKeySequence sequence = AccelTable::toKeySequence(accel);
            if (sequence.isEmpty()) {
                faults << QStringLiteral("%1: no key").arg(accel.command);
                continue;
            }
            const QKeyCombination key = sequence[0];
            QKeyEvent override(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
            QApplication::sendEvent(focus, &override);
            if (override.isAccepted())
                continue;
            catcher.hits.clear();
            QTest::keyClick(focus, key.key(), key.keyboardModifiers());
            const QString name = QStringLiteral("%1 (%2)").arg(accel.command).arg(sequence.toString());
            QAction* action = frame->findChild<QAction*>(QString::number(accel.command));
            const bool enabled = action && action->isEnabled();
            if (!catcher.ambiguous.isEmpty())
                faults << name + QStringLiteral(": ambiguous");
            catcher.ambiguous.clear();
            if (enabled && catcher.hits != QList<int>{ accel.command })
                faults << name + QStringLiteral(": enabled, reached %1").arg(catcher.hits.size());
            else if (!enabled && !catcher.hits.isEmpty())
                faults << name + QStringLiteral(": disabled, reached %1").arg(catcher.hits.first());
            else if (enabled && !frame->hasCommandHandler(accel.command)) {
                CChildFrame* child = frame->activeChildFrame();
                CmdUI probe;
                probe.id = accel.command;
                if (!child || !child->OnUpdateCmdUI(probe))
                    faults << name + QStringLiteral(": enabled without a handler");
            }
        }
        for (QAction* a : actions)
            a->removeEventFilter(&catcher);
        return faults;
    }
};

TEST_F(AcceleratorKeysTest, EveryKeyOfTheTableReachesItsCommandOrIsDisabled)
{
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    frame->mdiArea()->setFocus();
    EXPECT_EQ(pressEveryKey(frame->mdiArea()), QStringList()) << "no workspace";

    const QString root = work.path();
    writeFile(root + "/P/src/p/A.java", "package p;\n\npublic class A {\n    int a;\n}\n");
    const QString wsPath = writeOneProjectWorkspace(root, QStringLiteral("P"), { true, true });
    ASSERT_FALSE(wsPath.isEmpty());
    ASSERT_TRUE(frame->openWorkspaceOrProject(wsPath));
    auto* document = dynamic_cast<CGenericEditorDoc*>(app.OpenDocumentFile(root + "/P/src/p/A.java"));
    ASSERT_NE(document, nullptr);
    frame->activateDocument(document);
    QWidget* editor = document->view();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(pressEveryKey(editor), QStringList()) << "a Java editor";
}

TEST_F(CommandWalkTest, EveryEnabledCommandHasAHandlerInEachState)
{
    EXPECT_EQ(enabledWithoutHandler(), QStringList()) << "no workspace";

    const QString root = work.path();
    writeFile(root + "/P/src/p/A.java", "package p;\n\npublic class A {\n    int a;\n}\n");
    const QString wsPath = writeOneProjectWorkspace(root, QStringLiteral("P"), { true, true });
    ASSERT_FALSE(wsPath.isEmpty());
    ASSERT_TRUE(frame->openWorkspaceOrProject(wsPath));
    ASSERT_NE(frame->activeProject(), nullptr);
    EXPECT_EQ(enabledWithoutHandler(), QStringList()) << "a project";

    auto* document = dynamic_cast<CGenericEditorDoc*>(app.OpenDocumentFile(root + "/P/src/p/A.java"));
    ASSERT_NE(document, nullptr);
    frame->activateDocument(document);
    QApplication::processEvents();
    EXPECT_EQ(enabledWithoutHandler(), QStringList()) << "a Java editor";

    // Stopped in the debugger: the commands follow the project's debug state.
    AdmProject* project = frame->activeProject();
    project->debugState = 1;
    EXPECT_EQ(enabledWithoutHandler(), QStringList()) << "a debug stop";
    project->debugState = 0;
}

} // namespace
