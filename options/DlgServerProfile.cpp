/*
 * Edits one server profile on two pages and writes the result back when OK passes its checks. Both
 * constructors end in init, which fills the pages from the profile; from then on the user's input
 * lives in the widgets. accept tests port, name and home first and leaves the profile alone if one
 * is refused, then applyContainers turns the class-path rows into the profile's containers. For a
 * profile not yet listed, the caller fetches it with takeCreated after OK.
 */
#include "options/DlgServerProfile.h"

#include "options/DlgServerClass.h"
#include "options/DlgServerGeneral.h"
#include "options/ProfileIds.h"

#include "foundation/PathUtils.h"
#include "project/AdmClasspath.h"
#include "project/AdmCompiler.h"
#include "project/AdmLibrary.h"
#include "project/AdmProject.h"
#include "project/AdmServer.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/CLBEditorWnd.h"
#include "foundation/PortNumber.h"
#include "shell/kit/IntegerEntry.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoQJavaListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

namespace {

AdmServerList& servers()
{
    return CGlobalSetting::getInstance()->serverProfiles();
}

bool inList(const AdmServer* server)
{
    const auto& all = servers().profiles();
    // Compares addresses, not names, so a copy with the same name as a listed profile still counts
    // as new.
    return std::any_of(all.begin(), all.end(), [server](const auto& p) { return p.get() == server; });
}

QString withSlash(const QString& folder)
{
    // Gives the base folder one closing slash: "/opt/tomcat" becomes "/opt/tomcat/", while "/"
    // stays as it is.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

DlgServerProfile::DlgServerProfile(AdmServer* listed, const ProfileDialogContext& context, QWidget* parent)
    : DlgWizard3(parent), m_profile(listed), m_context(context)
{
    init();
}

// m_profile is declared before m_created and so is set first, while created still holds the
// profile. With the members the other way round, created.get() would return null.
DlgServerProfile::DlgServerProfile(std::unique_ptr<AdmServer> created, const ProfileDialogContext& context, QWidget* parent)
    : DlgWizard3(parent), m_profile(created.get()), m_created(std::move(created)), m_context(context)
{
    init();
}

// Defined here, where AdmServer is a complete type, as the unique_ptr needs that to delete it.
DlgServerProfile::~DlgServerProfile() = default;

void DlgServerProfile::init()
{
    setWindowTitle(inList(m_profile) ? QStringLiteral("Edit Server Profile") : QStringLiteral("Add Server Profile"));
    setHelpTopic(QStringLiteral("ServerProfile.html"));
    m_general = new DlgServerGeneral(this);
    m_class = new DlgServerClass(this);
    AddPage(m_general);
    AddPage(m_class);
    addField(QStringLiteral("name"), m_general->nameEdit());
    addField(QStringLiteral("home"), m_general->homeEdit());
    addField(QStringLiteral("port"), m_general->portEdit());
    addField(QStringLiteral("cp"), m_class->list());
    m_general->nameEdit()->setText(m_profile->getName());
    m_general->homeEdit()->setText(m_profile->getHomePath());
    m_general->portEdit()->setText(QString::number(m_profile->getPort()));
    m_general->setLocked(m_profile->isCore);
    // Each row carries its container from the start, so an entry whose text is edited later still
    // maps to the same container.
    for (AdmLibraryContainer* c : m_profile->libraryContainers().items())
        m_class->addLine(lineText(c, m_profile->getHomePath()), c);
    ShowTab(0);
}

std::unique_ptr<AdmServer> DlgServerProfile::takeCreated()
{
    // Null for a listed profile. Afterwards m_profile still points to the profile, but the dialog
    // no longer owns it.
    return std::move(m_created);
}

QString DlgServerProfile::lineText(const AdmLibraryContainer* container, const QString& home) const
{
    // With home /opt/tomcat, the entry /opt/tomcat/lib/a.jar shows as lib/a.jar; with an empty
    // home the full path is shown. Other containers show their name.
    if (auto* entry = dynamic_cast<const AdmClasspath*>(container))
        return home.isEmpty() ? entry->getPath() : MakeRelativePath(withSlash(home), entry->getPath());
    return container->getName();
}

void DlgServerProfile::accept()
{
    // The pre-installed server keeps its name, home and port; only its class path changes.
    const bool locked = m_profile->isCore;
    // Starts from the stored port, which a locked profile keeps because the reading is skipped for
    // it.
    int port = m_profile->getPort();
    if (!locked && !IntegerEntry::read(m_general->portEdit()->text(), PortNumber::Lowest, PortNumber::Highest, port))
        return;
    const QString name = locked ? m_profile->getName() : m_general->nameEdit()->text();
    const QString home = locked ? m_profile->getHomePath() : m_general->homeEdit()->text();
    // Returns nothing, so "return refuse(...)" shows the message and leaves accept with the dialog
    // still open.
    auto refuse = [](const QString& text) {
        PromptService::messageBox(text, PromptService::MB_ICONERROR);
    };
    if (name.trimmed().isEmpty())
        return refuse(LoadResourceString(ProfileIds::Strings::NameNull));
    for (const auto& other : servers().profiles()) {
        if (other.get() == m_profile)
            continue;
        // Outer spaces are ignored but case counts: " Tomcat" clashes with "Tomcat", "tomcat" does
        // not.
        if (other->getName().trimmed() == name.trimmed())
            return refuse(LoadResourceString(ProfileIds::Strings::NameExists));
    }
    // The server runs from its home's configuration and its start script (the home's own,
    // or the system's server's for an instance of it). The pre-installed server's instance
    // is made by its first run.
    AdmServerTC probe;
    // A throwaway server answers which start script belongs to the typed home, without touching
    // the profile before the checks are over.
    probe.setHomePath(home);
    if (!locked
        && (home.isEmpty() || !QFileInfo(home + QStringLiteral("/conf/server.xml")).isFile()
            || !QFileInfo(probe.getCatalinaCommand()).isFile()))
        return refuse(QStringLiteral("Error: Server Home not valid\nA server home holds conf/server.xml and bin/catalina.sh "
                                     "(or is an instance of the server at %1).")
                          .arg(AdmServerTC::systemServerHome()));
    // Paths on Linux differ by case: two homes differing only in case are two servers.
    for (const auto& other : servers().profiles())
        if (other.get() != m_profile && other->getType() == m_profile->getType() && pathsEqual(other->getHomePath(), home))
            return refuse(QStringLiteral("Tomcat server with the same homepath is already added."));

    // Must run before setHomePath: it takes the old home from the profile to recognise rows by the
    // text they were first shown with.
    applyContainers();
    m_profile->setName(name);
    m_profile->setHomePath(home);
    m_profile->setPort(port);
    AdmServerList& list = servers();
    // Gives a list of one server its missing default. A new profile is not in the list yet and is
    // left to the caller.
    if (!list.defaultProfile() && list.size() == 1 && inList(m_profile))
        list.setDefaultProfile(m_profile);
    // The code model takes the JDK in use and the server's libraries up again.
    if (AdmCompiler* current = CGlobalSetting::getInstance()->jdkProfiles().currentProfile()) {
        AdmWorkspace* ws = m_context.workspace();
        AdmProject* active = ws ? ws->getActiveProject() : nullptr;
        // The second argument is true just for an active project of type 2; with no workspace or
        // no active project it is false.
        m_context.codeModel->switchCodeModelJdk(current, active && active->getProjectType() == 2);
    }
    DlgWizard3::accept();
}

void DlgServerProfile::applyContainers()
{
    const QString oldHome = m_profile->getHomePath();
    const QString newHome = m_profile->isCore ? oldHome : m_general->homeEdit()->text();
    AdmLibraryContainerList& containers = m_profile->libraryContainers();
    // A copy of the pointers, taken before the list is emptied below.
    const std::vector<AdmLibraryContainer*> before = containers.items();
    QListWidget* lines = m_class->list();
    std::vector<AdmLibraryContainer*> order;
    auto taken = [&order](AdmLibraryContainer* c) { return std::find(order.begin(), order.end(), c) != order.end(); };
    // Keeps a retyped row from claiming a container that another row still carries, even one
    // further down.
    auto heldByALine = [lines](AdmLibraryContainer* c) {
        for (int i = 0; i < lines->count(); ++i)
            if (DlgServerClass::containerOf(lines->item(i)) == c)
                return true;
        return false;
    };
    for (int i = 0; i < lines->count(); ++i) {
        QListWidgetItem* line = lines->item(i);
        const QString text = line->text().trimmed();
        AdmLibraryContainer* c = DlgServerClass::containerOf(line);
        // A blank row without a container is passed over; a blank row that has one keeps it.
        if (!c && text.isEmpty())
            continue;
        // A line typed again as the profile showed it stands for the same container.
        for (size_t k = 0; !c && k < before.size(); ++k)
            if (!taken(before[k]) && !heldByALine(before[k]) && lineText(before[k], oldHome) == text)
                c = before[k];
        if (!c) {
            auto* entry = new AdmClasspath(m_profile);
            // A relative text is resolved against the new home: lib/a.jar with home /srv/t gives
            // /srv/t/lib/a.jar.
            entry->setEntryPath(MakeAbsolutePath(newHome, text));
            c = entry;
        }
        // Binds the row at once, so heldByALine counts it for the rows that follow.
        DlgServerClass::setContainerOf(line, c);
        // Two rows with the same container give one entry, at the place of the first.
        if (!taken(c))
            order.push_back(c);
    }
    // The containers no line stands for go (a library of the settings stays there); the
    // others take the order of the lines.
    AdmLibraryContainerList dropped;
    // release() empties the profile's list and hands out the pointers. Those in order are appended
    // again below; the rest go to dropped, which ends with this method.
    for (AdmLibraryContainer* c : containers.release())
        if (!taken(c))
            dropped.append(c);
    for (AdmLibraryContainer* c : order)
        containers.append(c);
}
