#pragma once

#include "projectui/ProjectManagerHost.h"

class CMainFrame;

// The main frame as the project manager pane sees it.
class FrameProjectManagerHost : public ProjectManagerHost {
public:
    explicit FrameProjectManagerHost(CMainFrame& frame) : m_frame(frame) {}

    AdmWorkspace* workspace() const override;
    void showPane(int paneId) override;
    void activateOrOpenDocument(const QString& path) override;
    void startBackgroundParse(AdmProject* project) override;
    void setPathToSelect(const QString& path) override;
    QString pathToSelect() const override;

private:
    CMainFrame& m_frame;
};
