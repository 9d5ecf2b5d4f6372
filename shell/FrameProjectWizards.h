#pragma once

#include "projectui/ProjectManagerHost.h"

class CMainFrame;

// The project manager's wizard commands, opened by the main frame: new class, interface and
// package on the chosen folder, a new project added to the workspace, the project's
// dependencies. Project properties are not there yet, so that command stays disabled.
class FrameProjectWizards : public ProjectWizards
{
public:
    explicit FrameProjectWizards(CMainFrame& frame) : m_frame(frame) {}

    bool canRun(int commandId) const override;
    void run(int commandId, AdmProject* project, AdmFolder* folder) override;

private:
    CMainFrame& m_frame;
};
