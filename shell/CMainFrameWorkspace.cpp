// The main frame's workspace: opening, closing and saving it, the File commands that act
// on it, the periodic save and the process-end message.
#include "shell/CMainFrame.h"

#include "shell/FrameDebugger.h"
#include "shell/FrameDocuments.h"
#include "shell/ShellPrompts.h"

#include "shell/CChildFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/ShellDocument.h"
#include "shell/ShellIds.h"
#include "shell/kit/StringTable.h"
#include "shell/VemtoDlgSave.h"

#include "foundation/PathUtils.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "project/AdmCompiler.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "project/AdmFileBase.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QStatusBar>

using namespace ShellIds;

namespace {
// Asks hasInstance() first, so code that runs while no settings exist gets null and picks its own
// fallback.
CGlobalSetting* settingsOrNull()
{
    return CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance() : nullptr;
}

// Qt keeps override cursors on a stack, so each push needs its own restore. The destructor
// supplies it on every return path of the scope that holds the object.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

AdmProject* CMainFrame::activeProject() const
{
    return m_workspace ? m_workspace->getActiveProject() : nullptr;
}

// Takes the marked default, else the first profile in the list, else null for an empty list. The
// pointer is borrowed: the list keeps ownership.
AdmCompiler* CMainFrame::defaultJdkProfile() const
{
    AdmCompilerList& list = CGlobalSetting::getInstance()->jdkProfiles();
    if (list.defaultProfile())
        return list.defaultProfile();
    return list.profiles().empty() ? nullptr : list.profiles().front().get();
}

// Drops what the frame holds on the workspace's projects (the compiling project, the debugger's,
// the bookmarks) before the workspace itself is deleted. It works without a workspace too, since
// deleting null does nothing. It sends no signal; the callers emit workspaceChanged() once the new
// state stands.
void CMainFrame::deleteWorkspace_()
{
    m_compilingProject.reset();
    if (m_debugger)
        m_debugger->forgetAllProjects();
    forgetBookmarks();
    delete m_workspace;
    m_workspace = nullptr;
}

// Replaces the present workspace without asking or saving, so a caller must settle that first. The
// frame keeps ownership, and the returned pointer is valid only until the next deleteWorkspace_().
AdmWorkspace* CMainFrame::CreateWorkspace()
{
    deleteWorkspace_();
    m_workspace = new AdmWorkspace(m_roles);
    emit workspaceChanged();
    return m_workspace;
}

// False means that the user or CloseWorkspace() held on to the present workspace. True does not
// mean that the file was opened: a file that fails to load still ends in true, after the old
// workspace has been closed.
bool CMainFrame::openWorkspaceOrProject(const QString& pathIn)
{
    CGlobalSetting* settings = settingsOrNull();
    if (m_workspace) {
        const bool fileExists = !m_workspace->isUntitled() && QFileInfo::exists(m_workspace->getPath());
        // With saveBeforeExit set the question is skipped. Otherwise it comes up for a modified
        // workspace and also for an unmodified one whose file is on disk; an untitled, unmodified
        // workspace closes without it.
        if (!(settings && settings->saveBeforeExit) && (m_workspace->isModified() || fileExists)) {
            if (PromptService::messageBox(LoadResourceString(StringIds::CloseWorkspaceQuestion), PromptService::MB_OKCANCEL | PromptService::MB_ICONQUESTION)
                == PromptService::IDCANCEL)
                return false;
        }
        if (!CloseWorkspace())
            return false;
    }
    WaitCursor wait;
    if (allPanesHidden())
        OnHideAllPanes(); // a workspace opens with its panes
    QString path = pathIn;
    QString ext = GetFileExtension(path).toLower();
    // Swaps the last four characters, so "a/demo.cwi" opens "a/demo.cws". The extension was
    // lowered above, so ".CWI" takes the same way.
    if (ext == QLatin1String(".cwi")) {
        path = path.left(path.size() - 4) + QStringLiteral(".cws");
        ext = QStringLiteral(".cws");
    }
    if (ext == QLatin1String(".cws")) {
        // The new workspace stays in a local until its file has loaded, so m_workspace never
        // points at one that was read halfway. On failure it is deleted below.
        auto* workspace = new AdmWorkspace(m_roles);
        workspace->setWorkspacePath(path);
        if (workspace->loadWorkspaceFile()) {
            deleteWorkspace_();
            m_workspace = workspace;
            // Runs before the signal, so that listeners find the source folders already scanned.
            readProjectFolders();
            m_workspace->loadWorkspaceState();
            emit workspaceChanged();
        } else {
            // A file that is there but cannot be read says why, not that it is missing.
            const bool exists = QFileInfo::exists(path);
            // Built before the workspace is deleted, because lastError() is read from it. The
            // two-argument arg() fills both places in one pass, so a "%2" inside the path is not
            // taken for a placeholder.
            const QString text = exists ? QStringLiteral("Cannot read the workspace file %1: %2\nThe workspace is not loaded; its file is left as it is.")
                                              .arg(path, workspace->lastError())
                                        : LoadResourceString(StringIds::WorkspaceFileNotFound).replace(QLatin1String("%s"), path);
            delete workspace;
            writeOutput(AdmProcessLauncher::Build, QStringLiteral(">") + text + QStringLiteral(" \r\n"), AdmProcessLauncher::Default);
            if (exists)
                m_prompts->showMessage(text, ProjectPrompts::ErrorIcon);
        }
    } else {
        std::unique_ptr<AdmProject> project = openProjectFile(path, m_roles);
        if (!project)
            return true;
        // CreateWorkspace() signals once while the workspace is still empty; the signal below
        // tells listeners again when the project is in it and its folders are read. The modified
        // flag is cleared after addProject(), so a workspace built around one opened project
        // starts out unmodified.
        AdmWorkspace* workspace = CreateWorkspace();
        workspace->addProject(std::move(project), true);
        workspace->setModified(false);
        readProjectFolders();
        emit workspaceChanged();
    }
    updateCommandUI();
    return true;
}

void CMainFrame::readProjectFolders()
{
    // The project tree reads the folders when it shows them; without it the sources must
    // still be known, or a compile's source list would come out empty.
    if (!m_workspace)
        return;
    // Only folders without children are scanned, which spares those already read. A folder that is
    // really empty is scanned again on each call.
    for (const auto& p : m_workspace->projects())
        for (const auto& src : p->sourceFolders())
            if (src->children().empty())
                src->scanDirectory();
}

// With a workspace, closeWorkspace() may refuse, and nothing of the frame's own is torn down
// before it agrees. Without one, the loose documents are what is closed, after
// PromptSaveModified() has had its say.
bool CMainFrame::CloseWorkspace()
{
    if (m_workspace) {
        if (!m_workspace->closeWorkspace())
            return false;
        deleteWorkspace_();
        ClearNavigationHistory();
        emit workspaceChanged();
        updateCommandUI();
        return true;
    }
    if (!PromptSaveModified(this, false))
        return false;
    m_documentRole->closeAllDocuments();
    return true;
}

// The flag acts differently on the two kinds of untitled items. When set, an untitled workspace is
// saved as well, but editor documents without a path are skipped; when clear, the untitled
// workspace is skipped and such documents are saved. Modified projects are saved either way.
void CMainFrame::SaveAllModified(bool flag)
{
    if (!m_workspace)
        return;
    if (m_workspace->isModified() && (flag || !m_workspace->isUntitled()))
        m_workspace->saveWorkspaceFile(false);
    for (const auto& p : m_workspace->projects())
        if (p->isModified())
            p->saveProjectFile(false);
    // The loop walks a copy, so a document that opens or closes while a save runs cannot upset the
    // iteration. Qt shares the data until one side changes, which keeps the copy cheap.
    const QList<ShellDocument*> documents = m_documents;
    for (ShellDocument* d : documents)
        if (d->kind() == ShellDocument::EditorDocument && d->isModified() && !(flag && d->path().isEmpty()))
            d->SaveDocument(false);
}

// The unattended counterpart of SaveAllModified(): whatever has no path yet is left alone, and a
// project that keeps failing is reported once. If a project fails on three rounds, the first one
// reports it and the next two find its path in m_timedProjectSaveFailures and stay silent.
void CMainFrame::SaveAllModifiedOnTimer()
{
    if (!m_workspace)
        return;
    // The workspace shows a failure that repeats once itself.
    if (m_workspace->isModified() && !m_workspace->isUntitled())
        m_workspace->saveWorkspaceFile(false);
    QSet<QString> failed;
    for (const auto& p : m_workspace->projects()) {
        // The save is tried only on a modified project, and only a failed save gets past this
        // test.
        if (!p->isModified() || p->saveProjectFile(false, false))
            continue;
        failed.insert(p->getPath());
        if (!m_timedProjectSaveFailures.contains(p->getPath()))
            reportBackgroundWriteFailure(FormatText(QStringLiteral("Failed to save %1: %2"), { p->getPath(), p->lastError() }));
    }
    // Replaced as a whole, not added to: a project that was saved or is no longer modified drops
    // out, so a later failure is reported afresh.
    m_timedProjectSaveFailures = failed;
    const QList<ShellDocument*> documents = m_documents;
    for (ShellDocument* d : documents)
        if (d->kind() == ShellDocument::EditorDocument && d->isModified() && !d->path().isEmpty())
            d->SaveOnTimer();
}

// The status bar gets the line even when there is no launcher to append it to the output.
void CMainFrame::reportBackgroundWriteFailure(const QString& line)
{
    // Written without showing the pane: the editor keeps the focus the typing needs.
    if (AdmProcessLauncher* launcher = processLauncher())
        launcher->appendOutput(AdmProcessLauncher::Build, QStringLiteral(">") + line + QStringLiteral("\r\n"),
                                        AdmProcessLauncher::DarkRed);
    statusBar()->showMessage(line);
}

// Picks modified editor documents whose path begins with the active project's folder. The
// comparison is plain, case-sensitive text, so both paths must be spelled alike.
void CMainFrame::SaveActiveProjectDocuments()
{
    AdmProject* project = activeProject();
    if (!project)
        return;
    const QString folder = project->getProjectFolder();
    const QList<ShellDocument*> documents = m_documents;
    for (ShellDocument* d : documents)
        if (d->kind() == ShellDocument::EditorDocument && d->isModified() && !d->path().isEmpty()
            && d->path().startsWith(folder))
            d->SaveDocument(false);
}

// ---------------------------------------------------------------- timer

void CMainFrame::OnTimer()
{
    // An untitled workspace, or missing settings, turns off both timed saves, the documents'
    // included. The two share one clock reading but keep separate last times, so each follows its
    // own interval.
    CGlobalSetting* settings = settingsOrNull();
    if (m_workspace && !m_workspace->isUntitled() && settings) {
        const qint64 t = now();
        // A setting of 15 or more skips this save. The test on the time is strict: with a last
        // save at 1000 and an interval of 500, a tick at 1500 does nothing and one at 1501 saves.
        if (settings->saveWorkspaceInterval < 15) {
            const qint64 interval = settings->getAutoSaveInterval(1);
            if (t > m_lastWorkspaceSave + interval) {
                m_workspace->saveWorkspaceFile(false);
                m_workspace->saveWorkspaceState();
                // Moved on whether or not the save worked, so a failing file is tried again after
                // a full interval and not on the next tick.
                m_lastWorkspaceSave = t;
            }
        }
        if (settings->saveDocumentInterval < 15) {
            const qint64 interval = settings->getAutoSaveInterval(0);
            if (t > m_lastDocumentSave + interval) {
                SaveAllModifiedOnTimer();
                m_lastDocumentSave = t;
            }
        }
    }
    // The code model's timed caches drop what was not used for a while.
    if (isSymbolsDatabaseReady()) {
        // Asked for only once it is ready. Script includes may stay idle ten times as long as tag
        // libraries before they are dropped.
        GlobalSymbolsDatabase& model = getGlobalSymbolsDatabase();
        model.tagLibraryCache().purgeIdle(60000);
        model.scriptIncludeCache().purgeIdle(600000);
    }
    OnTimerCodeModelStep();
}

// ---------------------------------------------------------------- File commands

void CMainFrame::buildWorkspaceCommands()
{
    onRange(ID_RECENT_PROJECT_FIRST, ID_RECENT_PROJECT_LAST, [](int id) {
        if (CTarnGuiApp* app = CTarnGuiApp::instance())
            app->OnOpenRecentWorkspace(id);
    });
    onRange(ID_RECENT_FILE_FIRST, ID_RECENT_FILE_LAST, [](int id) {
        CTarnGuiApp* app = CTarnGuiApp::instance();
        // The zero-based place in the list: ID_RECENT_FILE_FIRST + 2 is the third entry. The id
        // range can be longer than the list, hence the check against its size.
        const int n = id - ID_RECENT_FILE_FIRST;
        if (app && n < app->recentFiles().size()) {
            // A file that opens goes to the top of the list; one already open keeps its
            // entry; one that is gone leaves the list (after the open said so).
            const QString entry = app->recentFiles().at(n);
            // An entry may carry more after a semicolon: "a.txt;12" gives "a.txt" here. The whole
            // entry goes to the open, while the check on disk and the removal use the file part.
            // The entry is a copy, as opening may reorder the list.
            const QString file = entry.section(QLatin1Char(';'), 0, 0);
            app->OpenDocumentFile(entry);
            if (!QFileInfo::exists(file))
                app->RemoveRecentFileEntry(file);
        }
    });
}

void CMainFrame::OnOpenWorkspaceOrProject()
{
    CGlobalSetting* settings = settingsOrNull();
    const QString folder = (settings ? settings->getDefaultPath() : GetDocumentsFolder()) + QStringLiteral("/projects");
    const QStringList files = PromptService::openFileNames(folder, QStringLiteral("Text Files (*.cws,*.cpj)|*.cws;*.cpj||"), false);
    if (!files.isEmpty())
        openWorkspaceOrProject(files.first());
}

void CMainFrame::OnFileOpen()
{
    CGlobalSetting* settings = settingsOrNull();
    const QString folder = settings ? settings->getDefaultPath() : GetDocumentsFolder();
    const QStringList files = PromptService::openFileNames(
        folder,
        QStringLiteral("Quendrail Compatible Files (*.cpj;*.cws;*.java;*.jsp;*.html;*.htm;*.txt;*.xml)|*.cpj;*.cws;*.java;*.jsp;*.html;*.htm;*.txt;*.xml|"
                       "TRESKO Documents (*.java;*.jsp;*.txt)|*.java;*.jsp;*.txt|TRESKO Project/Workspaces (*.cpj,*.cws)|*.cpj;*.cws|ALL Files (*.*)|*||"),
        true);
    // Several files may be picked. Each workspace or project goes through
    // openWorkspaceOrProject(), which closes the one opened before it, so they do not add up.
    for (const QString& file : files) {
        const QString ext = GetFileExtension(file);
        if (ext == QLatin1String(".cws") || ext == QLatin1String(".cpj") || ext == QLatin1String(".cwi"))
            openWorkspaceOrProject(file);
        else if (CTarnGuiApp* app = CTarnGuiApp::instance())
            app->OpenDocumentFile(file);
    }
}

namespace {
// Save and Save As act on the project tree's selected workspace, project or file while the
// tree has the focus; its file name when asked.
AdmFileBase* treeSaveTarget(const CMainFrame& frame, QString* name = nullptr)
{
    PanProjectManager* pane = frame.projectManager();
    if (!pane || !pane->tree() || !pane->tree()->hasFocus())
        return nullptr;
    AdmBase* selected = pane->GetSelectedObject();
    // Null when nothing is selected or the selected object is not an AdmFileBase; the callers then
    // turn to the active document. An object without a path gives an empty name, which the menu
    // texts replace with a workspace label.
    auto* target = dynamic_cast<AdmFileBase*>(selected);
    if (target && name)
        *name = selected->getPath().isEmpty() ? QString() : QFileInfo(selected->getPath()).fileName();
    return target;
}
} // namespace

void CMainFrame::OnFileSave()
{
    if (AdmFileBase* target = treeSaveTarget(*this)) {
        target->saveFile(false);
        // The check on m_workspace itself matters: a project or file casts to null, which would
        // equal a null m_workspace. The root's text is refreshed because saving can give the
        // workspace another name.
        if (PanProjectManager* pane = projectManager(); pane && dynamic_cast<AdmWorkspace*>(target) == m_workspace && m_workspace)
            if (ProjectTreeItem* root = pane->tree()->rootItem())
                root->setText(0, LoadResourceString(StringIds::TreeWorkspace) + QLatin1Char(' ') + m_workspace->getName());
        updateCommandUI();
        return;
    }
    ShellDocument* d = activeDocument();
    if (d && d->kind() == ShellDocument::EditorDocument)
        d->SaveDocument(false);
}

void CMainFrame::OnFileSaveAs()
{
    if (AdmFileBase* target = treeSaveTarget(*this)) {
        AdmBase* object = projectManager()->GetSelectedObject();
        // Only a workspace or project saved successfully rebuilds the tree; a cancelled or failed
        // save leaves it as it is. The pane cannot be null here, since treeSaveTarget() found its
        // target through it.
        if (target->saveFile(true) && (dynamic_cast<AdmWorkspace*>(object) || dynamic_cast<AdmProject*>(object)))
            projectManager()->RebuildTree();
        updateCommandUI();
        return;
    }
    ShellDocument* d = activeDocument();
    if (d && d->kind() == ShellDocument::EditorDocument)
        d->SaveDocument(true);
}

// Chooses its target in the same order as OnFileSave(), tree first and then the active editor
// document. Keep the two in step, or the menu names one item and the command saves another.
void CMainFrame::OnUpdateFileSave(CmdUI& ui)
{
    QString name;
    if (AdmFileBase* target = treeSaveTarget(*this, &name)) {
        ui.SetText(LoadResourceString(StringIds::SavePrefix) + (name.isEmpty() ? LoadResourceString(StringIds::TreeWorkspace) : name));
        ui.Enable(target->isModified());
        return;
    }
    ShellDocument* d = activeDocument();
    if (d && d->kind() == ShellDocument::EditorDocument) {
        ui.SetText(LoadResourceString(StringIds::SavePrefix) + d->title());
        ui.Enable(d->isModified());
    } else {
        ui.SetText(LoadResourceString(StringIds::SaveSelectedItem) + QStringLiteral("..."));
        ui.Enable(false);
    }
}

// Unlike Save, this stays enabled for an unmodified item, since a copy under another name is still
// of use.
void CMainFrame::OnUpdateFileSaveAs(CmdUI& ui)
{
    QString name;
    if (treeSaveTarget(*this, &name)) {
        ui.SetText(name.isEmpty() ? QStringLiteral("Save workspace as...") : LoadResourceString(StringIds::SaveNamedItemAs).replace(QLatin1String("%s"), name));
        ui.Enable(true);
        return;
    }
    ShellDocument* d = activeDocument();
    if (d && d->kind() == ShellDocument::EditorDocument) {
        ui.SetText(LoadResourceString(StringIds::SaveNamedItemAs).replace(QLatin1String("%s"), d->title()));
        ui.Enable(true);
    } else {
        ui.SetText(LoadResourceString(StringIds::SaveSelectedItemAs) + QStringLiteral("..."));
        ui.Enable(false);
    }
}

// Without a workspace the command stays disabled even if documents are modified, which matches
// SaveAllModified(): it returns at once when there is none.
void CMainFrame::OnUpdateSaveAll(CmdUI& ui)
{
    bool modified = false;
    if (m_workspace) {
        modified = m_workspace->isModified() || HasModifiedDocuments();
        for (const auto& p : m_workspace->projects())
            modified = modified || p->isModified();
    }
    ui.Enable(modified);
}
