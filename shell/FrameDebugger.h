#pragma once

#include "rundebug/session/DebugRoles.h"
#include "rundebug/ui/DebugPaneContext.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>
#include <unordered_map>

class AdmProject;
class AdmRemoteDebugProfile;
class CMainFrame;
class DebugPaneSet;
class DebugSession;
class DebugValueHover;
class QsciScintillaBase;
class ScintillaDebugEditor;
class ShellDocument;

// The main frame's debugger: the debug sessions of the projects, the four debugger panes,
// and the frame's and editors' side of a session (status pane, layout, messages, markers,
// breakpoint margin, value pop-ups).
class FrameDebugger : public QObject, public DebugShell, public DebugEditors
{
    Q_OBJECT
public:
    explicit FrameDebugger(CMainFrame& frame);
    ~FrameDebugger() override;

    DebugPaneSet& panes() const { return *panes_; }
    // The project's session (made on first use); null without a project.
    DebugSession* sessionOf(AdmProject* project);
    DebugSession* activeSession();
    bool hasSessionOf(const AdmProject* project) const { return sessions_.count(const_cast<AdmProject*>(project)) != 0; }
    // A session whose project is gone must go with it.
    void forgetProject(AdmProject* project);
    void forgetAllProjects();

    static constexpr int LocalAttachPatienceMs = 20000;
    bool startDebugger(AdmProject& project, const QString& host, int port);
    void requestBreakpointsAndResume(AdmProject& project);
    bool startRemoteDebug(AdmProject& project, AdmRemoteDebugProfile& profile);

    // The editor of a document, attached on first use; null for documents without one.
    ScintillaDebugEditor* editorOf(ShellDocument* document);
    // Command 16183 and the margin click: the breakpoint of a line (from 0) of the file.
    void toggleBreakpoint(const QString& path, int line);
    // Command 16263.
    void runToCursor(const QString& path, int line);
    DebugValueHover& hover() const { return *hover_; }

    // DebugShell
    void showDebugStatus(Status status, const QString& host, int port) override;
    void reportCannotAttach() override;
    void reportRemoteSignatureMismatch() override;
    void reportSourceNotFound(const QString& sourceName, int line) override;
    void showError(const QString& text) override;
    void bringToFront() override;
    void clearRunOutput() override;
    void switchLayout(int mode) override;
    void openUrl(const QString& url) override;

    // DebugEditors
    DebugEditorView* findEditor(const QString& path) override;
    DebugEditorView* openEditor(const QString& path) override;
    DebugEditorView* openArchiveSource(const QString& entry) override;
    void recordNavigation() override;
    void clearExecutionMarkers() override;

private:
    void attachEditor(ScintillaDebugEditor* editor);

    CMainFrame& frame_;
    DebugPaneContext context_;
    std::unique_ptr<DebugPaneSet> panes_;
    std::unique_ptr<DebugValueHover> hover_;
    std::unordered_map<AdmProject*, std::unique_ptr<DebugSession>> sessions_;
    QHash<QsciScintillaBase*, QPointer<ScintillaDebugEditor>> editors_;
};
