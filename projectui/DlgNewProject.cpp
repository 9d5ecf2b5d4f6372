/*
 * Runs the new project wizard and builds the project from its pages. OnNext passes the template
 * choice and project path on to the later pages, adding or removing the web server page as needed.
 * OnOK checks the input before it closes a workspace or touches the disk, then sets up the
 * project's folders, libraries and options, fills it from the template and gives it to the
 * workspace. The project counts as created only once its file exists.
 */
#include "projectui/DlgNewProject.h"

#include "projectui/DlgProjectClasspath.h"
#include "projectui/DlgProjectCompiler.h"
#include "projectui/DlgProjectGeneral.h"
#include "projectui/DlgProjectSource.h"
#include "projectui/DlgProjectTemplate.h"
#include "projectui/DlgProjectWebServer.h"
#include "projectui/NewProjectHost.h"
#include "projectui/ProjectTemplate.h"

#include "foundation/PathUtils.h"
#include "project/AdmAppProject.h"
#include "project/AdmAptProject.h"
#include "project/AdmClasspath.h"
#include "project/AdmJspProject.h"
#include "project/AdmLibrary.h"
#include "project/AdmRunProfile.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/VemtoQJavaListBox.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QPushButton>

namespace {
// Null when the settings have not been set up or hold no servlet library; asking hasInstance first
// avoids calling getInstance too early.
AdmLibrary* servletLibrary()
{
    return CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance()->getServletLibrary() : nullptr;
}
} // namespace

DlgNewProject::DlgNewProject(NewProjectHost& host, const QString& templatesFolder, const QString& defaultPath,
                             const AdmCompilerList* jdkProfiles, QWidget* parent)
    : DlgWizard1(parent), m_host(host), m_defaultPath(defaultPath)
{
    setHelpTopic(QStringLiteral("CreateProject.html"));
    m_template = new DlgProjectTemplate(this, templatesFolder);
    AddPage(m_template);
    m_general = new DlgProjectGeneral(this, defaultPath);
    m_general->setHelpTopic(QStringLiteral("CreateProjectGen.html"));
    AddPage(m_general);
    m_source = new DlgProjectSource(this);
    m_source->setHelpTopic(QStringLiteral("CreateProjectSource.html"));
    AddPage(m_source);
    m_classpath = new DlgProjectClasspath(this);
    m_classpath->setHelpTopic(QStringLiteral("CreateProjectClass.html"));
    AddPage(m_classpath);
    m_compiler = new DlgProjectCompiler(this, jdkProfiles, host.defaultJdkProfile());
    m_compiler->setHelpTopic(QStringLiteral("CreateProjectJDK.html"));
    AddPage(m_compiler);
    // The template page can ask to go on by itself; the same OnNext runs, so the later pages are
    // prepared.
    connect(m_template, &DlgProjectTemplate::nextRequested, this, [this] { OnNext(); });
    ShowCurrentPage();
    // OK stays off on the first page: OnNext turns it on, and OnBack turns it off again at index
    // 0.
    button(PromptService::IDOK)->setEnabled(false);
    SetClientSize(300, 200);
    setWindowTitle(LoadResourceString(StringIds::NewProjectCaption));
}

namespace {
// An empty Path box stands for the default folder of projects, as the name gives it; the
// output and web folders that followed the empty box follow it there.
void fillEmptyPath(DlgProjectGeneral& general, const QString& defaultPath)
{
    if (!general.getPath().isEmpty())
        return;
    const QString name = general.getName();
    // With default path "/home/u" and name "Shop" this gives "/home/u/projects/Shop"; without a
    // name it gives "/home/u/projects".
    const QString path = defaultPath + QStringLiteral("/projects") + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    general.setPath(path);
    // "/output" is what an empty path plus the suffix leaves, so it counts as not chosen. With the
    // path above it becomes "/home/u/projects/Shop/output"; a folder the user typed is kept.
    if (const QString output = general.getOutputPath(); output.isEmpty() || output == QLatin1String("/output"))
        general.setOutputPath(path + QStringLiteral("/output"));
    if (const QString web = general.getWebPath().trimmed(); web.isEmpty() || web == QLatin1String("/web"))
        general.setWebPath(path + QStringLiteral("/web"));
}
} // namespace

QString DlgNewProject::projectFolder() const
{
    const QString path = m_general->getPath();
    return path.isEmpty() ? m_defaultPath + QLatin1Char('/') + m_general->getName() : path;
}

void DlgNewProject::OnNext()
{
    // Comes first, because the source and classpath pages below take their base from the path.
    fillEmptyPath(*m_general, m_defaultPath);
    const bool web = m_template->selectedName().compare(QLatin1String("Web Application"), Qt::CaseInsensitive) == 0;
    if (web) {
        // Only the change to a web template adds the page and the library, so going back and forth
        // does not add them twice.
        if (!m_webServer) {
            m_webServer = new DlgProjectWebServer(this);
            m_webServer->setHelpTopic(QStringLiteral("CreateProjectWebServer.html"));
            AddPage(m_webServer);
            if (AdmLibrary* library = servletLibrary())
                m_classpath->addContainer(library->getName(), library);
        }
    } else if (m_webServer) {
        // The page leaves the wizard before it is deleted, and the null pointer lets a later web
        // choice make a new one and tells OnOK there are no server settings.
        RemovePage(m_webServer);
        delete m_webServer;
        m_webServer = nullptr;
        if (AdmLibrary* library = servletLibrary()) {
            // Found by its text, compared without case. Deleting a QListWidgetItem also takes it
            // out of its list.
            const QList<QListWidgetItem*> found = m_classpath->list()->findItems(library->getName(), Qt::MatchFixedString);
            if (!found.isEmpty())
                delete found.front();
        }
    }
    m_general->showWebControls(web);
    m_source->setDefaultFolder(m_general->getPath() + QStringLiteral("/src"));
    m_classpath->setBaseFolder(m_general->getPath());
    DlgWizard1::OnNext();
    button(PromptService::IDOK)->setEnabled(true);
}

void DlgNewProject::OnBack()
{
    DlgWizard1::OnBack();
    if (currentIndex() == 0)
        button(PromptService::IDOK)->setEnabled(false);
}

void DlgNewProject::accept()
{
    OnOK();
}

// Repeats the path steps of OnNext, because the user may have changed the path or name since the
// last Next.
void DlgNewProject::OnOK()
{
    fillEmptyPath(*m_general, m_defaultPath);
    m_source->setDefaultFolder(m_general->getPath() + QStringLiteral("/src"));
    m_classpath->setBaseFolder(m_general->getPath());
    const QString name = m_general->getName();
    const QString folder = projectFolder();
    const QString projectFile = folder + QLatin1Char('/') + name + QStringLiteral(".cpj");
    // An existing project file is never overwritten: for "Shop" in "/w/Shop" the test is for
    // "/w/Shop/Shop.cpj". The folder itself may already exist.
    if (name.isEmpty() || QFileInfo::exists(projectFile)) {
        PromptService::messageBox(LoadResourceString(StringIds::ProjectExistsOrInvalid), PromptService::MB_ICONERROR);
        return;
    }
    const QString templateName = m_template->selectedName();
    const int type = ProjectTemplate::projectTypeOf(templateName);
    // A template of another name would give no project at all.
    if (templateName.isEmpty() || type < 0) {
        PromptService::messageBox(LoadResourceString(StringIds::SelectProjectTemplate), PromptService::MB_ICONERROR);
        return;
    }
    // Asked after the input checks, so a wrong name does not cost the user the open workspace. If
    // the host does not close it, nothing has been made yet.
    if (!m_addToWorkspace && !m_host.closeWorkspace())
        return;
    std::unique_ptr<AdmProject> project;
    const ProjectRoles& roles = m_host.projectRoles();
    // A negative type was refused above, so the last branch takes type 2 and anything higher.
    if (type == 0)
        project = std::make_unique<AdmAppProject>(roles);
    else if (type == 1)
        project = std::make_unique<AdmAptProject>(roles);
    else
        project = std::make_unique<AdmJspProject>(roles);
    project->setPath(projectFile);
    project->createDefaultRunProfile();
    project->setOutputRoot(m_general->getOutputPath());
    QDir().mkpath(project->getOutputRoot());
    // Emptied so that the project has just the folders listed on the source page.
    project->sourceFolders().clear();
    for (const QString& entry : m_source->entries()) {
        auto source = std::make_unique<AdmSource>(project.get());
        const QString directory = MakeAbsolutePath(folder, entry);
        source->setDirectory(directory);
        QDir().mkpath(directory);
        project->sourceFolders().push_back(std::move(source));
    }
    project->updateSourcePaths();
    project->containers().clear();
    for (int i = 0; i < m_classpath->list()->count(); ++i) {
        QListWidgetItem* item = m_classpath->list()->item(i);
        // An item that stands for a library adds that library itself; an item with only text
        // becomes a new classpath entry, resolved against the project folder.
        if (AdmLibraryContainer* library = DlgProjectClasspath::containerOf(item)) {
            project->containers().append(library);
            continue;
        }
        auto* entry = new AdmClasspath(project.get());
        entry->setEntryPath(MakeAbsolutePath(folder, item->text()));
        project->containers().append(entry);
    }
    // A web project gets the servlet library even if it is missing from the list; the search by
    // pointer prevents a second entry.
    if (type == 2)
        if (AdmLibrary* library = servletLibrary()) {
            const auto& items = project->containers().items();
            if (std::find(items.begin(), items.end(), library) == items.end())
                project->containers().append(library);
        }
    // Runs after the last change to the containers, so the servlet library is counted too.
    project->updateLibraryPaths();
    if (auto* web = dynamic_cast<AdmJspProject*>(project.get())) {
        web->setWebRoot(m_general->getWebPath());
        if (AdmRunProfile* profile = web->getDefaultRunProfile())
            profile->setMainClassParameter(QStringLiteral("index.jsp"));
        QDir().mkpath(m_general->getWebPath());
        if (m_webServer) {
            web->isExternalServer = m_webServer->isExternalServer();
            if (web->isExternalServer)
                web->externalServerAddress = m_webServer->address();
            else
                web->setServer(m_webServer->selectedServer());
        }
    }
    // Without a selected profile the project keeps the compiler setting it was constructed with.
    if (AdmCompiler* jdk = m_compiler->selectedProfile())
        project->setCompiler(jdk);
    // The template needs a first source folder, as front() of an empty list is undefined. It runs
    // after the folders and output root are set, because the target reads them back from the
    // project.
    if (!m_template->selectedInfoPath().isEmpty() && !project->sourceFolders().empty()) {
        ProjectTemplate::Target target;
        target.projectName = name;
        target.firstSourceFolder = project->sourceFolders().front()->getPath();
        target.outputRoot = project->getOutputRoot();
        target.webFolder = m_general->getWebPath();
        target.projectType = type;
        const QStringList kept = ProjectTemplate::instantiate(m_template->selectedInfoPath(), target);
        if (!kept.isEmpty())
            PromptService::messageBox(ProjectTemplate::KeptFilesText + kept.join(QLatin1Char('\n')), PromptService::MB_ICONINFORMATION);
    }
    // Looked up only now, since closeWorkspace may have ended the earlier one; a workspace is
    // created when none is open.
    AdmWorkspace* workspace = m_host.workspace();
    if (!workspace)
        workspace = m_host.createWorkspace();
    if (!workspace)
        return;
    // Taken before the move, which leaves the unique_ptr empty; the later steps use this pointer.
    AdmProject* added = project.get();
    if (!workspace->addProject(std::move(project), true))
        return;
    // Fewer than two projects means the new one stands alone, so an untitled workspace is not
    // marked as changed by it.
    if (workspace->isUntitled() && workspace->projects().size() < 2)
        workspace->setModified(false);
    // If the file cannot be made, the project is taken out again and the wizard stays open. The
    // pointer must not be used after that.
    if (!added->createFile(projectFile)) {
        workspace->removeProject(added);
        return;
    }
    m_created = added;
    m_host.projectCreated(added);
    added->saveFile(false);
    QDialog::accept();
}
