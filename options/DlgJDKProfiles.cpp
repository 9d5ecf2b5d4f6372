/*
 * Runs the list of JDK profiles held by CGlobalSetting, which owns the entries; the rows only
 * point at them. Button and menu commands arrive in runCommand and go on to one handler each.
 * Adding, editing and deleting call SaveProfiles at once and then rebuild the rows, while
 * duplicating and auto-detecting only set m_listChanged, which OnClose passes on with the save
 * routine. SaveProfiles writes the complete list each time, so a save after Add also carries
 * duplicates made earlier. Deleting and closing also involve the context's listsChanged callback.
 */
#include "options/DlgJDKProfiles.h"

#include "options/DlgJDKProfile.h"
#include "options/ProfileIds.h"
#include "options/ProfilePageHandlers.h"

#include "foundation/JdkDetection.h"
#include "foundation/PathUtils.h"
#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CSeparator.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoListCtrl.h"

#include <QFileInfo>
#include <QPushButton>

#include <tinyxml.h>

DlgJDKProfiles::DlgJDKProfiles(const ProfileDialogContext& context, QWidget* parent)
    : ProfileListDialog(ProfileIds::JdkProfilesDialog, ProfileIds::JdkList, parent), m_context(context)
{
    setWindowTitle(LoadResourceString(ProfileIds::Strings::JdkProfiles));
    setHelpTopic(QStringLiteral("JDKProfile.html"));
    placeListAndButtons(true);
    setColumns({LoadResourceString(ProfileIds::Strings::ColumnName), LoadResourceString(ProfileIds::Strings::ColumnHomePath)}, {100});
    // The columns must be set before the rows are filled. This call may already set m_listChanged,
    // when an empty list receives a default profile.
    RefreshList();
}

DlgJDKProfiles::~DlgJDKProfiles() = default;

AdmCompilerList& DlgJDKProfiles::profiles() const
{
    return CGlobalSetting::getInstance()->jdkProfiles();
}

AdmCompiler* DlgJDKProfiles::profileAt(int row) const
{
    return entryAt(row, profiles().profiles());
}

// Gives the default profile's address, the same kind of pointer that OnDuplicate hands to
// appendRow as row data.
const void* DlgJDKProfiles::defaultData() const
{
    return profiles().defaultProfile();
}

QList<QPair<ProfileListDialog::Command, QString>> DlgJDKProfiles::contextMenuItems() const
{
    return {{Duplicate, LoadResourceString(ProfileIds::Strings::Duplicate)}, {Delete, LoadResourceString(StringIds::Delete)},
            {SetDefault, LoadResourceString(ProfileIds::Strings::SetAsDefault)}, {ViewJavadoc, QStringLiteral("View Javadoc")}};
}

bool DlgJDKProfiles::runCommand(Command command)
{
    switch (command) {
    case Add: OnAdd(); return true;
    case Edit: OnEdit(); return true;
    case Delete: OnDelete(); return true;
    case Duplicate: OnDuplicate(); return true;
    case SetDefault: OnSetDefault(); return true;
    case AutoDetect: OnAutoDetect(); return true;
    case ViewJavadoc: OnViewJavadoc(); return true;
    case Close: OnClose(); return true;
    // Not a command of this list: false tells the caller that nothing was done.
    case TurnOff: return false;
    }
    return false;
}

void DlgJDKProfiles::RefreshList()
{
    clearRows();
    if (profiles().size() == 0) {
        // A first start without profiles: the installed JDK becomes the default one.
        if (CreateDefaultJdkProfile())
            m_listChanged = true;
    }
    appendEntryRows(profiles(), [](const AdmCompiler& p) { return QStringList{p.getName(), p.getHomePath()}; });
}

void DlgJDKProfiles::OnAdd()
{
    DlgJDKProfile dialog(nullptr, m_context, this);
    if (PromptService::execDialog(&dialog) != QDialog::Accepted)
        return;
    // The dialog gives up ownership here; from now on the list owns the profile, and the returned
    // pointer is valid only while the entry stays in the list.
    AdmCompiler* added = profiles().append(dialog.takeCreated());
    // The first profile added to a list without a default becomes the default; later ones leave
    // the default alone.
    if (!profiles().defaultProfile())
        profiles().setDefaultProfile(added);
    SaveProfiles();
    RefreshList();
}

void DlgJDKProfiles::OnEdit()
{
    AdmCompiler* profile = firstSelectedEntry(profiles().profiles());
    if (!profile)
        return;
    if (AdmWorkspace* ws = m_context.workspace()) {
        AdmProject* active = ws->getActiveProject();
        // The dialog edits the profile in place, so a profile that the active project is using in
        // a debug session is refused. Other profiles can still be edited during that session.
        if (active && active->debugState != 0 && active->getCompiler() == profile) {
            PromptService::messageBox(QStringLiteral("Error: Default JDK profile cannot be edited."), PromptService::MB_ICONERROR);
            return;
        }
    }
    DlgJDKProfile dialog(profile, m_context, this);
    if (PromptService::execDialog(&dialog) != QDialog::Accepted)
        return;
    SaveProfiles();
    RefreshList();
}

void DlgJDKProfiles::OnDelete()
{
    // Judges one profile at a time: the default one brings up a message and is skipped, so the
    // default cannot be deleted from here until another profile is made the default.
    auto refuse = [this](AdmCompiler* profile) {
        if (profile != profiles().defaultProfile())
            return Refusal::None;
        PromptService::messageBox(LoadResourceString(ProfileIds::Strings::DefaultJdkNotDeleted), PromptService::MB_ICONERROR);
        return Refusal::Skip;
    };
    // The projects forget it; the list forgets it as its default and as the profile in use.
    auto forget = [this](AdmCompiler* profile) {
        // Projects refer to the profile by plain pointer. Clearing it in each project that uses
        // this profile keeps them from pointing at a deleted object.
        m_context.forEachProject([profile](AdmProject& project) {
            if (project.getCompiler() == profile)
                project.setCompiler(nullptr);
        });
    };
    if (!removeSelected(profiles(), refuse, forget))
        return;
    SaveProfiles();
    RefreshList();
    m_context.listsChanged();
}

void DlgJDKProfiles::OnSetDefault()
{
    makeMarkedDefault(profiles(), m_listChanged);
}

void DlgJDKProfiles::OnDuplicate()
{
    AdmCompiler* source = firstSelectedEntry(profiles().profiles());
    if (!source)
        return;
    std::unique_ptr<AdmCompiler> copy = source->clone();
    // The copy is named before it joins the list, so its own name is not among those it is checked
    // against.
    copy->setName(profilepages::CopyName(source->getName(), [](const QString& name) { return JdkProfileNameExists(name); }));
    AdmCompiler* added = profiles().append(std::move(copy));
    appendRow({added->getName(), added->getHomePath()}, added);
    // The new row was appended last, so its index is the row count less one; the user sees the
    // copy marked.
    setMarkRow(rowCount() - 1);
    m_listChanged = true;
}

void DlgJDKProfiles::OnViewJavadoc()
{
    for (int row : selectedRows())
        if (AdmCompiler* p = profileAt(row))
            p->openDocumentation(*m_context.prompts);
}

void DlgJDKProfiles::OnAutoDetect()
{
    // Both searches fill the same list of home paths. Each known profile then strikes at most one
    // equal entry, compared as an exact string, so a path spelled differently counts as a new JDK.
    QStringList homes;
    FindJdkOnPath(homes, false);
    FindInstalledJdks(homes, false);
    for (const auto& p : profiles().profiles()) {
        const int at = homes.indexOf(p->getHomePath());
        if (at >= 0)
            homes.removeAt(at);
    }
    if (homes.isEmpty()) {
        PromptService::messageBox(QStringLiteral("No more JDK profile found in the environment path."), PromptService::MB_ICONINFORMATION);
        return;
    }
    // The counter runs on across the homes instead of restarting. If AutoDetectProfile0 is taken
    // and two homes are found, the first tries 0, then takes 1, and the second starts at 2.
    int counter = 0;
    for (const QString& home : homes) {
        QString name;
        do
            name = QStringLiteral("AutoDetectProfile%1").arg(counter++);
        while (JdkProfileNameExists(name));
        auto jdk = std::make_unique<AdmCompiler>();
        jdk->setName(name);
        jdk->setHomePath(home);
        // JDKs from version 9 on have no rt.jar, so a profile for one of those is made without
        // this class-path entry.
        const QString runtimeJar = MakeAbsolutePath(home, QStringLiteral("./lib/rt.jar"));
        if (QFileInfo::exists(runtimeJar))
            jdk->addEntry(runtimeJar);
        jdk->docs().append(CGlobalSetting::getInstance()->getDefaultJavadocLocation());
        AdmCompiler* added = profiles().append(std::move(jdk));
        // Tested inside the loop, so with no default set the first detected JDK becomes it and the
        // following ones do not.
        if (!profiles().defaultProfile())
            profiles().setDefaultProfile(added);
    }
    // The detected profiles reach the settings file when the dialog closes.
    m_listChanged = true;
    RefreshList();
}

void DlgJDKProfiles::OnClose()
{
    // The save is passed as a callback along with the flag, and listsChanged goes with them, so
    // closing is handled in one place.
    closeSaving(m_listChanged, [this] { return SaveProfiles(); }, m_context.listsChanged);
}

bool DlgJDKProfiles::SaveProfiles()
{
    TiXmlElement compilers("compilers");
    for (const auto& p : profiles().profiles())
        compilers.InsertEndChild(p->toXml());
    return profilepages::SaveSettingsSection(compilers);
}
