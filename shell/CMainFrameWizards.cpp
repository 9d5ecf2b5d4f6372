// The project wizards of the main menu: new class, interface and package.
#include "shell/CMainFrame.h"

#include "shell/CTarnGuiApp.h"
#include "shell/FrameNewDocuments.h"
#include "shell/FrameProjectWizards.h"
#include "options/ProfileIds.h"
#include "shell/kit/CommandTarget.h"

#include "foundation/PathUtils.h"
#include "project/AdmProject.h"
#include "project/AdmServer.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "projectui/DlgExport.h"
#include "projectui/DlgNewClass.h"
#include "projectui/DlgNewFile.h"
#include "projectui/DlgNewProject.h"
#include "projectui/DlgProjectDependency.h"
#include "projectui/PanProperties.h"
#include "projectui/NewProjectHost.h"
#include "projectui/ProjectUiCommands.h"
#include "shell/kit/PromptService.h"
#include "resources/ResourceIds.h"

using namespace ShellIds;

namespace {

// The main frame as the new project wizard sees it.
class FrameNewProjectHost : public NewProjectHost
{
public:
    // Holds the frame by reference, so a host must not outlive it. What happens after creation is
    // left to the callback, while the other calls go straight to the frame.
    FrameNewProjectHost(CMainFrame& frame, std::function<void(AdmProject*)> created)
        : m_frame(frame), m_created(std::move(created)) {}
    bool closeWorkspace() override { return m_frame.CloseWorkspace(); }
    AdmWorkspace* workspace() override { return m_frame.workspace(); }
    AdmWorkspace* createWorkspace() override { return m_frame.CreateWorkspace(); }
    const ProjectRoles& projectRoles() override { return m_frame.roles(); }
    AdmCompiler* defaultJdkProfile() override { return m_frame.defaultJdkProfile(); }
    // The project is passed as a plain pointer and may be null; the callback in OnNewProject tests
    // it.
    void projectCreated(AdmProject* project) override { m_created(project); }

private:
    CMainFrame& m_frame;
    std::function<void(AdmProject*)> m_created;
};

} // namespace

void CMainFrame::OnNewProject(bool addToWorkspace)
{
    // Declared before the wizard, which refers to it, so that it is destroyed after the wizard.
    FrameNewProjectHost host(*this, [this](AdmProject* project) {
        readProjectFolders();
        // The order matters: the workspaceChanged handler in createProjectPanes rebuilds the tree
        // and clears the properties selection. Selecting the project before this signal would be
        // undone by it.
        emit workspaceChanged();
        // The properties pane turns from the page it showed to the new project.
        if (m_properties && project) {
            m_properties->setSelectedObject(project);
            m_properties->setDocument(nullptr);
            m_properties->ShowProperties();
        }
        updateCommandUI();
    });
    CGlobalSetting* settings = CGlobalSetting::getInstance();
    // The application's program folder, where its templates are installed.
    const QString programFolder = CTarnGuiApp::instance() ? CTarnGuiApp::instance()->programFolder() : GetProgramFolder();
    // The settings' own profile list is passed by address, not a copy, so it has to stay valid
    // while the wizard is open.
    DlgNewProject wizard(host, programFolder + QStringLiteral("/pTemplates"), settings->getDefaultPath(),
                         &settings->jdkProfiles(), this);
    wizard.setAddToWorkspace(addToWorkspace);
    PromptService::execDialog(&wizard);
}

void CMainFrame::buildProjectUiCommands()
{
    // Add Existing Project: a project file joins the open workspace.
    on(ProjectUiIds::ID_PM_ADD_EXISTING_PROJECT, [this] {
        // The update handler below disables the command without a workspace, but the test is
        // repeated here because the handler uses the pointer.
        if (!m_workspace)
            return;
        const QString folder = CGlobalSetting::getInstance()->getDefaultPath() + QStringLiteral("/projects");
        const QStringList chosen = PromptService::openFileNames(folder, QStringLiteral("Text Files (*.cpj)|*.cpj||"), false);
        // An empty list means that the user cancelled; nothing is changed and no signal is sent.
        // Otherwise only the first file is used.
        if (chosen.isEmpty())
            return;
        // A null result means that the file could not be read as a project. On success the
        // ownership moves into the workspace, so the local pointer must not be used after
        // addProject.
        if (std::unique_ptr<AdmProject> project = openProjectFile(chosen.first(), m_roles)) {
            // The workspace refuses a second project of one name, and says so.
            if (m_workspace->addProject(std::move(project), true))
                readProjectFolders();
        } else {
            PromptService::messageBox(QStringLiteral("Error: The specific project is corrupt."), PromptService::MB_OK | PromptService::MB_ICONERROR);
        }
        // Sent after a failed load or a refused project too, not only after a success; the project
        // folders, by contrast, are read again only when the project was accepted.
        emit workspaceChanged();
        updateCommandUI();
    });
    onUpdate(ProjectUiIds::ID_PM_ADD_EXISTING_PROJECT, [this](CmdUI& ui) { ui.Enable(m_workspace != nullptr); });
    // The target folder is worked out when the command runs, so it follows whichever project is
    // active at that moment. New Interface takes the same path and differs only in the last
    // argument.
    on(ID_NEW_CLASS, [this] { FrameProjectWizards::runClassWizard(*this, projectui::DefaultTargetFolder(activeProject()), DlgNewClass::NewClass); });
    on(ID_NEW_INTERFACE, [this] {
        FrameProjectWizards::runClassWizard(*this, projectui::DefaultTargetFolder(activeProject()), DlgNewClass::NewInterface);
    });
    on(ID_NEW_PACKAGE, [this] { projectui::RunNewPackageWizard(this, activeProject()); });
    on(ID_NEW_PROJECT, [this] { OnNewProject(false); });
    // The profile dialogs.
    const auto profiles = [this](void (FrameProfileDialogs::*run)(QWidget*)) {
        return [this, run] {
            // Tested on each run, not at registration: the wizards object is created in
            // createProjectPanes, so the commands can be registered before it exists.
            if (m_projectWizards)
                (m_projectWizards->profileDialogs().*run)(this);
        };
    };
    on(ProfileIds::CmdJdkProfiles, profiles(&FrameProfileDialogs::runJdkProfiles));
    on(ProfileIds::CmdLibraryManager, profiles(&FrameProfileDialogs::runLibraryManager));
    on(ProfileIds::CmdServerMonitor, profiles(&FrameProfileDialogs::runServerMonitor));
    on(ProfileIds::CmdExtToolProfiles, profiles(&FrameProfileDialogs::runExtToolProfiles));
    on(ProfileIds::CmdSnippetEditor, profiles(&FrameProfileDialogs::runSnippetEditor));
    on(ProfileIds::CmdRunProfiles, profiles(&FrameProfileDialogs::runRunProfiles));
    on(ProfileIds::CmdRemoteProfiles, profiles(&FrameProfileDialogs::runRemoteProfiles));
    // Run and remote profiles need an active project. The other profile dialogs get no update
    // handler here.
    const auto hasActiveProject = [this](CmdUI& ui) { ui.Enable(activeProject() != nullptr); };
    onUpdate(ProfileIds::CmdRunProfiles, hasActiveProject);
    onUpdate(ProfileIds::CmdRemoteProfiles, hasActiveProject);
    const auto newFile = [this] {
        CTarnGuiApp* app = CTarnGuiApp::instance();
        // Lives on the stack next to the wizard that uses it and is declared first, so it is
        // destroyed last.
        FrameNewDocuments documents(*app);
        DlgNewFile wizard(app->programFolder() + QStringLiteral("/fTemplates"), documents, this);
        PromptService::execDialog(&wizard);
    };
    // Two command ids share one handler, so both open the same wizard.
    on(ID_NEW_FILE, newFile);
    on(ID_NEW_FILE_MENU, newFile);
    // These commands skip the wizard and open a document of a fixed kind: ID_NEW_JAVA, for
    // instance, calls openTyped with Kind::Java and ".java". Another type needs only another row.
    const QList<std::tuple<int, NewDocumentHost::Kind, QString>> typed = {
        { ID_NEW_JAVA, NewDocumentHost::Kind::Java, QStringLiteral(".java") },
        { ID_NEW_TEXT, NewDocumentHost::Kind::PlainText, QStringLiteral(".txt") },
        { ID_NEW_HTML, NewDocumentHost::Kind::Html, QStringLiteral(".html") },
    };
    // The kind and extension are captured by value, because the table is gone when the command
    // runs. The FrameNewDocuments object is a temporary that lasts only for the call.
    for (const auto& [id, kind, extension] : typed)
        on(id, [kind, extension] { FrameNewDocuments(*CTarnGuiApp::instance()).openTyped(kind, extension); });
    on(ID_PROJECT_DEPENDENCY, [this] {
        // The project is asked for again when the command runs, as the active one may have changed
        // since the menu was last updated.
        if (AdmProject* project = activeProject()) {
            DlgProjectDependency dialog(project, this);
            PromptService::execDialog(&dialog);
        }
    });
    onUpdate(ID_PROJECT_DEPENDENCY, [this](CmdUI& ui) { ui.Enable(activeProject() != nullptr); });
    // A class or an interface needs a folder to go into, which is a stricter condition than an
    // active project. A new package asks only for the project.
    const auto needsSources = [this](CmdUI& ui) { ui.Enable(projectui::DefaultTargetFolder(activeProject()) != nullptr); };
    onUpdate(ID_NEW_CLASS, needsSources);
    onUpdate(ID_NEW_INTERFACE, needsSources);
    onUpdate(ID_NEW_PACKAGE, [this](CmdUI& ui) { ui.Enable(activeProject() != nullptr); });
    on(ID_EXPORT, [this] {
        // Collected anew for each export, so the wizard starts from the current workspace,
        // profiles and folders.
        ExportSources sources;
        sources.workspace = workspace();
        sources.program.programFolder = GetProgramFolder();
        sources.program.appDataFolder = GetAppDataFolder(true);
        sources.program.jdk = defaultJdkProfile();
        // Without a settings object the server keeps the default that ExportSources gives it, and
        // the wizard opens all the same.
        if (CGlobalSetting::hasInstance())
            sources.program.server = CGlobalSetting::getInstance()->serverProfiles().defaultProfile();
        sources.documentsFolder = GetDocumentsFolder();
        // The sources are moved into the wizard, so nothing may read them after this point.
        DlgExport wizard(std::move(sources), this);
        PromptService::execDialog(&wizard);
    });
}
