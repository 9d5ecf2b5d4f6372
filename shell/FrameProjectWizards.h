#pragma once

#include "projectui/ProjectManagerHost.h"
#include "shell/FrameProfileDialogs.h"

#include <QString>

class CMainFrame;
class ShellDocument;

// The project manager's wizard commands, opened by the main frame: new class, interface and
// package on the chosen folder, a new project added to the workspace, the project's
// dependencies and properties.
class FrameProjectWizards : public ProjectWizards
{
public:
    explicit FrameProjectWizards(CMainFrame& frame) : m_frame(frame), m_profiles(frame) {}

    bool canRun(int commandId) const override;
    void run(int commandId, AdmProject* project, AdmFolder* folder) override;
    // Opens a file a wizard wrote; a source folder the wizard made first takes it.
    static void openCreatedFile(CMainFrame& frame, const QString& path);
    // The New Class (or New Interface) wizard on a folder, with the program's class templates;
    // the class made opens bound to its project.
    static void runClassWizard(CMainFrame& frame, AdmFolder* target, int kind);
    // Gives the project file nodes bound to an editor document, and the folders above them,
    // their items where the project tree shows their folders.
    static void showInProjectTree(CMainFrame& frame, ShellDocument* document);
    // The profile dialogs of the Tools, Run and Debug menus and of the project pages.
    FrameProfileDialogs& profileDialogs() { return m_profiles; }

private:
    CMainFrame& m_frame;
    FrameProfileDialogs m_profiles;
};
