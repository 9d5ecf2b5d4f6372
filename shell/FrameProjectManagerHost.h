/*
 * Declares the adapter through which the project manager pane reaches the main frame without
 * knowing its class. Calls arrive through the ProjectManagerHost interface and are answered from
 * the frame, which is held by reference and only forward declared here.
 */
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
    void projectLeaving(AdmProject& project) override;
    void setPathToSelect(const QString& path) override;
    QString pathToSelect() const override;
    bool isBuildRunning() const override;
    bool isRunRunning() const override;
    // The kind is a plain int in this interface; the implementation casts it to the launcher's own
    // enum.
    void clearOutput(int kind) override;
    bool runFrameCommand(int id) override;
    void shellOpen(const QString& path) override;
    void closeDocument(const QString& path) override;
    void openDocument(const QString& path) override;
    bool hasOpenDocument(const QString& path) const override;
    void closeDeletedDocuments(const QString& path) override;
    // Passes on the frame's bool answer, unlike closeDocument and closeDeletedDocuments, which
    // report nothing.
    bool closeEditedDocuments(const QString& path) override;
    void pathRenamed(const QString& oldPath, const QString& newPath) override;
    void pathRemoved(const QString& path) override;
    bool canViewInBrowser() const override { return true; }
    void viewFileInBrowser(const QString& path) override;
    AdmProcessLauncher* launcher() const override;

private:
    // Not owned; the frame must outlive this object.
    CMainFrame& m_frame;
};
