/*
 * Lets project code drive builds, runs and debugging through the BuildRunControl interface, with
 * the frame and the thread registry behind it.
 */
#pragma once

#include "project/BuildRunControl.h"

class CMainFrame;
class ProgramThreadRegistry;

// The main frame's side of building and running a project.
class FrameBuildRun : public BuildRunControl {
public:
    // Both arguments are kept as references and not owned, so they must outlive this object.
    FrameBuildRun(CMainFrame& frame, ProgramThreadRegistry& threads) : m_frame(frame), m_threads(threads) {}

    void setCompilingProject(AdmProject* project) override;
    void switchLayout(int mode) override;
    bool startDebugger(AdmProject& project, const QString& host, int port) override;
    void requestBreakpointsAndResume(AdmProject& project) override;
    int countProgramThreads(const AdmProject* owner) override;
    void stopProgramThreads(const AdmProject* owner) override;
    // The id given here is the one unregisterProgramThread takes later.
    void registerProgramThread(quint64 id, const AdmProject* owner, std::function<void()> requestStop) override;
    void unregisterProgramThread(quint64 id) override;

private:
    CMainFrame& m_frame;
    ProgramThreadRegistry& m_threads;
};
