#pragma once

#include "project/CodeModelFactory.h"
#include "project/ProjectPrompts.h"

#include <QList>

#include <functional>

class AdmProcessLauncher;
class AdmProject;
class AdmWorkspace;

// What the profile dialogs need of the running program: the open workspace (looked up
// again at every use, never kept), the code model whose class path a changed JDK profile
// re-applies, the prompts for opening documentation, and a notice that the lists changed
// so that the menus built from them are filled again; the output panes that run servers and
// programs, and the end of a project's debug session.
struct ProfileDialogContext {
    std::function<AdmWorkspace*()> workspace = [] { return static_cast<AdmWorkspace*>(nullptr); };
    CodeModelFactory* codeModel = &CodeModelFactory::quiet();
    ProjectPrompts* prompts = &ProjectPrompts::quiet();
    std::function<void()> listsChanged = [] {};
    std::function<AdmProcessLauncher*()> launcher = [] { return static_cast<AdmProcessLauncher*>(nullptr); };
    // Ends the project's debug session; true when it ended.
    std::function<bool(AdmProject*)> terminateDebuggee = [](AdmProject*) { return false; };

    // Projects open outside any workspace (a command-line tool's project); the program opens
    // every project in a workspace.
    std::function<QList<AdmProject*>()> projectsOutsideWorkspace = [] { return QList<AdmProject*>(); };

    // Each open project: those of the open workspace, then those outside it.
    void forEachProject(const std::function<void(AdmProject&)>& visit) const;

    static const ProfileDialogContext& quiet();
};
