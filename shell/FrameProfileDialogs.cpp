/*
 * Opens the profile dialogs modally, each as a local object that lives only as long as its run.
 * JDK, server, library and external tool dialogs first take a fresh context built from the main
 * frame. The run and remote-debug dialogs work directly on the active project instead, and the
 * library chooser and the snippet editor need neither.
 */
#include "shell/FrameProfileDialogs.h"

#include "options/DlgExtToolProfiles.h"
#include "options/DlgJDKProfiles.h"
#include "options/DlgLibraries.h"
#include "options/DlgLibrarySelection.h"
#include "options/DlgRemoteDebugProfiles.h"
#include "options/DlgRunProfiles.h"
#include "options/DlgServerMonitor.h"
#include "options/DlgSnippet.h"
#include "options/ProfileDialogContext.h"

#include "shell/CMainFrame.h"
#include "shell/kit/PromptService.h"

ProfileDialogContext FrameProfileDialogs::context() const
{
    ProfileDialogContext context;
    // Workspace and launcher are looked up on each call, so a dialog sees the current ones, while
    // codeModel and prompts are read once here. The lambdas capture the frame's address and not
    // this object, so the context depends on the frame's lifetime alone.
    context.workspace = [frame = &m_frame] { return frame->workspace(); };
    context.codeModel = m_frame.roles().codeModel;
    context.prompts = m_frame.roles().prompts;
    context.launcher = [frame = &m_frame] { return frame->processLauncher(); };
    context.terminateDebuggee = [frame = &m_frame](AdmProject* project) {
        frame->endDebugSessionOf(project);
        return true;
    };
    return context;
}

void FrameProfileDialogs::runJdkProfiles(QWidget* parent)
{
    const ProfileDialogContext c = context();
    DlgJDKProfiles dialog(c, parent);
    PromptService::execDialog(&dialog);
}

// Gives nullptr unless the dialog was accepted. The choice is read before the local dialog is
// destroyed.
AdmLibrary* FrameProfileDialogs::selectLibrary(QWidget* parent)
{
    DlgLibrarySelection dialog(parent);
    if (PromptService::execDialog(&dialog) != QDialog::Accepted)
        return nullptr;
    return dialog.chosenLibrary();
}

void FrameProfileDialogs::runServerMonitor(QWidget* parent)
{
    const ProfileDialogContext c = context();
    DlgServerMonitor dialog(c, parent);
    PromptService::execDialog(&dialog);
}

void FrameProfileDialogs::runLibraryManager(QWidget* parent)
{
    const ProfileDialogContext c = context();
    DlgLibraries dialog(c, parent);
    PromptService::execDialog(&dialog);
}

void FrameProfileDialogs::runExtToolProfiles(QWidget* parent)
{
    const ProfileDialogContext c = context();
    DlgExtToolProfiles dialog(c, parent);
    PromptService::execDialog(&dialog);
}

void FrameProfileDialogs::runRunProfiles(QWidget* parent)
{
    // The project is fetched once, so the dialog keeps working on it for the whole run.
    if (AdmProject* project = m_frame.activeProject()) {
        DlgRunProfiles dialog(project, parent);
        PromptService::execDialog(&dialog);
    }
}

void FrameProfileDialogs::runRemoteProfiles(QWidget* parent)
{
    if (AdmProject* project = m_frame.activeProject()) {
        DlgRemoteDebugProfiles dialog(project, parent);
        PromptService::execDialog(&dialog);
    }
}

void FrameProfileDialogs::runSnippetEditor(QWidget* parent)
{
    DlgSnippet dialog(parent);
    PromptService::execDialog(&dialog);
}
