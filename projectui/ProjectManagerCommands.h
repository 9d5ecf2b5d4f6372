#pragma once

#include "shell/kit/CommandTarget.h"

class AdmProject;
class PanProjectManager;

// The commands of the project manager's context menus on the workspace, projects,
// libraries, class-path entries and the external files, with their update rules.
class ProjectManagerCommands {
public:
    explicit ProjectManagerCommands(PanProjectManager& pane) : m_pane(pane) {}

    // True when the id is one of these commands (ui then holds its state).
    bool update(CmdUI& ui) const;
    // Runs an enabled command; false when the id is not one of these.
    bool run(int id);

    void OnSetAsActive();
    void OnRefresh();
    void OnClearDependency();
    // Compiles the selected Java files and the Java files below the selected folders.
    void OnCompile();
    // Exclude Classpath and Exclude Library over the selection, with "No to all".
    void OnExcludeContainers();

private:
    AdmProject* selectedProject() const;

    PanProjectManager& m_pane;
};
