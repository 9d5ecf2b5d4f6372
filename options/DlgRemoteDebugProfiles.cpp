/*
 * Shows a project's remote debug profiles as rows and changes the project's own list directly.
 * Each row carries the address of its profile, which is how a selection leads back to the object.
 * Add, Edit and Delete all pass through runCommand, which saves the project right after each
 * accepted change, so Close has nothing left to write. The project is held by a reference that can
 * turn null, so it is fetched again after a modal dialog before anything is written.
 */
#include "options/DlgRemoteDebugProfiles.h"

#include "options/DlgRemoteDebugProfile.h"
#include "options/ProfileIds.h"
#include "options/ProfilePageHandlers.h"

#include "project/AdmJspProject.h"
#include "project/AdmProject.h"
#include "project/AdmRemoteDebugProfile.h"
#include "shell/kit/CSeparator.h"
#include "shell/kit/GoneObjectNotice.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoListCtrl.h"

DlgRemoteDebugProfiles::DlgRemoteDebugProfiles(AdmProject* project, QWidget* parent)
    : ProfileListDialog(176, 1180, parent), m_project(project)
{
    setWindowTitle(QStringLiteral("Remote Debug Profiles"));
    setHelpTopic(QStringLiteral("RemoteDebugProfile.html"));
    SetClientSize(300, 200);
    list()->setSelectionMode(QAbstractItemView::SingleSelection);
    AddAnchoredControlDlu(list(), 4, 4, 292, 148, 15);
    const int bottomLeft = AnchorLeft | AnchorBottom;
    addButton(212, QStringLiteral("&Add"), 4, 156, 50, 14, bottomLeft, Add);
    addButton(222, QStringLiteral("&Edit"), 58, 156, 50, 14, bottomLeft, Edit);
    addButton(216, QStringLiteral("&Delete"), 112, 156, 50, 14, bottomLeft, Delete);
    auto* line = new CSeparator(this);
    line->setObjectName(QStringLiteral("272"));
    AddAnchoredControlDlu(line, 0, 174, 300, 1, 13);
    addButton(PromptService::IDCANCEL, QStringLiteral("&Close"), 246, 182, 50, 14, AnchorRight | AnchorBottom, Close);
    // The columns match the order of the values that RefreshList puts in a row: name, host, port.
    setColumns({LoadResourceString(ProfileIds::Strings::ColumnName), QStringLiteral("Host Address"), QStringLiteral("Port")}, {100, 200, 50});
    RefreshList();
}

void DlgRemoteDebugProfiles::RefreshList()
{
    // Old rows go first, so a project that has gone leaves an empty list rather than rows pointing
    // at its profiles.
    clearRows();
    AdmProject* project = m_project.get();
    if (!project)
        return;
    for (const auto& p : project->remoteDebugProfiles())
        appendRow({p->getName(), p->host, QString::number(p->port)}, p.get());
}

AdmRemoteDebugProfile* DlgRemoteDebugProfiles::selectedProfile() const
{
    // Null stands both for no selection and for a project that has gone; callers simply do nothing
    // then.
    AdmProject* project = m_project.get();
    return project ? firstSelectedEntry(project->remoteDebugProfiles()) : nullptr;
}

AdmProject* DlgRemoteDebugProfiles::projectOrClose()
{
    // Call this again after every modal dialog. On null the dialog is already finishing, so the
    // caller must return without touching the project or its profiles.
    AdmProject* project = m_project.get();
    if (!project) {
        GoneObjectNotice::tell(QStringLiteral("project"));
        finish();
    }
    return project;
}

void DlgRemoteDebugProfiles::save(AdmProject& project)
{
    // A failed save tells why itself and leaves the project modified.
    project.saveFile(false);
}

bool DlgRemoteDebugProfiles::runCommand(Command command)
{
    // Close comes before the project check, so closing needs no project and shows no notice.
    if (command == Close) {
        finish();
        return true;
    }
    AdmProject* project = projectOrClose();
    if (!project)
        return true;
    const bool web = project->getProjectType() == 2;
    switch (command) {
    case Add: {
        QString address;
        // Only a JSP project set to an external server suggests an address for the new profile;
        // otherwise the field starts from an empty string.
        if (auto* jsp = dynamic_cast<AdmJspProject*>(project); jsp && jsp->isExternalServer)
            address = jsp->externalServerAddress;
        DlgRemoteDebugProfile dialog(nullptr, web, address, this);
        if (PromptService::execDialog(&dialog) != QDialog::Accepted)
            return true;
        // The project may have gone while the profile's dialog was shown.
        project = projectOrClose();
        if (!project)
            return true;
        // Ownership of the new profile moves from the dialog to the project's list.
        project->remoteDebugProfiles().push_back(dialog.takeCreated());
        RefreshList();
        save(*project);
        return true;
    }
    case Edit: {
        AdmRemoteDebugProfile* p = selectedProfile();
        if (!p)
            return true;
        DlgRemoteDebugProfile dialog(p, web, QString(), this);
        if (PromptService::execDialog(&dialog) != QDialog::Accepted)
            return true;
        project = projectOrClose();
        if (!project)
            return true;
        // Nothing is copied back or added here: the dialog was given the held profile itself, so
        // only the save and the redrawn row remain.
        save(*project);
        RefreshList();
        return true;
    }
    case Delete: {
        AdmRemoteDebugProfile* p = selectedProfile();
        if (!p)
            return true;
        const int answer = PromptService::messageBox(
            QStringLiteral("Confirmation: Delete remote debug profile?"), PromptService::MB_ICONQUESTION,
            {{PromptService::IDYES, LoadResourceString(ProfileIds::Strings::Delete)}, {PromptService::IDNO, LoadResourceString(ProfileIds::Strings::Cancel)}});
        if (answer != PromptService::IDYES)
            return true;
        project = projectOrClose();
        if (!project)
            return true;
        // After the question p serves only as an address to compare and is not dereferenced. If no
        // entry holds it any longer, nothing is erased.
        std::erase_if(project->remoteDebugProfiles(), [p](const auto& held) { return held.get() == p; });
        save(*project);
        RefreshList();
        return true;
    }
    default:
        return false;
    }
}
