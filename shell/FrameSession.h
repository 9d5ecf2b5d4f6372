#pragma once

#include "project/WorkspaceSession.h"

class CMainFrame;

// The main frame's side of opening and closing a workspace.
class FrameSession : public WorkspaceSession {
public:
    explicit FrameSession(CMainFrame& frame) : m_frame(frame) {}

    void stopRunningWork() override;
    // Stops every server this program started.
    void stopServers() override;
    void addRecentWorkspace(const QString& path) override;
    void clearWorkspacePanes() override;
    bool isDebugging() const override;
    void refreshStatePanes() override;

private:
    CMainFrame& m_frame;
};
