#pragma once

#include "rundebug/jdwp/EventQueue.h"
#include "rundebug/jdwp/JdwpMessageSink.h"
#include "rundebug/session/DebugRoles.h"

#include <QList>
#include <QString>

#include <memory>

class AdmProject;
class AdmRemoteDebugProfile;

namespace jdwp {
class Event;
class LocatableEvent;
class StackFrame;
class VirtualMachine;
}

// The debug session of one project: it attaches to a JVM, keeps the state the debug
// commands depend on (the project's debugState: 0 none, 1/2 local suspended/running,
// 3/4 remote suspended/running), suspends, resumes, steps and ends, and handles the
// virtual machine's events: at every stop it marks the line in an editor and fills the
// call-stack, locals and watch panes.
class DebugSession : public jdwp::DebugEventSink, public jdwp::JdwpMessageSink
{
public:
    enum State { NoSession = 0, LocalSuspended = 1, LocalRunning = 2, RemoteSuspended = 3, RemoteRunning = 4 };

    DebugSession(AdmProject& project, const DebugRoles& roles);
    ~DebugSession() override;
    DebugSession(const DebugSession&) = delete;
    DebugSession& operator=(const DebugSession&) = delete;

    AdmProject& project() const { return project_; }
    jdwp::VirtualMachine* virtualMachine() const { return vm_.get(); }
    int state() const;
    // A live session: attached and connected.
    bool isDebugging() const;
    bool isSuspended() const;
    jdwp::LocatableEvent* currentEvent() const { return current_.get(); }
    const QList<jdwp::StackFrame*>& currentFrames() const { return frames_; }
    bool sourceShown() const { return sourceShown_; }
    const QString& host() const { return host_; }
    int port() const { return port_; }

    // Attaches (port -1: the settings' port); true when attached, state 2. A program
    // just launched may not listen yet: attempts go on for patienceMs.
    bool startDebugger(const QString& host, int port, int patienceMs = 0);
    // After a local attach: requests the breakpoints and resumes the debuggee.
    void requestBreakpointsAndResume();
    bool startRemoteDebug(AdmRemoteDebugProfile& profile);
    bool suspendDebuggee();
    bool showDebuggeeRunning();
    bool stepOver();
    bool stepInto();
    bool stepOut();
    bool detachDebugger();
    bool terminateDebuggee();
    void endDebugSession();

    // The JDK source-archive entry of a class ("java/util/HashMap.java" for
    // "Ljava/util/HashMap$Node;" from "HashMap.java").
    static QString archiveEntryOf(const QString& signature, const QString& sourceName);

    // jdwp::DebugEventSink
    void eventsQueued(jdwp::EventQueue& queue) override;
    void connectionClosed() override;
    // jdwp::JdwpMessageSink
    void showError(const QString& text) override;

private:
    enum class After { Nothing, StepOut, StepOver };

    bool step(int depth);
    void setState(int state);
    void showStatus(bool suspended);
    void clearStopPanes();
    void freeCurrentEvent();
    After handleStop(std::unique_ptr<jdwp::Event> event);

    AdmProject& project_;
    DebugRoles roles_;
    std::unique_ptr<jdwp::VirtualMachine> vm_;
    std::unique_ptr<jdwp::LocatableEvent> current_;
    QList<jdwp::StackFrame*> frames_;
    bool sourceShown_ = false;
    QString host_;
    int port_ = -1;
};
