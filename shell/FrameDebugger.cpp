/*
 * Ties the debug sessions of the projects to the main frame, the debugger panes and the Scintilla
 * editors. A session is made on first use by sessionOf and gets this object as both its shell and
 * its editors, so its messages, layout changes and requests for source files come back here.
 * Editor adapters are likewise made on first use by editorOf, which hooks their signals to the
 * panes and the active session. Editors count lines from 0 and the breakpoint pane from 1, and the
 * conversion is made here. A project's session must be dropped through forgetProject when the
 * project goes.
 */
#include "shell/FrameDebugger.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/DebugEditorLookup.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/ScintillaDebugEditor.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/ShellDocument.h"
#include "shell/kit/StringTable.h"

#include "assist/DeclarationOpener.h"
#include "assist/NavigationHost.h"
#include "foundation/PathUtils.h"
#include "project/ADMBOOKMARK.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "project/ProjectPrompts.h"
#include "rundebug/process/ProcessRunner.h"
#include "rundebug/session/DebugSession.h"
#include "rundebug/ui/DebugPaneSet.h"
#include "rundebug/ui/DebugStatusText.h"
#include "rundebug/ui/DebugValueHover.h"
#include "rundebug/ui/PanBreakpoint.h"
#include "rundebug/ui/PanOutputs.h"
#include "rundebug/ui/PanRun.h"
#include "rundebug/ui/PanWatch.h"

#include <Qsci/qsciscintillabase.h>

#include <QTimer>

#include "resources/ResourceIds.h"

// The order counts: the context must be filled before the pane set is built from it, and the hover
// needs the locals pane of that set. The context holds callbacks and not values, because the
// workspace, the active project and its session change during the frame's life.
FrameDebugger::FrameDebugger(CMainFrame& frame) : frame_(frame)
{
    context_.workspace = [this] { return frame_.workspace(); };
    context_.activeProject = [this] { return frame_.activeProject(); };
    context_.session = [this] { return activeSession(); };
    context_.editors = this;
    context_.message = [this](const QString& text) { frame_.roles().prompts->showMessage(text, ProjectPrompts::InformationIcon); };
    context_.showPane = [this](int id) { frame_.showPane(id, false); };
    panes_ = std::make_unique<DebugPaneSet>(context_);
    hover_ = std::make_unique<DebugValueHover>(panes_->locals(), [this](const QString& expression, JdvComponent* node) {
        panes_->watch()->addWatch(expression, node);
    });
}

// The hover and the sessions hold on to panes, so they go first. Clearing them here also means
// that a session's destructor runs while this object and its other members are still whole.
FrameDebugger::~FrameDebugger()
{
    hover_.reset();
    sessions_.clear();
}

DebugSession* FrameDebugger::sessionOf(AdmProject* project)
{
    if (!project)
        return nullptr;
    // The lookup inserts an empty slot for a new project, which is filled at once below, so no
    // null session stays in the map.
    auto& slot = sessions_[project];
    if (!slot) {
        DebugRoles roles;
        roles.panes = panes_.get();
        roles.breakpoints = panes_->breakpoints();
        roles.editors = this;
        roles.shell = this;
        slot = std::make_unique<DebugSession>(*project, roles);
    }
    return slot.get();
}

// Looks up without creating, unlike sessionOf, so that merely asking does not give a project a
// session. With no active project the result is null too, since sessionOf stores nothing under a
// null key.
DebugSession* FrameDebugger::activeSession()
{
    AdmProject* p = frame_.activeProject();
    auto it = sessions_.find(p);
    return it == sessions_.end() ? nullptr : it->second.get();
}

void FrameDebugger::forgetProject(AdmProject* project)
{
    auto it = sessions_.find(project);
    if (it == sessions_.end())
        return;
    // State 0 has nothing to end. Otherwise the session is ended while it is still in the map, so
    // calls it makes back into this object can still find it.
    if (it->second->state() != 0)
        it->second->endDebugSession();
    sessions_.erase(it);
}

// Takes the first entry again each time, because forgetProject erases it and would invalidate the
// iterator of an ordinary loop.
void FrameDebugger::forgetAllProjects()
{
    while (!sessions_.empty())
        forgetProject(sessions_.begin()->first);
}

bool FrameDebugger::startDebugger(AdmProject& project, const QString& host, int port)
{
    // Called for a program just launched with the agent, which may not listen yet. It is
    // attached once it says that it listens: when it could not take the port (another
    // program listens there, another debuggee say), that other program must not be taken
    // for it, or its stops would be shown and the launched program's output never come.
    const int agentPort = port == -1 ? CGlobalSetting::getInstance()->port : port;
    // The wait applies only while the run pane has a running program; otherwise the attach is
    // tried at once. With port -1 and a configured port of 5005, the text waited for ends in
    // "address: 5005" and a newline, and that newline keeps port 800 from being taken for 8000.
    PanRun* run = frame_.outputsPane() ? frame_.outputsPane()->runPane() : nullptr;
    if (run && run->isRunning()
        && !run->runner().waitForOutput(QStringLiteral("Listening for transport dt_socket at address: %1\n").arg(agentPort),
                                        LocalAttachPatienceMs)) {
        reportCannotAttach();
        return false;
    }
    // The port goes on as it came, -1 included, and the attach gets its own 20000 ms on top of
    // what the wait has used.
    return sessionOf(&project)->startDebugger(host, port, LocalAttachPatienceMs);
}

// As sessionOf makes a missing session, this reaches one even if startDebugger was not called
// before.
void FrameDebugger::requestBreakpointsAndResume(AdmProject& project)
{
    sessionOf(&project)->requestBreakpointsAndResume();
}

bool FrameDebugger::startRemoteDebug(AdmProject& project, AdmRemoteDebugProfile& profile)
{
    return sessionOf(&project)->startRemoteDebug(profile);
}

// ---------------------------------------------------------------- the frame's side

void FrameDebugger::showDebugStatus(Status status, const QString& host, int port)
{
    frame_.SetDebugStatusText(debugStatusText(status, host, port));
}

void FrameDebugger::reportCannotAttach()
{
    frame_.roles().prompts->showMessage(LoadResourceString(StringIds::CannotInitializeVm), ProjectPrompts::ErrorIcon);
}

void FrameDebugger::reportRemoteSignatureMismatch()
{
    frame_.roles().prompts->showMessage(LoadResourceString(StringIds::RemoteSignatureMismatch),
                                        ProjectPrompts::WarningIcon);
}

// Shows the place alone, for example "Foo.java:12", as an information message.
void FrameDebugger::reportSourceNotFound(const QString& sourceName, int line)
{
    frame_.roles().prompts->showMessage(QStringLiteral("%1:%2").arg(sourceName).arg(line),
                                        ProjectPrompts::InformationIcon);
}

void FrameDebugger::showError(const QString& text)
{
    frame_.roles().prompts->showMessage(text, ProjectPrompts::ErrorIcon);
}

// Raising puts the window above the others, and activating asks for the keyboard focus; neither
// does the other's work.
void FrameDebugger::bringToFront()
{
    frame_.raise();
    frame_.activateWindow();
}

void FrameDebugger::clearRunOutput()
{
    if (AdmProcessLauncher* launcher = frame_.processLauncher())
        launcher->clearOutput(AdmProcessLauncher::Run);
}

void FrameDebugger::switchLayout(int mode)
{
    frame_.SwitchLayout(mode);
}

void FrameDebugger::openUrl(const QString& url)
{
    frame_.roles().prompts->openUrl(url);
}

// ---------------------------------------------------------------- editors

ScintillaDebugEditor* FrameDebugger::editorOf(ShellDocument* document)
{
    // A null document and a document without a Scintilla editor both end in null here.
    QsciScintillaBase* sci = document ? debugEditorOf(document) : nullptr;
    if (!sci)
        return nullptr;
    // Adapters are kept by edit control. The QPointer turns null when its adapter is destroyed, so
    // a leftover entry counts as empty and is filled anew.
    QPointer<ScintillaDebugEditor>& slot = editors_[sci];
    if (!slot) {
        slot = new ScintillaDebugEditor(sci, document->path());
        // Connected only when the adapter is made; doing it on each call would run every handler
        // several times per signal.
        attachEditor(slot);
        // Breakpoints of the file made while it was closed get their markers now.
        if (AdmWorkspace* ws = frame_.workspace()) {
            for (const auto& record : ws->breakpoints()) {
                if (pathsEqual(record->fileLocation, document->path()))
                    slot->AddBreakpointMarker(record.get());
            }
        }
    }
    // The document's path can have changed since the adapter was made, and the .java test in
    // attachEditor reads it from the adapter.
    slot->setFilePath(document->path());
    return slot;
}

void FrameDebugger::attachEditor(ScintillaDebugEditor* editor)
{
    // Values are looked up only while the debuggee is suspended; at other times the hover is
    // ignored.
    connect(editor, &ScintillaDebugEditor::valueHover, this, [this](const QString& expression, const QPoint& at) {
        DebugSession* s = activeSession();
        if (s && s->isSuspended())
            hover_->showValue(expression, &frame_);
        (void)at;
    });
    // The first edit of a .java file during a debug session raises one question. The project's
    // debugEditWarning flag is cleared before the question is queued, so further keystrokes do not
    // queue more of them.
    connect(editor, &ScintillaDebugEditor::textChanged, this, [this, editor] {
        AdmProject* p = frame_.activeProject();
        if (!p || p->debugState == 0 || !p->debugEditWarning
            || !editor->filePath().endsWith(QLatin1String(".java"), Qt::CaseInsensitive))
            return;
        // Once per session; asked after the edit component's notification has returned.
        p->debugEditWarning = false;
        QTimer::singleShot(0, this, [this, p] {
            // The project may have been switched or its session ended before the timer fires. The
            // pointers are compared first, so p is read only if it is still the active project.
            if (frame_.activeProject() != p || p->debugState == 0)
                return;
            // Cancel is the default and Escape's answer: ending the session takes a choice
            // of its own, never the Enter or Space of the typing that raised the question.
            const int answer = PromptService::messageBox(LoadResourceString(StringIds::DebugEditWarning), PromptService::MB_ICONQUESTION,
                                                         { { PromptService::IDYES, QStringLiteral("Terminate") },
                                                           { PromptService::IDNO, LoadResourceString(StringIds::Cancel) } },
                                                         {}, PromptService::IDNO);
            if (answer == PromptService::IDYES) {
                if (DebugSession* s = sessionOf(p))
                    s->terminateDebuggee();
            }
        });
    });
    connect(editor, &ScintillaDebugEditor::breakpointMoved, this, [this](ADMBREAKPOINT* record, int newLine) {
        moveMarkedLine(*record, newLine + 1);
        panes_->breakpoints()->updateBreakpointRow(record);
    });
    // When the marker is gone from the text, its breakpoint record is removed as well.
    connect(editor, &ScintillaDebugEditor::breakpointGone, this,
            [this](ADMBREAKPOINT* record) { panes_->breakpoints()->removeBreakpointRecord(record); });
}

void FrameDebugger::toggleBreakpoint(const QString& path, int line)
{
    if (!path.isEmpty())
        panes_->breakpoints()->toggleBreakpoint(path, line + 1);
}

void FrameDebugger::runToCursor(const QString& path, int line)
{
    AdmProject* project = frame_.activeProject();
    if (!project || path.isEmpty())
        return;
    DebugSession* s = activeSession();
    // This comes before the program is resumed or launched; otherwise it could run past the line
    // before the stop is known. After it, a suspended session goes on, a project with debugState 0
    // is executed with its default run profile, and in other cases nothing more is done.
    panes_->breakpoints()->runToCursor(path, line + 1);
    if (s && s->isSuspended())
        s->showDebuggeeRunning();
    else if (project->debugState == 0)
        project->execute(true, project->getDefaultRunProfile(), false);
}

// Finds only what is already open and never opens a file, unlike openEditor.
DebugEditorView* FrameDebugger::findEditor(const QString& path)
{
    ShellDocument* document = frame_.FindOpenDocument(path);
    return document ? editorOf(document) : nullptr;
}

DebugEditorView* FrameDebugger::openEditor(const QString& path)
{
    ShellDocument* document = frame_.FindOpenDocument(path);
    if (!document) {
        if (CTarnGuiApp* app = CTarnGuiApp::instance())
            document = app->OpenDocumentFile(path);
    }
    if (!document)
        return nullptr;
    // Done for a document that was already open as well, so the source always comes to the front.
    frame_.activateDocument(document);
    return editorOf(document);
}

DebugEditorView* FrameDebugger::openArchiveSource(const QString& entry)
{
    // The same road as go to definition: the entry of the project's (else the default) JDK's
    // archive, opened read-only; an entry already open is activated.
    NavigationHost& host = frame_.navigationHost();
    const QString archive = DeclarationOpener::sourceArchive(host.jdkHome());
    QString text;
    // One call yields both the entry's full name and its text. An empty name means that there is
    // no archive or no matching entry.
    const QString found = archive.isEmpty() ? QString() : DeclarationOpener::findEntryBySuffix(archive, entry, &text);
    if (found.isEmpty() || !host.openReadOnlyText(found, text, 1, 1))
        return nullptr;
    // openReadOnlyText tells only whether it worked, so the editor is taken from the document that
    // is active right after it.
    return editorOf(frame_.activeDocument());
}

void FrameDebugger::recordNavigation()
{
    frame_.AddNavigationPoint(-1);
}

// The call goes to the free function with the capital C, which covers all open editors, and not
// back to this method.
void FrameDebugger::clearExecutionMarkers()
{
    ClearExecutionMarkers(frame_);
}
