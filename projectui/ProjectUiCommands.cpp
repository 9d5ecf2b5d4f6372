/*
 * Runs the project dialogs for the main frame and the project manager. Each command checks its
 * input, sets up a dialog on the stack, runs it through PromptService and reads the result before
 * the dialog goes. Changes made in the properties dialog reach the pane's tree through a small
 * adapter.
 */
#include "projectui/ProjectUiCommands.h"

#include "projectui/DlgEditProject.h"
#include "projectui/DlgNewClass.h"
#include "projectui/DlgNewPackage.h"
#include "projectui/DlgProjectList.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectFileCompiler.h"
#include "projectui/ProjectPropertiesHost.h"

#include "project/AdmFile.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

namespace projectui {

namespace {

// The project manager's tree as the properties dialog changes it.
class PaneTreeUpdates : public ProjectPropertiesHost
{
public:
    // Holds only a reference, so the pane must outlive the adapter and the dialog that uses it.
    explicit PaneTreeUpdates(PanProjectManager& pane) : m_pane(pane) {}
    void removeNodeItem(AdmBase* node) override { m_pane.removeNodeItem(node); }
    void projectChanged(AdmProject& project) override { m_pane.RefillProject(&project); }

private:
    PanProjectManager& m_pane;
};

} // namespace

bool RunProjectProperties(QWidget* parent, AdmProject* project, int initialPage, PanProjectManager* pane,
                          const AdmCompilerList* jdkProfiles, ProfileDialogsRole* profiles)
{
    if (!project)
        return false;
    // Declared ahead of the dialog and therefore destroyed after it, so the reference handed over
    // stays valid for the dialog's whole life. Without a pane the dialog gets the shared none()
    // host.
    std::unique_ptr<PaneTreeUpdates> updates;
    if (pane)
        updates = std::make_unique<PaneTreeUpdates>(*pane);
    DlgEditProject dialog(project, initialPage, jdkProfiles, updates ? *updates : ProjectPropertiesHost::none(), parent, profiles);
    return PromptService::execDialog(&dialog) == QDialog::Accepted;
}

QString RunNewClassWizard(QWidget* parent, AdmFolder* target, int kind, const std::function<void(const QString&)>& openDocument,
                          const QString& templateFolder)
{
    DlgNewClass dialog(parent);
    // An empty folder is not passed on, which leaves the dialog's own setting in place.
    if (!templateFolder.isEmpty())
        dialog.setTemplateFolder(templateFolder);
    dialog.setKind(kind);
    dialog.setTarget(target);
    dialog.setOpenDocument(openDocument);
    // The dialog is initialized by hand here, after the kind, target, callback and folder have
    // been set and before it is shown.
    dialog.OnInitDialog();
    PromptService::execDialog(&dialog);
    return dialog.writtenPath();
}

QString RunNewPackageWizard(QWidget* parent, AdmProject* project)
{
    // A null project gets the same message as one without source folders.
    if (!project || project->sourceFolders().empty()) {
        PromptService::messageBox(LoadResourceString(StringIds::NoSourceForPackage), PromptService::MB_ICONERROR);
        return QString();
    }
    DlgNewPackage dialog(project, parent);
    PromptService::execDialog(&dialog);
    return dialog.createdFolder();
}

bool RunProjectListCompile(QWidget* parent, const std::vector<AdmFile*>& nodes, AdmProcessLauncher* launcher)
{
    // Gathers each project once and passes over null nodes and nodes without a project. Nodes of
    // projects A, A and B give two projects and show the list; A and A give one and return false.
    QList<AdmProject*> projects;
    for (AdmFile* node : nodes)
        if (AdmProject* project = node ? node->getProject() : nullptr; project && !projects.contains(project))
            projects << project;
    if (projects.size() < 2 || !launcher)
        return false;
    // The dialog receives the unfiltered nodes, so the callback checks node and project again. The
    // build output is cleared first, so that it does not mix with that of an earlier run.
    DlgProjectList dialog(nodes, [launcher](AdmFile* node) {
        if (AdmProject* project = node ? node->getProject() : nullptr) {
            launcher->clearOutput(AdmProcessLauncher::Build);
            ProjectFileCompiler::compile(*project, { node->getPath() }, *launcher);
        }
    }, parent);
    PromptService::execDialog(&dialog);
    // True tells that the list was shown, even when the user compiled nothing.
    return true;
}

AdmFolder* DefaultTargetFolder(AdmProject* project)
{
    if (!project || project->sourceFolders().empty())
        return nullptr;
    // The project keeps ownership of the folder; the caller gets a plain pointer.
    return project->sourceFolders().front().get();
}

} // namespace projectui
