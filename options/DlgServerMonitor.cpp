/*
 * Shows the settings' server profiles as rows and runs the commands on them. The base dialog
 * supplies rows, selection and the marked row; runCommand sends each command to its handler, which
 * works on the shared list in CGlobalSetting, not on a copy. Add and Duplicate both end in
 * addEdited, which lets the user edit a profile before the list takes it. After a change of the
 * list the handlers save and rebuild the rows, while a new default just sets m_modified, which the
 * closing or the destructor turns into a write.
 */
#include "options/DlgServerMonitor.h"

#include "options/DlgServerProfile.h"
#include "options/ProfileIds.h"
#include "options/ProfilePageHandlers.h"

#include "project/AdmClasspath.h"
#include "project/AdmJspProject.h"
#include "project/AdmLibrary.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmServer.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoListCtrl.h"

#include <QPushButton>

#include <tinyxml.h>

namespace {

QString statusOf(const AdmServer& server)
{
    // Both must hold: a started server whose port is not in use yet still shows Off.
    return server.isStarted() && server.isPortInUse() ? QStringLiteral("On") : QStringLiteral("Off");
}

// The active project when it is a web project on that server.
AdmJspProject* activeWebProjectOn(AdmWorkspace* ws, const AdmServer* server)
{
    auto* web = ws ? dynamic_cast<AdmJspProject*>(ws->getActiveProject()) : nullptr;
    // A project flagged isExternalServer does not match, even if getServer() returns this server.
    return web && !web->isExternalServer && web->getServer() == server ? web : nullptr;
}

// The containers of a copy: its own entries, the settings' libraries shared, any other library copied.
void copyContainers(const AdmServer& from, AdmServer& to)
{
    CGlobalSetting* settings = CGlobalSetting::getInstance();
    for (AdmLibraryContainer* c : from.libraryContainers().items()) {
        if (auto* entry = dynamic_cast<AdmClasspath*>(c)) {
            // The entry is made anew for the target server, so that the two profiles do not share
            // one entry object.
            auto* copy = new AdmClasspath(&to);
            copy->setEntryPath(entry->getPath());
            to.libraryContainers().append(copy);
        } else if (auto* lib = dynamic_cast<AdmLibrary*>(c)) {
            // The same pointer goes into both servers' lists, so a later change to the settings'
            // library is seen by both.
            if (settings->holdsLibrary(lib)) {
                to.libraryContainers().append(lib);
                continue;
            }
            // A library outside the settings is copied by writing it to XML and reading that back;
            // if the reading gives null, the copy goes without that library.
            const TiXmlElement element = lib->toXml();
            if (AdmLibrary* copy = readLibrary(&element))
                to.libraryContainers().append(copy);
        }
    }
}

const QString ServerInUse = QStringLiteral("Error: Server in use");

} // namespace

// The context is held by reference and has to outlive the dialog.
DlgServerMonitor::DlgServerMonitor(const ProfileDialogContext& context, QWidget* parent)
    : ProfileListDialog(ProfileIds::JdkProfilesDialog, ProfileIds::JdkList, parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Server Monitor"));
    setHelpTopic(QStringLiteral("ServerProfile.html"));
    placeListAndButtons(false);
    // Set As Default comes from the context menu; its button stays hidden.
    addButton(ProfileIds::ListSetDefault, QStringLiteral("&Set Default"), 166, 158, 50, 14, AnchorLeft | AnchorBottom, SetDefault)->hide();
    setColumns({LoadResourceString(ProfileIds::Strings::ColumnName), QStringLiteral("Status"),
                LoadResourceString(ProfileIds::Strings::ColumnHomePath)},
               {100, 50});
    RefreshList();
}

DlgServerMonitor::~DlgServerMonitor()
{
    // A change still flagged when the dialog goes, such as a new default, is written here.
    if (m_modified)
        SaveServers();
}

AdmServerList& DlgServerMonitor::servers() const
{
    return CGlobalSetting::getInstance()->serverProfiles();
}

AdmServer* DlgServerMonitor::serverAt(int row) const
{
    return entryAt(row, servers().profiles());
}

AdmServer* DlgServerMonitor::firstSelected() const
{
    return firstSelectedEntry(servers().profiles());
}

const void* DlgServerMonitor::defaultData() const
{
    return servers().defaultProfile();
}

QList<QPair<ProfileListDialog::Command, QString>> DlgServerMonitor::contextMenuItems() const
{
    return {{Duplicate, LoadResourceString(ProfileIds::Strings::Duplicate)}, {Delete, LoadResourceString(StringIds::Delete)},
            {SetDefault, LoadResourceString(ProfileIds::Strings::SetAsDefault)}, {Close, QString()},
            {TurnOff, QStringLiteral("Turn Off")}};
}

bool DlgServerMonitor::commandEnabled(Command command) const
{
    if (command == TurnOff) {
        // The started flag alone counts, not the port, so Turn Off is also offered for a started
        // server that shows Off.
        AdmServer* server = serverAt(markRow());
        return server && server->isStarted();
    }
    return true;
}

bool DlgServerMonitor::runCommand(Command command)
{
    // With no default label, a compiler can warn when Command gains a value that is not handled
    // here.
    switch (command) {
    case Add: OnAdd(); return true;
    case Edit: OnEdit(); return true;
    case Delete: OnDelete(); return true;
    case Duplicate: OnDuplicate(); return true;
    case SetDefault: OnSetDefault(); return true;
    case TurnOff: OnTurnOff(); return true;
    case Close: OnClose(); return true;
    case AutoDetect:
    case ViewJavadoc: return false;
    }
    return false;
}

void DlgServerMonitor::RefreshList()
{
    // The old rows go first, so the early return below leaves an empty list on screen.
    clearRows();
    if (servers().isEmpty()) {
        // An empty list is still written, as an empty section.
        m_modified = true;
        return;
    }
    // The texts follow the column order set in the constructor: name, status, home. OnTurnOff
    // relies on status being column 1.
    appendEntryRows(servers(), [](const AdmServer& s) { return QStringList{s.getName(), statusOf(s), s.getHomePath()}; });
}

void DlgServerMonitor::addEdited(std::unique_ptr<AdmServer> profile)
{
    // The dialog owns the profile while it is open, so a cancelled one is freed with it.
    DlgServerProfile dialog(std::move(profile), m_context, this);
    if (PromptService::execDialog(&dialog) != QDialog::Accepted)
        return;
    // Ownership passes from the dialog to the list; the plain pointer stays usable for the default
    // below.
    AdmServer* added = servers().append(dialog.takeCreated());
    if (!servers().defaultProfile())
        servers().setDefaultProfile(added);
    SaveServers();
    RefreshList();
}

void DlgServerMonitor::OnAdd()
{
    // No home is proposed: the program's folder holds no server, and the user's own instance
    // is the pre-installed profile's already.
    auto server = std::make_unique<AdmServerTC>();
    server->setHomePath(QString());
    addEdited(std::move(server));
}

void DlgServerMonitor::OnEdit()
{
    AdmServer* server = firstSelected();
    if (!server)
        return;
    // Checked before the editor opens, because OK there would change the home and port of a server
    // the active project is running on.
    if (runsForActiveProject(server)) {
        PromptService::messageBox(ServerInUse, PromptService::MB_ICONERROR);
        return;
    }
    // The editor changes the listed profile in place, so nothing has to be put back into the list
    // afterwards.
    DlgServerProfile dialog(server, m_context, this);
    if (PromptService::execDialog(&dialog) != QDialog::Accepted)
        return;
    SaveServers();
    RefreshList();
}

void DlgServerMonitor::OnDuplicate()
{
    AdmServer* source = firstSelected();
    if (!source)
        return;
    std::unique_ptr<AdmServer> copy = source->clone();
    // The callback tells CopyName which names are taken. Case is ignored: with "tomcat" in the
    // list, "Tomcat" counts as taken too.
    copy->setName(profilepages::CopyName(source->getName(), [this](const QString& name) {
        for (const auto& s : servers().profiles())
            if (s->getName().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }));
    // Filled before the editor opens, since its Classpath page builds its rows from the copy's
    // containers.
    copyContainers(*source, *copy);
    addEdited(std::move(copy));
}

void DlgServerMonitor::OnDelete()
{
    auto refuse = [this](AdmServer* server) {
        // This test comes first, so a default server that is also running gets this message and
        // not the one about being in use.
        if (server == servers().defaultProfile() || server->isCore) {
            PromptService::messageBox(QStringLiteral("Error: Pre-installed server profile cannot be deleted."), PromptService::MB_ICONERROR);
            return Refusal::Stop;
        }
        // A running server keeps its profile until it is turned off: without it nothing could
        // stop the server any more.
        if (server->isStarted()) {
            PromptService::messageBox(ServerInUse, PromptService::MB_ICONERROR);
            return Refusal::Stop;
        }
        return Refusal::None;
    };
    auto forget = [this](AdmServer* server) {
        // Projects keep plain pointers to their server. They are cleared here so that none is left
        // pointing to a removed profile.
        m_context.forEachProject([server](AdmProject& project) {
            if (auto* web = dynamic_cast<AdmJspProject*>(&project); web && web->getServer() == server)
                web->setServer(nullptr);
        });
    };
    if (!removeSelected(servers(), refuse, forget))
        return;
    // Also after a deletion that stopped part-way: the list is written and no row shows a
    // deleted server.
    SaveServers();
    RefreshList();
    m_context.listsChanged();
}

// Two things are needed: the active web project uses this server, and the launcher has a Run or
// Server process going. Without a workspace, a web project or a launcher the answer is false.
bool DlgServerMonitor::runsForActiveProject(const AdmServer* server) const
{
    if (!activeWebProjectOn(m_context.workspace(), server))
        return false;
    AdmProcessLauncher* launcher = m_context.launcher();
    return launcher && (launcher->isRunning(AdmProcessLauncher::Run) || launcher->isRunning(AdmProcessLauncher::Server));
}

void DlgServerMonitor::OnSetDefault()
{
    makeMarkedDefault(servers(), m_modified);
}

void DlgServerMonitor::OnTurnOff()
{
    const int row = markRow();
    AdmServer* server = serverAt(row);
    if (!server || !server->isStarted())
        return;
    // A debug session on this server is ended before the server itself stops. The project is
    // marked as not running just when terminateDebuggee reports success.
    if (AdmJspProject* web = activeWebProjectOn(m_context.workspace(), server))
        if ((web->debugState == 1 || web->debugState == 2) && m_context.terminateDebuggee(web))
            web->setRunning(false);
    server->stopServer(m_context.launcher());
    // One cell is updated instead of rebuilding the rows, which leaves the other rows and the
    // selection as they are.
    if (QTreeWidgetItem* item = list()->topLevelItem(row))
        item->setText(1, statusOf(*server));
}

void DlgServerMonitor::OnClose()
{
    closeSaving(m_modified, [this] { return SaveServers(); }, m_context.listsChanged);
}

bool DlgServerMonitor::SaveServers()
{
    // The section is written as a whole from the settings, whichever profile has changed.
    return profilepages::SaveSettingsSection(CGlobalSetting::getInstance()->serversToXml());
}
