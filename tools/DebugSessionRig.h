#pragma once

// A debug session with its real panes over one source folder, outside the main window:
// a workspace with one application project (active), the four debugger panes wired as
// the main frame wires them, and the session. Shared by jdwpprobe --session, the tests
// and the benchmarks.
#include "project/AdmJspProject.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWorkspace.h"
#include "rundebug/jdwp/VirtualMachine.h"
#include "rundebug/session/DebugSession.h"
#include "rundebug/ui/DebugPaneSet.h"
#include "rundebug/ui/PanBreakpoint.h"
#include "rundebug/ui/PanCallStack.h"
#include "rundebug/ui/PanLocal.h"
#include "rundebug/ui/PanWatch.h"

#include <QFileInfo>

#include <memory>

class DebugSessionRig
{
public:
    // projectFile: where the project's file would be (nothing is written). A web project
    // (type 2) has its pages in the folder "web" beside the project file.
    DebugSessionRig(const QString& sourceFolder, const QString& projectFile, DebugShell* shell = nullptr,
                    DebugEditors* editors = nullptr, int projectType = 0)
    {
        workspace = std::make_unique<AdmWorkspace>();
        auto p = createProjectOfType(projectType);
        p->setPath(projectFile);
        p->addSourceFolder(sourceFolder)->scanDirectory();
        if (auto* web = dynamic_cast<AdmJspProject*>(p.get())) {
            web->setWebRoot(QFileInfo(projectFile).absolutePath() + QStringLiteral("/web"));
            web->webFolder()->scanDirectory();
        }
        project = p.get();
        workspace->addProject(std::move(p), true);
        workspace->setActiveProject(project);
        context.workspace = [this] { return workspace.get(); };
        context.activeProject = [this] { return project; };
        context.session = [this] { return session.get(); };
        context.editors = editors;
        panes = std::make_unique<DebugPaneSet>(context);
        DebugRoles roles;
        roles.panes = panes.get();
        roles.breakpoints = panes->breakpoints();
        if (editors)
            roles.editors = editors;
        if (shell)
            roles.shell = shell;
        session = std::make_unique<DebugSession>(*project, roles);
    }

    ~DebugSessionRig()
    {
        session.reset();
        // Without a main window no dock owns the panes.
        delete panes->locals();
        delete panes->watch();
        delete panes->callStack();
        delete panes->breakpoints();
    }

    // Attaches to a JVM launched suspended, requests the breakpoints and resumes it.
    bool attach(int port)
    {
        if (!session->startDebugger(QStringLiteral("127.0.0.1"), port))
            return false;
        session->virtualMachine()->setReplyTimeout(20000);
        session->requestBreakpointsAndResume();
        return true;
    }

    std::unique_ptr<AdmWorkspace> workspace;
    AdmProject* project = nullptr;
    DebugPaneContext context;
    std::unique_ptr<DebugPaneSet> panes;
    std::unique_ptr<DebugSession> session;
};
