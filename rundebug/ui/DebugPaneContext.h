#pragma once

#include <QString>

#include <functional>

class AdmProject;
class AdmWorkspace;
class DebugEditors;
class DebugSession;

// What the debugger panes ask of the main frame: the open workspace and its active
// project's session, the editors, messages and showing a pane.
struct DebugPaneContext
{
    std::function<AdmWorkspace*()> workspace = [] { return static_cast<AdmWorkspace*>(nullptr); };
    std::function<AdmProject*()> activeProject = [] { return static_cast<AdmProject*>(nullptr); };
    // The active project's session, live or not.
    std::function<DebugSession*()> session = [] { return static_cast<DebugSession*>(nullptr); };
    DebugEditors* editors = nullptr;
    std::function<void(const QString&)> message = [](const QString&) {};
    std::function<void(int)> showPane = [](int) {};
};
