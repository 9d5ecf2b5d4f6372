/*
 * Runs the project manager's wizard commands and brings what they create into view. A command id
 * goes through run() to a dialog or wizard; a class file that was written comes back through a
 * callback to openCreatedFile, which opens it and has showInProjectTree add its tree items. The
 * static functions take the frame as an argument, so other code can use them without an instance.
 */
#include "shell/FrameProjectWizards.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"

#include "assist/ui/PanPackageView.h"
#include "codemodel/SymbolsLockState.h"
#include "editors/CGenericEditorDoc.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmProject.h"
#include "project/CGlobalSetting.h"
#include "projectui/DlgNewClass.h"
#include "projectui/DlgProjectDependency.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectUiCommands.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"

#include <vector>

void FrameProjectWizards::runClassWizard(CMainFrame& frame, AdmFolder* target, int kind)
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    // The callback holds the frame by reference, so the frame must still exist when the wizard
    // reports the path of the new file.
    projectui::RunNewClassWizard(&frame, target, kind, [&frame](const QString& path) { openCreatedFile(frame, path); },
                                 app ? app->programFolder() + QStringLiteral("/jTemplates") : QString());
}

void FrameProjectWizards::openCreatedFile(CMainFrame& frame, const QString& path)
{
    // Missing source folders are revived before the file is opened, so that a folder the wizard
    // has just made can take the file.
    if (PanProjectManager* pane = frame.projectManager())
        pane->ReviveMissingSources();
    if (CTarnGuiApp* app = CTarnGuiApp::instance())
        showInProjectTree(frame, app->OpenDocumentFile(path));
}

void FrameProjectWizards::showInProjectTree(CMainFrame& frame, ShellDocument* document)
{
    PanProjectManager* pane = frame.projectManager();
    // The cast gives null for a null document as well as for one of another type, so the result of
    // a failed open can be passed in directly.
    auto* editorDocument = dynamic_cast<CGenericEditorDoc*>(document);
    if (!pane || !editorDocument)
        return;
    for (AdmFile* node : editorDocument->boundFiles()) {
        // Nodes outside a project are skipped.
        if (!node->getProject())
            continue;
        // From the top: each item goes below its parent's.
        std::vector<AdmCustomFile*> chain{ node };
        // The chain is collected upwards and walked backwards. For A.java in folder b inside
        // folder a it holds A.java, b, a, and the items are added as a, b, A.java.
        for (AdmFolder* folder = node->getParentFolder(); folder; folder = folder->getParentFolder())
            chain.push_back(folder);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            pane->showAddedNode(*it);
        // A class made in a new package: the Package View lists the package at once.
        PanPackageView* packages = frame.packageView();
        AdmFolder* folder = node->getParentFolder();
        // The Package View is updated only if it is showing this node's project.
        if (packages && folder && packages->project() == node->getProject()) {
            // The symbols' write lock is held for AddPackage and released at the end of this
            // block, before the next node.
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            packages->AddPackage(folder->getPackage());
        }
    }
}

// Keep these cases in step with the switch in run(). The answer depends on the id alone: run() may
// still do nothing, for instance when dependencies are asked for without a project.
bool FrameProjectWizards::canRun(int commandId) const
{
    switch (commandId) {
    case ProjectUiIds::ID_PM_NEW_CLASS:
    case ProjectUiIds::ID_PM_NEW_INTERFACE:
    case ProjectUiIds::ID_PM_NEW_PACKAGE:
    case ProjectUiIds::ID_PM_ADD_NEW_PROJECT:
    case ProjectUiIds::ID_PM_DEPENDENCY:
    case ProjectUiIds::ID_PM_PROJECT_PROPERTIES:
        return true;
    default:
        return false;
    }
}

void FrameProjectWizards::run(int commandId, AdmProject* project, AdmFolder* folder)
{
    // The active project stands in for a missing one, but it can be null too, so the cases for
    // packages and dependencies test it again.
    if (!project)
        project = m_frame.activeProject();
    switch (commandId) {
    case ProjectUiIds::ID_PM_NEW_CLASS:
    case ProjectUiIds::ID_PM_NEW_INTERFACE: {
        AdmFolder* target = folder ? folder : projectui::DefaultTargetFolder(project);
        if (target)
            runClassWizard(m_frame, target, commandId == ProjectUiIds::ID_PM_NEW_CLASS ? DlgNewClass::NewClass : DlgNewClass::NewInterface);
        break;
    }
    case ProjectUiIds::ID_PM_NEW_PACKAGE:
        if (project)
            projectui::RunNewPackageWizard(&m_frame, project);
        break;
    case ProjectUiIds::ID_PM_ADD_NEW_PROJECT:
        m_frame.OnNewProject(true);
        break;
    case ProjectUiIds::ID_PM_DEPENDENCY:
        if (project) {
            DlgProjectDependency dialog(project, &m_frame);
            PromptService::execDialog(&dialog);
        }
        break;
    case ProjectUiIds::ID_PM_PROJECT_PROPERTIES:
        // The frame's own profile dialogs go along, so that the property pages can open them.
        projectui::RunProjectProperties(&m_frame, project, DialogIds::ProjectGeneralPage, m_frame.projectManager(),
                                        &CGlobalSetting::getInstance()->jdkProfiles(), &m_profiles);
        break;
    default:
        break;
    }
}
