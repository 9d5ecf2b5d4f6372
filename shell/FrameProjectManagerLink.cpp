/*
 * Lets other views select nodes in the project manager pane and start the class wizard. The pane
 * is fetched from the frame on each call, since it may not exist.
 */
#include "shell/FrameProjectManagerLink.h"

#include "shell/CMainFrame.h"
#include "shell/FrameProjectWizards.h"

#include "project/AdmFolder.h"
#include "project/AdmProject.h"
#include "projectui/DlgNewClass.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectUiCommands.h"

bool FrameProjectManagerLink::isAvailable() const
{
    return m_frame.projectManager() != nullptr;
}

bool FrameProjectManagerLink::selectFileNode(AdmCustomFile* node)
{
    PanProjectManager* pane = m_frame.projectManager();
    if (!pane || !node)
        return false;
    pane->SelectNode(node);
    // Success is judged by the tree: a node without an item there gives false even though
    // SelectNode was called.
    return pane->itemOf(node) != nullptr;
}

void FrameProjectManagerLink::selectProject(AdmProject* project)
{
    if (PanProjectManager* pane = m_frame.projectManager())
        pane->SelectNode(project);
}

void FrameProjectManagerLink::createClass(AdmProject* project, AdmFolder* folder, bool isInterface)
{
    // A given folder wins over the project's default one; with neither, no wizard opens.
    AdmFolder* target = folder ? folder : projectui::DefaultTargetFolder(project);
    if (!target)
        return;
    FrameProjectWizards::runClassWizard(m_frame, target, isInterface ? DlgNewClass::NewInterface : DlgNewClass::NewClass);
}
