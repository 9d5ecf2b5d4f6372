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
