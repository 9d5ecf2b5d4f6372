#pragma once

#include <QString>

class AdmProject;
struct ADMBREAKPOINT;

namespace jdwp {
class StackFrame;
}

// The windows a debug session reaches, each a small role with a quiet default; the panes,
// the editors and the main frame implement them and hand them in.

// The call-stack, locals and watch panes.
class DebugPanes
{
public:
    virtual ~DebugPanes() = default;
    static DebugPanes& quiet();
    virtual void clearLocals() {}
    virtual void clearWatchRows() {}
    virtual void showLocals(jdwp::StackFrame* frame) { (void)frame; }
    virtual void refreshWatches() {}
    virtual void clearFrames() {}
    virtual void addFrame(jdwp::StackFrame* frame) { (void)frame; }
};

// What the session asks of the breakpoint list.
class DebugBreakpoints
{
public:
    virtual ~DebugBreakpoints() = default;
    static DebugBreakpoints& quiet();
    // After a local attach; false when a request failed.
    virtual bool requestAllBreakpoints() { return true; }
    // After a remote attach; the result of the last request.
    virtual int setRemoteBreakpoints() { return 0; }
    virtual void onClassPrepared(const QString& signature) { (void)signature; }
    // The run-to-cursor breakpoint has been reached; true when there was one.
    virtual bool clearTemporaryBreakpoint() { return false; }
};

// One open source editor as the debugger uses it. Lines count from 0.
class DebugEditorView
{
public:
    virtual ~DebugEditorView() = default;
    virtual QString filePath() const = 0;
    // Marker 5 on the record's line; the view notes the marker handle and itself on the record.
    virtual void AddBreakpointMarker(ADMBREAKPOINT* record) = 0;
    virtual void RemoveBreakpointMarker(ADMBREAKPOINT* record) = 0;
    // Makes the line visible, puts the caret on it and marks it as the execution line.
    virtual void ShowExecutionLine(int line) = 0;
    virtual void ClearExecutionMarkers() = 0;
    // A view not sized yet applies this line when it first is.
    virtual bool isSized() const = 0;
    virtual void setPendingCaretLine(int line) = 0;
    virtual void gotoLine(int line) = 0;
    virtual int caretLine() const = 0;
};

// The open editors.
class DebugEditors
{
public:
    virtual ~DebugEditors() = default;
    static DebugEditors& quiet();
    // The editor of an open file, or null.
    virtual DebugEditorView* findEditor(const QString& path) { (void)path; return nullptr; }
    // Activates the file's document, opening it when needed; its active view or null.
    virtual DebugEditorView* openEditor(const QString& path) { (void)path; return nullptr; }
    // Opens a source of the JDK's source archive ("java/lang/String.java"); null when absent.
    virtual DebugEditorView* openArchiveSource(const QString& entry) { (void)entry; return nullptr; }
    // Removes the execution-line marker from every open editor.
    virtual void clearExecutionMarkers() {}
    // Records the active editor's place in the navigation history.
    virtual void recordNavigation() {}
};

// The main frame's side: the debugger status pane, the foreground, the run pane.
class DebugShell
{
public:
    virtual ~DebugShell() = default;
    static DebugShell& quiet();
    enum class Status { Ended, Running, Suspended };
    // "Connected to: host:port", with " (Suspended)", or "Connected to: -".
    virtual void showDebugStatus(Status status, const QString& host, int port)
    {
        (void)status; (void)host; (void)port;
    }
    virtual void reportCannotAttach() {}
    virtual void reportRemoteSignatureMismatch() {}
    // A stop in a class whose source is nowhere: "source:line".
    virtual void reportSourceNotFound(const QString& sourceName, int line) { (void)sourceName; (void)line; }
    virtual void showError(const QString& text) { (void)text; }
    virtual void bringToFront() {}
    virtual void clearRunOutput() {}
    // 0 the normal layout, 1 the run layout.
    virtual void switchLayout(int mode) { (void)mode; }
    virtual void openUrl(const QString& url) { (void)url; }
};

struct DebugRoles
{
    DebugPanes* panes = &DebugPanes::quiet();
    DebugBreakpoints* breakpoints = &DebugBreakpoints::quiet();
    DebugEditors* editors = &DebugEditors::quiet();
    DebugShell* shell = &DebugShell::quiet();
};
