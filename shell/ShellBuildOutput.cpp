/*
 * Passes the build commands of the editors to the main frame's process launcher. The frame and
 * launcher are looked up on each call, so before they exist output is dropped, the JDK is null and
 * a command is refused.
 */
#include "shell/ShellBuildOutput.h"

#include "project/AdmProcessLauncher.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"

const AdmCompiler* ShellBuildOutput::currentJdk() const
{
    CMainFrame* frame = m_app.mainFrame();
    return frame ? frame->defaultJdkProfile() : nullptr;
}

void ShellBuildOutput::showBuildOutput()
{
    if (CMainFrame* frame = m_app.mainFrame())
        if (AdmProcessLauncher* launcher = frame->processLauncher())
            launcher->showOutput(AdmProcessLauncher::Build);
}

void ShellBuildOutput::appendBuildOutput(const QString& line)
{
    if (CMainFrame* frame = m_app.mainFrame())
        if (AdmProcessLauncher* launcher = frame->processLauncher())
            launcher->appendOutput(AdmProcessLauncher::Build, line, AdmProcessLauncher::Green);
}

// False without a launcher, otherwise the launcher's own answer. The pane is cleared before the
// start, so that the new command's output is not wiped.
bool ShellBuildOutput::runBuildCommand(const QString& commandLine)
{
    CMainFrame* frame = m_app.mainFrame();
    AdmProcessLauncher* launcher = frame ? frame->processLauncher() : nullptr;
    if (!launcher)
        return false;
    launcher->showOutput(AdmProcessLauncher::Build);
    launcher->clearOutput(AdmProcessLauncher::Build);
    return launcher->runCommand(AdmProcessLauncher::Build, commandLine);
}
