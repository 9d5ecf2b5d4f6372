#pragma once

#include "projectui/ProfileDialogsRole.h"

class CMainFrame;
struct ProfileDialogContext;

// The frame's profile dialogs as the project pages open them; every dialog sees the frame's
// workspace and code model through a context made for its one modal run.
class FrameProfileDialogs : public ProfileDialogsRole
{
public:
    explicit FrameProfileDialogs(CMainFrame& frame) : m_frame(frame) {}

    void runJdkProfiles(QWidget* parent) override;
    AdmLibrary* selectLibrary(QWidget* parent) override;
    void runServerMonitor(QWidget* parent) override;
    void runLibraryManager(QWidget* parent);
    void runExtToolProfiles(QWidget* parent);
    void runSnippetEditor(QWidget* parent);
    // The active project's run and remote-debug profiles; nothing without an active project.
    void runRunProfiles(QWidget* parent);
    void runRemoteProfiles(QWidget* parent);

private:
    ProfileDialogContext context() const;

    CMainFrame& m_frame;
};
