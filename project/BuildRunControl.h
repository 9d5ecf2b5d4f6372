#pragma once

#include <QString>

#include <functional>

class AdmProject;

// The main frame's side of building, running and debugging a project: the layout, the
// project properties, the debugger and the program threads that belong to a project.
// The quiet default starts no debugger and knows no threads.
class BuildRunControl {
public:
    virtual ~BuildRunControl() = default;
    static BuildRunControl& quiet();

    // The project whose compile runs, read when the build process ends.
    virtual void setCompilingProject(AdmProject* project) { (void)project; }
    // The project manager's "Set as Active" on that project.
    virtual void activateProject(AdmProject& project);
    // The project properties dialog on a page; true when it was closed with OK.
    virtual bool editProjectProperties(AdmProject& project, int page) { (void)project; (void)page; return false; }
    // 0 the normal layout, 1 the run layout.
    virtual void switchLayout(int mode) { (void)mode; }
    // Attaches the debugger to the virtual machine at host and port (-1: the settings'
    // port); true when attached. Failures are reported by the debugger itself.
    virtual bool startDebugger(AdmProject& project, const QString& host, int port)
    {
        (void)project; (void)host; (void)port;
        return false;
    }
    // After a local attach: requests every listed breakpoint, then resumes the debuggee (a
    // web project's server is suspended while its breakpoints are set).
    virtual void requestBreakpointsAndResume(AdmProject& project) { (void)project; }
    // The program's registered auxiliary threads (process runners, server waits) that
    // belong to the project: how many are still running, and asking them to end.
    virtual int countProgramThreads(const AdmProject* owner) { (void)owner; return 0; }
    virtual void stopProgramThreads(const AdmProject* owner) { (void)owner; }
    // Such a thread begins (with the way to ask it to end) and ends; id: unique while it runs.
    virtual void registerProgramThread(quint64 id, const AdmProject* owner, std::function<void()> requestStop)
    {
        (void)id; (void)owner; (void)requestStop;
    }
    virtual void unregisterProgramThread(quint64 id) { (void)id; }
};
