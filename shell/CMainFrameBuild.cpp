// The main frame's build and run side: the output and error panes it hosts, the Build and
// Run commands on the active project, and the end of launched processes, which moves the
// workspace's build queue on.
#include "shell/CMainFrame.h"

#include "editors/CJavaEditorDoc.h"

#include "shell/DocumentNavigator.h"
#include "shell/OutputPaneLauncher.h"
#include "shell/kit/PromptService.h"
#include "shell/ShellIds.h"
#include "shell/kit/StringTable.h"

#include "foundation/FileUtils.h"
#include "foundation/FolderCopy.h"
#include "foundation/PathUtils.h"
#include "project/AdmJspProject.h"
#include "project/AdmProject.h"
#include "project/AdmServer.h"
#include "project/CGlobalSetting.h"
#include "project/AdmRunProfile.h"
#include "project/AdmWorkspace.h"
#include "projectui/ProjectFileCompiler.h"
#include "projectui/ProjectUiCommands.h"
#include "project/AdmFile.h"
#include "project/AdmProcessLauncher.h"
#include "resources/ResourceIds.h"
#include "rundebug/process/ProcessRunner.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanError.h"
#include "rundebug/ui/PanOutputAnt.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputServer.h"
#include "rundebug/ui/PanOutputs.h"
#include "rundebug/ui/PanRun.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTime>

#include <cerrno>

using namespace ShellIds;

namespace {

using Kind = AdmProcessLauncher::Kind;

// Local wall-clock time in 24-hour form with leading zeros, so a build ending at five past two in
// the afternoon is stamped like [14:05:09].
QString timeStamp()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

// ---------------------------------------------------------------- panes

void CMainFrame::createOutputPanes()
{
    // Wires the panes to each other before they go into their docks. The frame keeps ownership of
    // the navigator and the launcher through unique_ptr members; both panes and m_roles hold plain
    // pointers to them, so those two objects must outlive every use made through the panes or
    // roles().
    m_outputs = new PanOutputs;
    m_outputs->setObjectName(QStringLiteral("PanOutputs"));
    m_errorPane = new PanError;
    m_errorPane->setObjectName(QStringLiteral("PanError"));
    m_navigator = std::make_unique<DocumentNavigator>();
    m_outputs->setNoticeTarget(this);
    m_outputs->setErrorList(m_errorPane);
    m_outputs->setNavigator(m_navigator.get());
    m_errorPane->setNavigator(m_navigator.get());
    setPaneWidget(PaneOutputs, m_outputs);
    setPaneWidget(PaneError, m_errorPane);
    // The callback lets the launcher bring output to the front without knowing the frame: it opens
    // the outputs pane first, then turns to the page of the given kind.
    m_launcher = std::make_unique<OutputPaneLauncher>(m_outputs, [this](Kind kind) {
        showPane(PaneOutputs);
        showOutputPage(kind);
    });
    m_roles.launcher = m_launcher.get();
    // A run waiting for its server's start can be cancelled from the server pane. The
    // project is looked up each time the menu asks.
    const auto awaitingStart = [this]() -> AdmJspProject* {
        if (!m_workspace)
            return nullptr;
        // The first web project found waiting wins. The cast skips projects of other types, and
        // null means that nothing is waiting.
        for (const auto& p : m_workspace->projects())
            if (auto* web = dynamic_cast<AdmJspProject*>(p.get()); web && web->isAwaitingServerStart())
                return web;
        return nullptr;
    };
    // Both callbacks hold a copy of the lookup, which captures only the frame, so they stay usable
    // after this method returns and keep no project pointer between calls.
    m_outputs->serverPane()->setStartCancel([awaitingStart] { return awaitingStart() != nullptr; },
                                            [awaitingStart] {
                                                // Looked up again at the click, because the start
                                                // may have finished since the menu was enabled; then
                                                // there is nothing to cancel.
                                                if (AdmJspProject* web = awaitingStart())
                                                    web->cancelServerStart();
                                            });
}

// Null until createOutputPanes has made the launcher, which is why the running checks below test
// it first.
AdmProcessLauncher* CMainFrame::processLauncher() const
{
    return m_launcher.get();
}

// Takes a plain int so that callers can pass a process kind directly; a kind without a page leaves
// the current page as it is.
void CMainFrame::showOutputPage(int kind)
{
    if (!m_outputs)
        return;
    switch (kind) {
    case AdmProcessLauncher::Build: m_outputs->onShowBuildOutput(); break;
    case AdmProcessLauncher::Run: m_outputs->onShowRunOutput(); break;
    case AdmProcessLauncher::Ant: m_outputs->onShowAntOutput(); break;
    case AdmProcessLauncher::Server: m_outputs->onShowServerOutput(); break;
    default: break;
    }
}

void CMainFrame::writeOutput(int kind, const QString& text, int colour)
{
    // Text written before the launcher exists is dropped.
    if (m_launcher)
        m_launcher->appendOutput(Kind(kind), text, colour);
}

bool CMainFrame::buildRunning() const
{
    return m_launcher && m_launcher->isRunning(AdmProcessLauncher::Build);
}

bool CMainFrame::runRunning() const
{
    return m_launcher && m_launcher->isRunning(AdmProcessLauncher::Run);
}

bool CMainFrame::antRunning() const
{
    return m_launcher && m_launcher->isRunning(AdmProcessLauncher::Ant);
}

// Stops Ant, the build and the program, each only if it is running; a running server is left
// alone. Build and run go through their command handlers, so a stopped build also sets
// m_buildCancelled and drops its queue, just as if the user had cancelled it.
void CMainFrame::StopRunningWork()
{
    if (antRunning())
        m_launcher->stop(AdmProcessLauncher::Ant);
    if (buildRunning())
        OnCancelBuild();
    if (runRunning())
        OnTerminate();
}

// ---------------------------------------------------------------- commands

void CMainFrame::buildBuildCommands()
{
    // Shared by Build, Clean and Rebuild. The handlers repeat the same test, since they can also
    // be reached without a fresh update of the command.
    auto withProjectIdle = [this](CmdUI& ui) { ui.Enable(activeProject() && !buildRunning()); };
    on(ID_BUILD_PROJECT, [this] { OnBuildProject(); });
    onUpdate(ID_BUILD_PROJECT, withProjectIdle);
    on(ID_CLEAN_PROJECT, [this] { OnCleanProject(); });
    onUpdate(ID_CLEAN_PROJECT, withProjectIdle);
    on(ID_REBUILD_PROJECT, [this] { OnRebuildProject(); });
    onUpdate(ID_REBUILD_PROJECT, withProjectIdle);
    // Compiling one file: the active Java editor's file, saved first, with the settings of
    // the project that holds it.
    on(ID_COMPILE_FILE, [this] {
        // The build page is shown and emptied before any check, so old messages are gone even when
        // the command then stops with a message box or a failed save.
        AdmProcessLauncher* launcher = roles().launcher;
        if (launcher) {
            launcher->showOutput(AdmProcessLauncher::Build);
            launcher->clearOutput(AdmProcessLauncher::Build);
        }
        auto* java = qobject_cast<CJavaEditorDoc*>(activeDocument());
        if (!java) {
            PromptService::messageBox(LoadResourceString(StringIds::NotCompilableDocument), PromptService::MB_OK | PromptService::MB_ICONERROR);
            return;
        }
        // The compiler is given the file's path and reads the disk, so unsaved edits would be
        // missed. A save that fails or is refused ends the command.
        if (java->isModified() && !java->SaveDocument(false))
            return;
        // The project nodes of the file (a file of the external-files group has none).
        std::vector<AdmFile*> nodes;
        // One document can be bound to several nodes, one for each place that lists the file, so
        // all of them are gathered rather than just the first.
        for (AdmFile* node : java->boundFiles())
            if (node->getProject())
                nodes.push_back(node);
        if (nodes.empty()) {
            // Without a project there are no project settings to take a JDK from, so the default
            // JDK profile must exist before the document compiles itself.
            if (!defaultJdkProfile()) {
                PromptService::messageBox(LoadResourceString(StringIds::NoDefaultJdk), PromptService::MB_OK | PromptService::MB_ICONERROR);
                return;
            }
            java->CompileFile();
            return;
        }
        // Nodes of one project compile with its settings; of several, the user picks the project.
        if (projectui::RunProjectListCompile(this, nodes, launcher) || !launcher)
            return;
        ProjectFileCompiler::compile(*nodes.front()->getProject(), { java->path() }, *launcher);
    });
    onUpdate(ID_COMPILE_FILE, [this](CmdUI& ui) {
        auto* java = qobject_cast<CJavaEditorDoc*>(activeDocument());
        AdmFile* node = java ? java->GetAdmFile() : nullptr;
        ui.SetText(node ? QStringLiteral("Compile ") + java->title() : QStringLiteral("Compile File"));
        // A file outside any node may be compiled, but one that has a node must lie in a source
        // folder. An untitled document has no path and stays disabled.
        ui.Enable(java && !java->path().isEmpty() && (!node || node->getKind() == AdmFile::InSourceFolder) && !buildRunning());
    });
    on(ID_CANCEL_BUILD, [this] { OnCancelBuild(); });
    onUpdate(ID_CANCEL_BUILD, [this](CmdUI& ui) { ui.Enable(buildRunning()); });

    // Type 2 projects are judged by their own running flag, the others by debugState and the run
    // process. For example, a type 1 project with debugState 0 is disabled while a program runs,
    // whereas a web project is still enabled then, provided Ant is idle and its isRunning() is
    // false.
    auto runUpdate = [this](CmdUI& ui) {
        AdmProject* p = activeProject();
        bool enabled = !antRunning() && p && p->runFlag;
        if (enabled && p->getProjectType() != 2) {
            enabled = p->debugState == 0 && !runRunning();
            if (enabled)
                ui.SetText(LoadResourceString(StringIds::Execute));
        } else if (auto* web = enabled ? dynamic_cast<AdmJspProject*>(p) : nullptr) {
            enabled = !web->isRunning(); // a web run waits for its server
        }
        ui.Enable(enabled);
    };
    on(ID_RUN, [this] { OnRun(); });
    onUpdate(ID_RUN, runUpdate);
    on(ID_RUN_EXECUTE, [this] { OnRun(); });
    onUpdate(ID_RUN_EXECUTE, runUpdate);
    // Each run profile in the menu has its own command id; OnRunProfile turns the id back into an
    // index.
    onRange(ID_RUN_PROFILE_FIRST, ID_RUN_PROFILE_LAST, [this](int id) { OnRunProfile(id); });

    on(ID_EXECUTE_LAST_BUILD, [this] { OnExecuteLastBuild(); });
    onUpdate(ID_EXECUTE_LAST_BUILD, [this](CmdUI& ui) {
        AdmProject* p = activeProject();
        ui.Enable(!runRunning() && p && p->runFlag && p->getDefaultRunProfile());
    });
    on(ID_TERMINATE, [this] { OnTerminate(); });
    // Terminate is for a plain run only. With a debug session, debugState is not 0 and Stop
    // Running is the command that applies.
    onUpdate(ID_TERMINATE, [this](CmdUI& ui) {
        AdmProject* p = activeProject();
        ui.Enable(p && p->debugState == 0 && runRunning());
    });
    on(ID_STOP_RUNNING, [this] { OnStopRunning(); });
    onUpdate(ID_STOP_RUNNING, [this](CmdUI& ui) {
        AdmProject* p = activeProject();
        ui.Enable(p && (p->debugState == 1 || p->debugState == 2 || runRunning()));
    });
    on(ID_EXECUTE_ANT, [this] { OnExecuteAnt(); });
    onUpdate(ID_EXECUTE_ANT, [this](CmdUI& ui) {
        AdmProject* p = activeProject();
        ui.Enable(p && p->runFlag && !p->readOnly && !runRunning() && !antRunning());
    });
    on(ID_STOP_ANT, [this] { OnStopAnt(); });
    onUpdate(ID_STOP_ANT, [this](CmdUI& ui) { ui.Enable(antRunning()); });
}

void CMainFrame::OnBuildProject()
{
    AdmProject* p = activeProject();
    if (!p || buildRunning())
        return;
    m_launcher->clearOutput(AdmProcessLauncher::Build);
    // Cleared before the compile starts, so that its end is not taken for that of an earlier,
    // cancelled build.
    m_buildCancelled = false;
    p->compileProject();
}

void CMainFrame::OnCleanProject()
{
    AdmProject* p = activeProject();
    if (!p || buildRunning())
        return;
    const int answer = PromptService::messageBox(LoadResourceString(StringIds::CleanDeletesClassFiles), PromptService::MB_ICONQUESTION,
                                                 { { PromptService::IDYES, LoadResourceString(StringIds::Delete) },
                                                   { PromptService::IDNO, LoadResourceString(StringIds::Cancel) } });
    if (answer != PromptService::IDYES)
        return;
    // Cleaning finishes within this call and starts no process that would reach OnProcessEnded, so
    // the result line is written here.
    if (p->cleanProject())
        writeOutput(AdmProcessLauncher::Build, QStringLiteral(">") + LoadResourceString(StringIds::ProcessCompleted) + QStringLiteral("\r\n"),
                    AdmProcessLauncher::Default);
    else
        writeOutput(AdmProcessLauncher::Build, QStringLiteral(">") + LoadResourceString(StringIds::ProcessFailed) + QStringLiteral("\r\n"),
                    AdmProcessLauncher::DarkRed);
}

void CMainFrame::OnRebuildProject()
{
    AdmProject* p = activeProject();
    if (!p || buildRunning())
        return;
    showPane(PaneOutputs);
    m_launcher->clearOutput(AdmProcessLauncher::Build);
    // Same reset as in OnBuildProject: a leftover flag would make OnProcessEnded treat this
    // rebuild as cancelled and skip the backup and the queue.
    m_buildCancelled = false;
    p->rebuild();
}

void CMainFrame::OnCancelBuild()
{
    if (!buildRunning())
        return;
    // The end of the cancelled compile still arrives; it must not count as a finished build.
    m_buildCancelled = true;
    // The flag is set before the kill, so it already holds whenever the end of the process is
    // reported.
    if (m_outputs->buildPane()->runner().terminateProcessTree()) {
        // The queue's own line is for builds that failed; a cancel writes its own.
        if (m_workspace && m_workspace->buildTaskCount() > 0)
            m_workspace->cancelBuildQueue();
        writeOutput(AdmProcessLauncher::Build, QStringLiteral(">") + LoadResourceString(StringIds::BuildCancelled) + QStringLiteral("\r\n"),
                    AdmProcessLauncher::Default);
    } else {
        // The compiler is still running, so its coming end must count as a normal one again. errno
        // is read before any other call can overwrite it.
        m_buildCancelled = false;
        writeOutput(AdmProcessLauncher::Build, GetSystemErrorText(errno) + QStringLiteral("\r\n"), AdmProcessLauncher::Default);
    }
}

void CMainFrame::OnRun()
{
    m_launcher->clearOutput(AdmProcessLauncher::Run);
    showPane(PaneOutputs);
    showOutputPage(AdmProcessLauncher::Run);
    if (AdmProject* p = activeProject())
        p->execute(false, p->getDefaultRunProfile(), false);
}

void CMainFrame::OnRunProfile(int id)
{
    AdmProject* p = activeProject();
    // The distance from the first id is the index: ID_RUN_PROFILE_FIRST + 2 is the third profile.
    // With only two profiles, index 2 fails the range check and nothing runs.
    const int n = id - ID_RUN_PROFILE_FIRST;
    if (!p || n < 0 || n >= int(p->runProfiles().size()))
        return;
    // The chosen profile becomes the checked one, which Run starts from now on.
    AdmRunProfile* profile = p->runProfiles().at(size_t(n)).get();
    // The project is marked modified only when the default really changes, so running the same
    // profile again does not ask for a save.
    if (p->getDefaultRunProfile() != profile) {
        p->setDefaultRunProfile(profile);
        p->setModified(true);
    }
    p->execute(false, profile, false);
}

void CMainFrame::OnExecuteLastBuild()
{
    showPane(PaneOutputs);
    m_launcher->clearOutput(AdmProcessLauncher::Run);
    // The same steps as OnRun, except that the last argument of execute is true, which selects the
    // backup copy instead of the current classes.
    showOutputPage(AdmProcessLauncher::Run);
    // The last build is the copy that the last successful compile left in "backupBuild".
    if (AdmProject* p = activeProject())
        p->execute(false, p->getDefaultRunProfile(), true);
}

void CMainFrame::OnTerminate()
{
    if (!runRunning())
        return;
    if (m_outputs->runPane()->runner().terminateProcessTree())
        writeOutput(AdmProcessLauncher::Run, QStringLiteral(">") + LoadResourceString(StringIds::ProcessTerminated), AdmProcessLauncher::Green);
    else
        writeOutput(AdmProcessLauncher::Run, GetSystemErrorText(errno) + QStringLiteral("\r\n"), AdmProcessLauncher::Default);
}

void CMainFrame::OnStopRunning()
{
    AdmProject* p = activeProject();
    // A debug session takes precedence: its program may also count as running, and it has to be
    // ended through the debugger rather than by killing the process.
    if (p && p->debugState != 0)
        OnDebugTerminate();
    else if (p && runRunning())
        OnTerminate();
}

void CMainFrame::OnExecuteAnt()
{
    showPane(PaneOutputs);
    showOutputPage(AdmProcessLauncher::Ant);
    if (AdmProject* p = activeProject())
        p->runAnt(QString());
}

void CMainFrame::OnStopAnt()
{
    if (!antRunning())
        return;
    if (m_outputs->antPane()->terminateProcessTree(0))
        writeOutput(AdmProcessLauncher::Ant, QStringLiteral(">") + LoadResourceString(StringIds::AntProcessTerminated) + QStringLiteral("\r\n"),
                    AdmProcessLauncher::Green);
    else
        writeOutput(AdmProcessLauncher::Ant, GetSystemErrorText(errno) + QStringLiteral("\r\n"), AdmProcessLauncher::Default);
}

// ---------------------------------------------------------------- process end

void CMainFrame::setPendingBuildBackup(AdmProject* project)
{
    // Remembers which project is compiling until backupLastBuild takes it up. The active project
    // may have changed by then, so it cannot be used instead.
    m_compilingProject = AdmRef<AdmProject>(project);
}

void CMainFrame::backupLastBuild()
{
    // A project that left the workspace while its compile ran is gone from the handle.
    AdmProject* project = m_compilingProject.get();
    // Emptied before the checks, so one compile leads to at most one backup, even when the copy is
    // skipped.
    m_compilingProject.reset();
    if (!project || !m_workspace)
        return;
    const QString backup = GetFolderOfPath(project->getPath()) + QStringLiteral("/backupBuild/");
    // Old class files go first; otherwise classes since removed from the project would remain in
    // the backup beside the new ones.
    if (QFileInfo(backup).isDir())
        DeleteClassFiles(backup, QStringLiteral(".class"));
    else
        CreateFolderPath(backup);
    FolderCopyTask task;
    task.source = project->getClassesDir();
    task.target = backup;
    CopyFolderTreeThread(task);
}

// Moves the workspace on when a launched process ends. Only a build that ended with flag 0 and a
// server's end reach the queue step at the bottom; the other cases return before it.
void CMainFrame::OnProcessEnded(int kind, int flag)
{
    showPane(PaneOutputs);
    if (m_closing || !m_workspace)
        return;
    switch (kind) {
    case AdmProcessLauncher::Build:
        // Must come before the flag is cleared below, because the workspace is told whether the
        // compile was cancelled.
        m_workspace->onCompileEnded(m_buildCancelled);
        if (m_buildCancelled) {
            // A cancelled compile left no build to copy and nothing for the queue.
            m_buildCancelled = false;
            m_compilingProject.reset();
            if (m_errorPane)
                m_errorPane->onBuildFinished();
            return;
        }
        // A nonzero flag stops the chain: no backup is made, the error pane comes forward if it
        // has records, and the waiting tasks are dropped rather than run on this build.
        if (flag) {
            writeOutput(AdmProcessLauncher::Build,
                        QStringLiteral(">") + LoadResourceString(StringIds::BuildCompletedWithWarning) + QStringLiteral(" [") + timeStamp() + QStringLiteral("]\r\n"),
                        AdmProcessLauncher::Green);
            if (m_errorPane && !m_errorPane->records().isEmpty())
                showPane(PaneError);
            if (m_errorPane)
                m_errorPane->onBuildFinished();
            m_workspace->cancelBuildQueue();
            return;
        }
        // Done before the queue moves on, since a further compile started from it could replace
        // the remembered project.
        backupLastBuild();
        writeOutput(AdmProcessLauncher::Build,
                    QStringLiteral(">") + LoadResourceString(StringIds::BuildCompleted) + QStringLiteral(" [") + timeStamp() + QStringLiteral("]\r\n"),
                    AdmProcessLauncher::Green);
        if (m_errorPane)
            m_errorPane->onBuildFinished();
        break;
    case AdmProcessLauncher::Run: {
        // If the queue waits to start a profile, this end makes way for that start. The next task
        // runs at once, without closing the debug session, resetting the layout or reporting
        // completion.
        const int next = m_workspace->peekBuildTask();
        if (next == WorkspaceTask::RunProfile || next == WorkspaceTask::DebugProfile) {
            m_workspace->runNextBuildTask();
            return;
        }
        endDebugSessionOf(activeProject()); // the debug session of the ended program is over
        SwitchLayout(0);
        showOutputPage(AdmProcessLauncher::Run);
        // The leading line break separates this from output that ended in mid-line, such as the
        // line OnTerminate writes without a break.
        writeOutput(AdmProcessLauncher::Run, QStringLiteral("\r\n>") + LoadResourceString(StringIds::RunCompleted) + QStringLiteral("\r\n"),
                    AdmProcessLauncher::Green);
        return;
    }
    case AdmProcessLauncher::Ant:
        showOutputPage(AdmProcessLauncher::Ant);
        writeOutput(AdmProcessLauncher::Ant, QStringLiteral(">") + LoadResourceString(StringIds::AntScriptCompleted), AdmProcessLauncher::Green);
        return;
    case AdmProcessLauncher::Server:
        // The server's virtual machine has ended: no server runs and no web run goes on.
        for (const auto& server : CGlobalSetting::getInstance()->serverProfiles().profiles())
            server->setStarted(false);
        for (const auto& p : m_workspace->projects())
            if (auto* web = dynamic_cast<AdmJspProject*>(p.get())) {
                web->setRunning(false);
                if (web->debugState != 0)
                    endDebugSessionOf(web);
            }
        break;
    default:
        return;
    }
    // After a clean build or a server's end, one task is started; the end of its process brings
    // control back here for the next.
    if (m_workspace->buildTaskCount() > 0)
        m_workspace->runNextBuildTask();
}

// The project comes as a number and is only compared with the addresses of projects still in the
// workspace, never turned back into a pointer. One that has been removed therefore matches nothing
// and no browser opens.
void CMainFrame::OnWebServerReady(quintptr project)
{
    // The project may have left the workspace while its server started.
    if (!m_workspace)
        return;
    for (const auto& p : m_workspace->projects())
        if (quintptr(p.get()) == project) {
            if (auto* web = dynamic_cast<AdmJspProject*>(p.get()))
                web->openInBrowser();
            return;
        }
}
