/*
 * Decides when each context-menu command of the project tree is enabled, and carries it out.
 * update() reads the selection, the workspace and the running flags afresh and sets the enabled
 * state and, for the save commands, the caption. run() looks the same objects up again but repeats
 * few of the conditions, so a command has to be enabled before it is run. Short commands act
 * inside the switch, longer ones in their own methods, and the work itself goes to the model, the
 * host frame or the wizards. Reloading the workspace, switching the active project and removing a
 * project rebuild the tree, so tree items have to be looked up again afterwards.
 */
#include "projectui/ProjectManagerCommands.h"

#include "projectui/PanProjectManager.h"
#include "projectui/PanProperties.h"
#include "projectui/ProjectFileCompiler.h"
#include "projectui/ProjectManagerHost.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"
#include "projectui/ProjectTreeTexts.h"

#include "foundation/PathUtils.h"
#include "project/AdmClasspath.h"
#include "project/AdmFile.h"
#include "project/AdmLibrary.h"
#include "project/AdmOutput.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"

#include <QFileInfo>

using namespace ProjectUiIds;

namespace {

// Sits beside IDYES and IDNO in the same message box, so it has to differ from both for the
// answers to be told apart.
constexpr int NoToAll = 100;

} // namespace

// Null unless the selected object is itself a project. Commands that also work from a node inside
// a project, such as OnCompile(), ask the pane's GetSelectedProject() instead.
AdmProject* ProjectManagerCommands::selectedProject() const
{
    return dynamic_cast<AdmProject*>(m_pane.GetSelectedObject());
}

// A known id returns true even when its command is disabled; false means only that the id belongs
// to some other handler, and ui is then left untouched.
bool ProjectManagerCommands::update(CmdUI& ui) const
{
    AdmWorkspace* workspace = m_pane.host().workspace();
    AdmBase* selected = m_pane.GetSelectedObject();
    AdmProject* project = selectedProject();
    AdmProject* caretProject = m_pane.GetSelectedProject();
    const int count = m_pane.tree()->selectedCount();
    switch (ui.id) {
    case ID_PM_ADD_NEW_PROJECT:
        ui.Enable(m_pane.wizards().canRun(ui.id));
        return true;
    case ID_PM_ADD_EXISTING_PROJECT:
        ui.Enable(workspace != nullptr);
        return true;
    case ID_PM_FILE_DIALOG:
        ui.Enable(false); // no item shows it and nothing answers it
        return true;
    case ID_PM_CLOSE_WORKSPACE:
    case ID_PM_CLEAR_DEPENDENCY:
    case ID_PM_HIDE_EXTERNAL_FILES:
    case ID_PM_EXCLUDE_CLASSPATH:
    case ID_PM_EXCLUDE_LIBRARY:
    case ID_PM_VIEW_LIBRARY_JAVADOC:
    case ID_PM_OPEN_FILE:
        ui.Enable(true);
        return true;
    case ID_PM_SAVE_WORKSPACE:
        // An untitled workspace can be saved even when nothing in it was modified.
        ui.Enable(workspace && (workspace->isUntitled() || workspace->isModified()));
        if (workspace)
            ui.SetText(QStringLiteral("Save ") + workspace->getFileName());
        return true;
    case ID_PM_SAVE_WORKSPACE_AS:
        ui.Enable(workspace != nullptr);
        if (workspace)
            ui.SetText(QStringLiteral("Save %1 as").arg(workspace->getFileName()));
        return true;
    case ID_PM_REFRESH:
        ui.Enable(workspace && !workspace->isUntitled());
        return true;
    case ID_PM_NEW_CLASS:
    case ID_PM_NEW_INTERFACE:
        // The rule depends on the node: a selected project only has to be writable, while for
        // other nodes the pane's own test decides. Two selected nodes disable the command in
        // either case.
        ui.Enable(m_pane.wizards().canRun(ui.id) && count == 1 && (project ? !project->readOnly : m_pane.CanActOnSelection()));
        return true;
    case ID_PM_NEW_PACKAGE:
        ui.Enable(m_pane.wizards().canRun(ui.id) && caretProject && !caretProject->readOnly);
        return true;
    case ID_PM_DEPENDENCY:
    case ID_PM_PROJECT_PROPERTIES:
        ui.Enable(m_pane.wizards().canRun(ui.id));
        return true;
    case ID_PM_BUILD_PROJECT:
        // A build waits for both a running build and a running program to end. The two run
        // commands below look only at the run flag, so they stay enabled during a build.
        ui.Enable(project && project->loaded && !project->readOnly && !m_pane.host().isBuildRunning() && !m_pane.host().isRunRunning());
        return true;
    case ID_PM_RUN:
        ui.Enable(project && !m_pane.host().isRunRunning());
        return true;
    case ID_PM_DEBUG_RUN:
        ui.Enable(project && !m_pane.host().isRunRunning() && !project->readOnly);
        return true;
    case ID_PM_GENERATE_ANT_SCRIPT:
    case ID_PM_GENERATE_JAVADOC:
    case ID_PM_SHOW_PACKAGE_VIEW:
        ui.Enable(caretProject && !caretProject->readOnly);
        return true;
    case ID_PM_SET_ACTIVE:
        // Since the active project is refused here and in the remove rule below, a project is
        // either a candidate for activation or protected from removal, and another one has to be
        // activated before the active one can go.
        ui.Enable(project && project->loaded && workspace && workspace->getActiveProject() != project);
        return true;
    case ID_PM_SAVE_PROJECT:
        ui.Enable(project && project->isModified() && !project->readOnly);
        if (project)
            ui.SetText(QStringLiteral("Save ") + project->getFileName());
        return true;
    case ID_PM_SAVE_PROJECT_AS:
        ui.Enable(project != nullptr);
        if (project)
            ui.SetText(QStringLiteral("Save %1 as").arg(project->getFileName()));
        return true;
    case ID_PM_REMOVE_PROJECT:
        ui.Enable(project && workspace && workspace->getActiveProject() != project);
        return true;
    case ID_PM_COMPILE:
        ui.Enable(m_pane.CanActOnSelection() && m_pane.host().launcher() && !m_pane.host().isBuildRunning());
        return true;
    case ID_PM_SHOW_OUTLINE: {
        ProjectTreeItem* caret = m_pane.tree()->currentItem() ? ProjectManagerTreeCtrl::asItem(m_pane.tree()->currentItem()) : nullptr;
        auto* file = caret ? dynamic_cast<AdmFile*>(caret->object()) : nullptr;
        const QString ext = file ? GetFileExtension(file->getFileName()).toLower() : QString();
        // The extension is compared in lower case, so "Page.HTML" passes as ".html". A Java file
        // counts only when it lies in a source folder, and a caret on anything but a file disables
        // the command.
        ui.Enable(file && (ext == ".html" || ext == ".htm" || ext == ".xml" || ext == ".jsp"
                           || (ext == ".java" && file->getKind() == AdmFile::InSourceFolder)));
        return true;
    }
    default:
        (void)selected;
        return false;
    }
}

// Several cases use the project, the caret's project or the workspace without a null test and rely
// on the conditions in update(). A new case has to test its pointers itself or have a matching
// rule there.
bool ProjectManagerCommands::run(int id)
{
    AdmWorkspace* workspace = m_pane.host().workspace();
    AdmProject* project = selectedProject();
    AdmProject* caretProject = m_pane.GetSelectedProject();
    switch (id) {
    case ID_PM_ADD_NEW_PROJECT:
        m_pane.wizards().run(id, nullptr, nullptr);
        break;
    case ID_PM_ADD_EXISTING_PROJECT:
    case ID_PM_CLOSE_WORKSPACE:
        m_pane.host().runFrameCommand(id);
        break;
    case ID_PM_SAVE_WORKSPACE:
        // A plain save refreshes only the root's label, which shows the workspace name; saving
        // under another name rebuilds the whole tree.
        if (workspace && workspace->saveWorkspaceFile(false))
            if (ProjectTreeItem* root = m_pane.tree()->rootItem())
                root->setText(0, ProjectTreeTexts::workspace(workspace->getName()));
        break;
    case ID_PM_SAVE_WORKSPACE_AS:
        if (workspace && workspace->saveWorkspaceFile(true))
            m_pane.RebuildTree();
        break;
    case ID_PM_REFRESH:
        OnRefresh();
        break;
    case ID_PM_CLEAR_DEPENDENCY:
        OnClearDependency();
        break;
    case ID_PM_NEW_CLASS:
    case ID_PM_NEW_INTERFACE:
    case ID_PM_NEW_PACKAGE:
    case ID_PM_DEPENDENCY:
    case ID_PM_PROJECT_PROPERTIES:
        // The project can be null for dependencies and properties, because their update rule asks
        // the wizards alone, so an implementation of run() has to expect that.
        m_pane.wizards().run(id, caretProject, m_pane.GetSelectedFolder());
        break;
    case ID_PM_BUILD_PROJECT:
        m_pane.host().clearOutput(0);
        project->compileProject();
        break;
    case ID_PM_RUN:
    case ID_PM_DEBUG_RUN:
        m_pane.host().clearOutput(1);
        project->execute(id == ID_PM_DEBUG_RUN, project->getDefaultRunProfile(), false);
        break;
    case ID_PM_GENERATE_ANT_SCRIPT:
    case ID_PM_GENERATE_JAVADOC:
        if (id == ID_PM_GENERATE_ANT_SCRIPT)
            caretProject->generateBuildXml();
        else
            caretProject->generateJavadoc();
        // The generated files belong to the output folder, so its node is opened, provided the
        // tree has an item for it.
        if (ProjectTreeItem* output = m_pane.itemOf(caretProject->outputFolder()))
            output->setExpanded(true);
        break;
    case ID_PM_SET_ACTIVE:
        OnSetAsActive();
        break;
    case ID_PM_SAVE_PROJECT:
        project->saveProjectFile(false);
        break;
    case ID_PM_SAVE_PROJECT_AS:
        // The tree is rebuilt only when the save reports success; a failed or abandoned save
        // leaves it as it was.
        if (project->saveProjectFile(true))
            m_pane.RebuildTree();
        break;
    case ID_PM_REMOVE_PROJECT:
        // The host hears of it while the project is still in the workspace, because it is handed a
        // reference and has to end its debug session and let go first. The rebuild comes last so
        // that it works from the shortened project list.
        m_pane.host().projectLeaving(*project);
        workspace->removeProject(project);
        m_pane.RebuildTree();
        break;
    case ID_PM_SHOW_PACKAGE_VIEW: {
        m_pane.host().showPane(ShellIds::PanePackageView);
        // The selected object is fetched before OnSetAsActive(), which may rebuild the tree and
        // with it the selection. The package is selected only after that call, once the package
        // view shows the right project.
        AdmBase* selected = m_pane.GetSelectedObject();
        if (dynamic_cast<AdmProject*>(selected) || dynamic_cast<AdmFolder*>(selected)) {
            OnSetAsActive();
            if (auto* folder = dynamic_cast<AdmFolder*>(selected))
                m_pane.outlineViews().selectPackage(*folder);
        }
        break;
    }
    case ID_PM_EXCLUDE_CLASSPATH:
    case ID_PM_EXCLUDE_LIBRARY:
        OnExcludeContainers();
        break;
    case ID_PM_VIEW_LIBRARY_JAVADOC:
        // Without a workspace there are no prompts to use, so the quiet ones stand in.
        if (auto* library = dynamic_cast<AdmLibrary*>(m_pane.GetSelectedObject()))
            library->openDocumentation(*(workspace ? workspace->roles().prompts : &ProjectPrompts::quiet()));
        break;
    case ID_PM_HIDE_EXTERNAL_FILES:
        CGlobalSetting::getInstance()->showExternalFiles = false;
        m_pane.RefreshExternalFiles();
        break;
    case ID_PM_SHOW_OUTLINE:
        m_pane.host().showPane(ShellIds::PaneOutline);
        break;
    case ID_PM_COMPILE:
        OnCompile();
        break;
    case ID_PM_FILE_DIALOG:
        m_pane.host().runFrameCommand(id);
        break;
    case ID_PM_OPEN_FILE: {
        ProjectTreeItem* caret = m_pane.tree()->currentItem() ? ProjectManagerTreeCtrl::asItem(m_pane.tree()->currentItem()) : nullptr;
        // With the caret on something other than a file nothing opens, yet the id still counts as
        // handled.
        if (auto* file = caret ? dynamic_cast<AdmFile*>(caret->object()) : nullptr)
            m_pane.host().activateOrOpenDocument(file->getPath());
        break;
    }
    default:
        return false;
    }
    return true;
}

void ProjectManagerCommands::OnCompile()
{
    AdmProcessLauncher* launcher = m_pane.host().launcher();
    AdmProject* project = m_pane.GetSelectedProject();
    if (!launcher || !project)
        return;
    // One compile runs at a time in the build pane: the files of the caret's project, with
    // that project's settings.
    QList<AdmBase*> selection;
    // With files of projects A and B selected and the caret's project being A, only the files and
    // folders of A are taken; those of B are passed over without a message.
    for (ProjectTreeItem* item : m_pane.tree()->selectedInOrder()) {
        AdmBase* object = item->object();
        auto* file = dynamic_cast<AdmFile*>(object);
        auto* folder = dynamic_cast<AdmFolder*>(object);
        if ((file && file->getProject() == project) || (folder && folder->getProject() == project))
            selection << object;
    }
    // Cleared before the compile starts, so the pane does not mix earlier output with the new.
    launcher->clearOutput(AdmProcessLauncher::Build);
    ProjectFileCompiler::compile(*project, ProjectFileCompiler::javaFilesOf(selection), *launcher);
}

void ProjectManagerCommands::OnSetAsActive()
{
    AdmWorkspace* workspace = m_pane.host().workspace();
    AdmProject* project = m_pane.GetSelectedProject();
    // Activating the project that is already active does nothing, which spares a rebuild and
    // leaves the selection and the expanded nodes alone.
    if (!workspace || !project || workspace->getActiveProject() == project)
        return;
    workspace->setActiveProject(project);
    m_pane.RebuildTree();
    m_pane.outlineViews().setPackageViewProject(project);
    // The item is looked up after the rebuild, since one found earlier would belong to the old
    // tree. The project and its source folders are then opened.
    if (ProjectTreeItem* item = m_pane.itemOf(project)) {
        item->setExpanded(true);
        for (const auto& s : project->sourceFolders())
            if (ProjectTreeItem* sourceItem = m_pane.itemOf(s.get()))
                sourceItem->setExpanded(true);
    }
}

void ProjectManagerCommands::OnRefresh()
{
    AdmWorkspace* workspace = m_pane.host().workspace();
    if (!workspace)
        return;
    // Two rebuilds enclose the load: the first runs with the override on, before the file is read
    // again, and the second with it off, so the final tree comes from the reloaded workspace. The
    // override has to be switched off before the second one.
    m_pane.setWorkspaceOverride(true);
    m_pane.RebuildTree();
    workspace->loadWorkspaceFile();
    m_pane.setWorkspaceOverride(false);
    m_pane.RebuildTree();
    m_pane.outlineViews().setPackageViewProject(workspace->getActiveProject());
    m_pane.tree()->selectOnly(m_pane.tree()->rootItem());
}

void ProjectManagerCommands::OnClearDependency()
{
    AdmWorkspace* workspace = m_pane.host().workspace();
    if (!workspace)
        return;
    const int answer = PromptService::messageBox(QStringLiteral("Confirmation: Clear all project dependency within the workspace?"),
                                                 PromptService::MB_ICONQUESTION,
                                                 { { PromptService::IDYES, QStringLiteral("Clear") }, { PromptService::IDNO, QStringLiteral("Cancel") } });
    // Any answer but Clear leaves the dependencies alone, including a value that matches neither
    // button.
    if (answer != PromptService::IDYES)
        return;
    for (const auto& p : workspace->projects())
        p->dependencyNames.clear();
}

void ProjectManagerCommands::OnExcludeContainers()
{
    // The selection is copied before the loop, because excluding an entry deletes its row and so
    // changes the selection on the way.
    QList<ProjectTreeItem*> items = m_pane.tree()->selectedInOrder();
    for (ProjectTreeItem* item : items) {
        if (!item->object())
            continue;
        const int answer = PromptService::messageBox(QStringLiteral("Confirmation: Exclude %1 ?").arg(item->text(0)), PromptService::MB_ICONQUESTION,
                                                     { { PromptService::IDYES, QStringLiteral("Exclude") },
                                                       { PromptService::IDNO, QStringLiteral("Cancel") },
                                                       { NoToAll, QStringLiteral("No to all") } });
        // Ends the loop but undoes nothing. With three entries answered Exclude, then No to all,
        // the first is gone, the second stays and the third is never asked about.
        if (answer == NoToAll)
            break;
        if (answer != PromptService::IDYES)
            continue;
        // Only a node directly below a project can be excluded; a deeper node has no project as
        // its parent and is skipped after the question.
        auto* project = item->parent() ? dynamic_cast<AdmProject*>(ProjectManagerTreeCtrl::asItem(item->parent())->object()) : nullptr;
        if (!project)
            continue;
        auto* container = dynamic_cast<AdmLibraryContainer*>(item->object());
        bool listed = false;
        // The match is by address, so an entry that merely has the same name or path does not
        // count as listed.
        for (AdmLibraryContainer* c : project->containers().items())
            listed = listed || c == container;
        if (listed) {
            // The row's handle leaves the library's list while both still exist: the library may
            // be deleted by the removal below, and one that stays would otherwise keep a handle to
            // a deleted row.
            if (auto* library = dynamic_cast<AdmLibrary*>(container))
                library->treeItems().removeAll(item->handle());
            // The list deletes what it owns; the settings' libraries stay.
            project->containers().remove(container);
            // Saved after each exclusion, so entries already confirmed are on disk even if a later
            // question is answered with No to all.
            project->saveProjectFile(false);
            m_pane.tree()->deleteItem(item);
        }
        project->updateLibraryPaths();
    }
}
