/*
 * Enables and runs the commands that act on the single file under the tree's caret. The caller
 * asks update for the state of a command and run to carry it out; both look the file up anew and
 * answer false for an id that belongs to neither. Several commands stay enabled whatever the caret
 * is on, so the handlers test their own preconditions and quietly do nothing when these fail.
 * Console text goes through the host's launcher, which may be absent.
 */
#include "projectui/ProjectPageCommands.h"

#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerHost.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"

#include "foundation/PathUtils.h"
#include "project/AdmAptProject.h"
#include "project/AdmFile.h"
#include "project/AdmJspProject.h"
#include "project/AdmOutput.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmProject.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

using namespace ProjectUiIds;

// Works from the current item, not from the selection. The cast turns items of folders, projects
// and other model objects into null, so callers need only one test for "no file here".
AdmFile* ProjectPageCommands::caretFile() const
{
    QTreeWidgetItem* caret = m_pane.tree()->currentItem();
    return caret ? dynamic_cast<AdmFile*>(ProjectManagerTreeCtrl::asItem(caret)->object()) : nullptr;
}

bool ProjectPageCommands::update(CmdUI& ui) const
{
    switch (ui.id) {
    case ID_PM_SHELL_OPEN:
    case ID_PM_RUN_DEFAULT_TARGET:
    case ID_PM_GENERATE_HTML:
        // These stay enabled even without a file; run then does nothing but still answers true,
        // because the id was handled.
        ui.Enable(true);
        return true;
    case ID_PM_VIEW_DYNAMIC_PAGE:
        ui.Enable(dynamicPageOf(caretFile()) != nullptr);
        return true;
    case ID_PM_VIEW_STATIC_PAGE:
        // Depends on the host alone; whether the caret is on a file is tested in run.
        ui.Enable(m_pane.host().canViewInBrowser());
        return true;
    default:
        return false;
    }
}

bool ProjectPageCommands::run(int id)
{
    AdmFile* file = caretFile();
    switch (id) {
    case ID_PM_SHELL_OPEN:
        if (file)
            m_pane.host().shellOpen(file->getPath());
        return true;
    case ID_PM_RUN_DEFAULT_TARGET:
        OnRunDefaultTarget(file);
        return true;
    case ID_PM_VIEW_STATIC_PAGE:
        if (file && m_pane.host().canViewInBrowser())
            m_pane.host().viewFileInBrowser(file->getPath());
        return true;
    case ID_PM_GENERATE_HTML:
        OnGenerateHtml(file);
        return true;
    case ID_PM_VIEW_DYNAMIC_PAGE:
        OnViewDynamicPage(file);
        return true;
    default:
        return false;
    }
}

AdmJspProject* ProjectPageCommands::dynamicPageOf(AdmFile* file)
{
    // All conditions must hold: the file lies in the web part, ends in ".jsp" in any letter case,
    // and belongs to a web project that has a web folder. A non-null result therefore guarantees
    // webFolder(), which OnViewDynamicPage uses without another test.
    if (!file || file->getKind() != AdmFile::InWeb || !file->getFileName().endsWith(QLatin1String(".jsp"), Qt::CaseInsensitive))
        return nullptr;
    auto* project = dynamic_cast<AdmJspProject*>(file->getProject());
    return project && project->webFolder() ? project : nullptr;
}

void ProjectPageCommands::OnViewDynamicPage(AdmFile* file)
{
    AdmJspProject* project = dynamicPageOf(file);
    if (!project)
        return;
    // The page has to be set before execute, which is what runs the project with it. It is stored
    // relative to the web folder: for a page cart.jsp in the folder shop below it, only the part
    // from shop on remains.
    project->setPageToRun(MakeRelativePath(project->webFolder()->getPath(), file->getPath()));
    project->execute(false, project->getDefaultRunProfile(), false);
}

void ProjectPageCommands::OnRunDefaultTarget(AdmFile* file)
{
    AdmProcessLauncher* launcher = m_pane.host().launcher();
    // Only a file named build.xml, in any letter case, is run; without a launcher there is nothing
    // to run it with.
    if (!file || !launcher || file->getFileName().compare(QLatin1String("build.xml"), Qt::CaseInsensitive) != 0)
        return;
    const QString javaHome = qEnvironmentVariable("JAVA_HOME");
    launcher->clearOutput(AdmProcessLauncher::Ant);
    launcher->showOutput(AdmProcessLauncher::Ant);
    launcher->appendOutput(AdmProcessLauncher::Ant, QStringLiteral(">Start executing ant script [%1] ...\r\n").arg(GetFileTitle(file->getFileName())),
                           AdmProcessLauncher::Green);
    launcher->appendOutput(AdmProcessLauncher::Ant, QStringLiteral(">Ant JAVA_HOME: ") + javaHome + QStringLiteral("\r\n"),
                           AdmProcessLauncher::Green);
    // The project's own Ant command line, with the chosen build file and its default target.
    AdmProject* project = file->getProject();
    // A build file outside any project still needs a command line, so a temporary project of type
    // 0 builds it. The pointer owns that project until the function returns; with a real project
    // it stays null and the real one is used.
    const std::unique_ptr<AdmProject> scratch = project ? nullptr : createProjectOfType(0);
    const QString command = (project ? project : scratch.get())->buildAntCommand(file->getPath(), QString()).trimmed();
    // The folder of the build file is handed over along with the command, not the folder of the
    // project.
    launcher->runCommand(AdmProcessLauncher::Ant, command, GetFolderOfPath(file->getPath()));
}

// Needs a file whose project has an output folder. The launcher is optional: without it the page
// is still generated and only the messages are dropped.
void ProjectPageCommands::OnGenerateHtml(AdmFile* file)
{
    AdmProcessLauncher* launcher = m_pane.host().launcher();
    AdmProject* project = file ? file->getProject() : nullptr;
    if (!project || !project->outputFolder())
        return;
    if (launcher) {
        launcher->showOutput(AdmProcessLauncher::Build);
        launcher->clearOutput(AdmProcessLauncher::Build);
    }
    ProjectTreeItem* item = m_pane.itemOf(file);
    QString name = GetFileTitle(item ? item->text(0) : file->getFileName());
    const QString page = project->outputFolder()->getPath() + QLatin1Char('/') + name + QStringLiteral(".html");
    // The question is asked before anything is written, and every answer but Overwrite leaves the
    // existing page alone. The path tested uses the plain name, before the loop below puts the
    // parent labels in front of it.
    if (QFileInfo::exists(page)
        && PromptService::messageBox(QStringLiteral("Confirmation: Overwrite %1? ").arg(page), PromptService::MB_ICONQUESTION,
                                     { { PromptService::IDYES, QStringLiteral("Overwrite") }, { PromptService::IDNO, QStringLiteral("Cancel") } })
            != PromptService::IDYES)
        return;
    ProjectTreeItem* outputItem = m_pane.itemOf(project->outputFolder());
    // Builds the dotted class name from the tree by walking up to the output folder's item, whose
    // own label is left out. For Clock under com/acme the name becomes "acme.Clock" and then
    // "com.acme.Clock". A file without a tree item keeps its plain name.
    for (QTreeWidgetItem* p = item ? item->parent() : nullptr; p && p != outputItem; p = p->parent())
        name = p->text(0) + QLatin1Char('.') + name;
    const QString written = AdmAptProject::createAppletPage(project, name, false).trimmed();
    if (!launcher)
        return;
    // An empty result from createAppletPage is taken as failure.
    if (!written.isEmpty())
        launcher->appendOutput(AdmProcessLauncher::Build, QStringLiteral(">") + written + QStringLiteral(" is generated sucessfully.\r\n"),
                               AdmProcessLauncher::Green);
    else
        launcher->appendOutput(AdmProcessLauncher::Build, QStringLiteral(">") + QString::fromLocal8Bit(std::strerror(errno)),
                               AdmProcessLauncher::Green);
}
