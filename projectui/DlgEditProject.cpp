/*
 * Lets the user edit an existing project through a set of pages. The constructor copies the
 * project's settings into the pages. Apply and OK both run apply(), which checks that the project
 * still exists and may be written; writeBack() then reads the pages, changes the project, saves it
 * and tells the host. Later steps rely on earlier ones: the folder is checked before it serves as
 * the base for the project file, the default output folder and the source folders.
 */
#include "projectui/DlgEditProject.h"

#include "projectui/DlgProjectClasspath.h"
#include "projectui/DlgProjectCompiler.h"
#include "projectui/DlgProjectGeneral.h"
#include "projectui/DlgProjectJavaDoc.h"
#include "projectui/DlgProjectSource.h"
#include "projectui/DlgProjectWebServer.h"
#include "projectui/ProjectPropertiesHost.h"
#include "projectui/ProjectSettingsWriter.h"

#include "foundation/PathUtils.h"
#include "project/AdmClasspath.h"
#include "project/AdmJspProject.h"
#include "project/AdmLibrary.h"
#include "project/AdmProject.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/GoneObjectNotice.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoQJavaListBox.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A project folder the write-back can use: absolute, with a name that a file may have.
bool isUsableFolder(const QString& path)
{
    // A QString can hold a null character, but a file name cannot, so it is refused here.
    return QDir::isAbsolutePath(path) && !path.contains(QChar(0));
}

bool isUsableName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'))
           && !name.contains(QChar(0));
}

} // namespace

DlgEditProject::DlgEditProject(AdmProject* project, int initialPage, const AdmCompilerList* jdkProfiles,
                               ProjectPropertiesHost& host, QWidget* parent, ProfileDialogsRole* profiles)
    : DlgWizard2(parent), m_project(project), m_host(host)
{
    setHelpTopic(QStringLiteral("ProjectProp.html"));
    // The page dialog's own size: its buttons stand below 178 dialog units.
    const bool web = project->getProjectType() == 2;
    // Must end with a separator, since src is appended to it directly below.
    const QString folder = GetFolderOfPath(project->getPath());
    m_general = new DlgProjectGeneral(this, QString(), project);
    m_general->setName(project->getName());
    m_general->setPath(folder);
    m_general->setOutputPath(project->getOutputRoot());
    if (web)
        m_general->setWebPath(project->getWebRoot());
    m_general->showWebControls(web);
    m_generalItem = AddPage(nullptr, m_general);

    m_source = new DlgProjectSource(this);
    m_source->setDefaultFolder(folder + QStringLiteral("src"));
    for (const auto& source : project->sourceFolders())
        m_source->list()->addItem(MakeRelativePath(folder, source->getPath()));
    m_source->removeDefaultEntry();
    QTreeWidgetItem* sourceItem = AddPage(nullptr, m_source);

    m_classpath = new DlgProjectClasspath(this, profiles);
    m_classpath->setBaseFolder(folder);
    // Each row carries its container, so the write-back reuses the object and does not rebuild it
    // from the row's text. Classpath entries show a path relative to the project folder; other
    // containers show their name.
    for (AdmLibraryContainer* container : project->containers().items()) {
        if (auto* entry = dynamic_cast<AdmClasspath*>(container))
            m_classpath->addContainer(MakeRelativePath(folder, entry->getPath()), entry);
        else
            m_classpath->addContainer(container->getName(), container);
    }
    AddPage(nullptr, m_classpath);

    m_compiler = new DlgProjectCompiler(this, jdkProfiles, project->getCompiler(), profiles);
    QTreeWidgetItem* compilerItem = AddPage(nullptr, m_compiler);

    QTreeWidgetItem* webItem = nullptr;
    if (auto* jsp = dynamic_cast<AdmJspProject*>(project)) {
        m_webServer = new DlgProjectWebServer(this, profiles);
        m_webServer->setExternalServer(jsp->isExternalServer);
        if (jsp->isExternalServer)
            m_webServer->setAddress(jsp->externalServerAddress);
        else
            m_webServer->selectServer(jsp->getServer());
        webItem = AddPage(nullptr, m_webServer);
    }
    m_javadoc = new DlgProjectJavaDoc(this, project);
    AddPage(nullptr, m_javadoc);
    setWindowTitle(LoadResourceString(StringIds::ProjectPropertiesCaption));

    // A page id not handled below opens General. The Web Server id on a project that is no
    // AdmJspProject leaves first null, and the tree then keeps its current item.
    QTreeWidgetItem* first = m_generalItem;
    if (initialPage == DialogIds::ProjectSourcePage)
        first = sourceItem;
    else if (initialPage == DialogIds::ProjectCompilerPage)
        first = compilerItem;
    else if (initialPage == DialogIds::ProjectWebServerPage)
        first = webItem;
    if (first)
        tree()->setCurrentItem(first);
}

// The result is dropped because the dialog stays open either way.
void DlgEditProject::OnApply()
{
    apply();
}

void DlgEditProject::accept()
{
    // A false result keeps the dialog open for a correction. A project that is gone or read-only
    // gives true, so OK then closes without writing.
    if (!apply())
        return;
    clearLists();
    QDialog::accept();
}

void DlgEditProject::reject()
{
    clearLists();
    QDialog::reject();
}

void DlgEditProject::clearLists()
{
    m_source->list()->clear();
    m_classpath->list()->clear();
}

bool DlgEditProject::apply()
{
    AdmProject* project = m_project.get();
    if (!project) {
        GoneObjectNotice::tell(QStringLiteral("project"));
        return true;
    }
    if (project->readOnly) {
        PromptService::messageBox(LoadResourceString(StringIds::ProjectReadOnlyNotSaved), PromptService::MB_ICONINFORMATION);
        return true;
    }
    WaitCursor wait;
    return writeBack(*project);
}

// The folder and name are checked before the project is changed, because later steps are not
// rolled back when one of them stops.
bool DlgEditProject::writeBack(AdmProject& project)
{
    const QString name = m_general->getName();
    QString path = m_general->getPath().trimmed();
    // Taken before the slash is added: an empty box would turn into "/", which passes the absolute
    // path test.
    const bool typed = !path.isEmpty();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    QString output = m_general->getOutputPath().trimmed();
    const QString web = m_general->getWebPath().trimmed();
    // An empty or relative folder (an empty box would make "/" the project folder), or a name that is no file name, would put the project file
    // somewhere unintended.
    if (!typed || !isUsableFolder(path) || !isUsableName(name)) {
        PromptService::messageBox(LoadResourceString(StringIds::InvalidProjectPath), PromptService::MB_ICONERROR);
        tree()->setCurrentItem(m_generalItem);
        if (auto* box = m_general->findChild<QLineEdit*>(QString::number(ControlIds::ProjectPath)))
            box->setFocus();
        return false;
    }
    // Folder /work/shop and name Store give /work/shop/Store.cpj.
    project.setPath(path + name + QStringLiteral(".cpj"));
    if (output.isEmpty()) {
        output = path + QStringLiteral("output");
        m_general->setOutputPath(output);
    }
    ProjectSettingsWriter writer(project, m_host);
    if (project.getProjectType() == 2 && !pathsEqual(project.getWebRoot(), web))
        writer.setWebRoot(web);
    // The output folder is made and stored for project types 0 and 1; for other types the box's
    // value is not written here.
    if (project.getProjectType() == 0 || project.getProjectType() == 1) {
        if (!QFileInfo::exists(output))
            QDir().mkpath(output);
        project.setOutputRoot(output);
    }
    // Source rows are first listed relative to the project folder, so the new folder goes along as
    // their base.
    writer.setSourceFolders(m_source->entries(), path);

    std::vector<AdmLibraryContainer*> listed;
    QListWidget* list = m_classpath->list();
    for (int i = 0; i < list->count(); ++i) {
        AdmLibraryContainer* container = DlgProjectClasspath::containerOf(list->item(i));
        // A row without a container has no project object yet. The new entry is stored on the row,
        // so a second Apply finds it and does not create another.
        if (!container) {
            auto* entry = new AdmClasspath(&project);
            entry->setEntryPath(list->item(i)->text());
            DlgProjectClasspath::setContainerOf(list->item(i), entry);
            container = entry;
        }
        // A container listed twice counts once, at its first position: A, B, A becomes A, B.
        if (std::find(listed.begin(), listed.end(), container) == listed.end())
            listed.push_back(container);
    }
    writer.setClassPath(listed);

    AdmCompiler* jdk = m_compiler->selectedProfile();
    if (auto* jsp = dynamic_cast<AdmJspProject*>(&project)) {
        jsp->isExternalServer = m_webServer->isExternalServer();
        if (jsp->isExternalServer) {
            jsp->externalServerAddress = m_webServer->address();
        } else if (m_webServer->hasServerProfiles() && !jdk) {
            // A server that is not external needs a JDK when server profiles exist. Earlier steps
            // have already changed the project, so the host is told before the write-back stops.
            PromptService::messageBox(LoadResourceString(StringIds::SetServerProfile), PromptService::MB_OK);
            m_host.projectChanged(project);
            return false;
        } else if (m_webServer->hasServerProfiles()) {
            jsp->setServer(m_webServer->selectedServer());
        }
    }
    // Setting the active project's JDK switches the code model to it.
    if (jdk)
        project.setCompiler(jdk);
    m_javadoc->writeTo(project);
    project.saveFile(false);
    // The tree's items of removed nodes are gone: it shows the project anew even when the
    // save failed.
    m_host.projectChanged(project);
    return true;
}
