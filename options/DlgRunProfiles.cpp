/*
 * Lists a project's run profiles and carries out the list's commands on them. Rows carry the
 * address of their profile, and runCommand finds its target through the selected row. Changes are
 * made to the project in memory and only noted in m_modified; Close then saves once for all of
 * them. The built-in profile and the default one are kept from deletion by commandEnabled, which
 * serves both the Delete button and the command itself.
 */
#include "options/DlgRunProfiles.h"

#include "options/DlgRunProfile.h"
#include "options/ProfileIds.h"
#include "options/ProfilePageHandlers.h"

#include "project/AdmProject.h"
#include "project/AdmRunProfile.h"
#include "shell/kit/CSeparator.h"
#include "shell/kit/GoneObjectNotice.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoListCtrl.h"

#include <QPushButton>

DlgRunProfiles::DlgRunProfiles(AdmProject* project, QWidget* parent)
    : ProfileListDialog(164, 1180, parent), m_project(project)
{
    setWindowTitle(QStringLiteral("Run Profiles"));
    setHelpTopic(QStringLiteral("RunProfile.html"));
    SetClientSize(300, 200);
    list()->setSelectionMode(QAbstractItemView::SingleSelection);
    AddAnchoredControlDlu(list(), 4, 4, 292, 150, 15);
    const int bottomLeft = AnchorLeft | AnchorBottom;
    addButton(210, QStringLiteral("&Add"), 4, 158, 50, 14, bottomLeft, Add);
    addButton(217, QStringLiteral("&Edit"), 58, 158, 50, 14, bottomLeft, Edit);
    // Kept in a member because RefreshList, called at the end of this constructor, already sets
    // its enabled state.
    m_delete = addButton(215, QStringLiteral("&Delete"), 112, 158, 50, 14, bottomLeft, Delete);
    auto* line = new CSeparator(this);
    AddAnchoredControlDlu(line, 0, 176, 300, 1, 13);
    addButton(PromptService::IDCANCEL, QStringLiteral("&Close"), 246, 182, 50, 14, AnchorRight | AnchorBottom, Close);
    // The second column follows the project type and has to agree with rowOf, which puts the
    // directory index there for type 2 and the command line otherwise.
    const bool web = project->getProjectType() == 2;
    setColumns({LoadResourceString(ProfileIds::Strings::ColumnName), web ? QStringLiteral("Directory Index") : QStringLiteral("Command")}, {150, 250});
    connect(list(), &QTreeWidget::itemSelectionChanged, this, &DlgRunProfiles::updateDeleteButton);
    RefreshList();
}

QStringList DlgRunProfiles::rowOf(AdmRunProfile* profile) const
{
    AdmProject* project = m_project.get();
    // A web profile's directory index is stored as its main class parameter.
    if (project && project->getProjectType() == 2)
        return {profile->getName(), profile->getMainClassParameter()};
    bool debug = false;
    return {profile->getName(), profile->getCommandLine(debug, false)};
}

void DlgRunProfiles::RefreshList()
{
    clearRows();
    if (AdmProject* project = m_project.get())
        for (const auto& p : project->runProfiles())
            appendRow(rowOf(p.get()), p.get());
    // Rebuilding the rows can change the selection, so the button is brought into line whether or
    // not the project still exists.
    updateDeleteButton();
}

AdmRunProfile* DlgRunProfiles::profileAt(int row) const
{
    AdmProject* project = m_project.get();
    return project ? entryAt(row, project->runProfiles()) : nullptr;
}

AdmRunProfile* DlgRunProfiles::selectedProfile() const
{
    AdmProject* project = m_project.get();
    return project ? firstSelectedEntry(project->runProfiles()) : nullptr;
}

const void* DlgRunProfiles::defaultData() const
{
    // Given out as an untyped address, which commandEnabled compares with the selected profile.
    AdmProject* project = m_project.get();
    return project ? project->getDefaultRunProfile() : nullptr;
}

QList<QPair<ProfileListDialog::Command, QString>> DlgRunProfiles::contextMenuItems() const
{
    return {{Duplicate, LoadResourceString(ProfileIds::Strings::Duplicate)}, {Delete, LoadResourceString(ProfileIds::Strings::Delete)},
            {SetDefault, LoadResourceString(ProfileIds::Strings::SetAsDefault)}};
}

bool DlgRunProfiles::commandEnabled(Command command) const
{
    // The other commands stay enabled even without a selection; those that need one test for it in
    // runCommand and do nothing.
    if (command != Delete)
        return true;
    AdmRunProfile* p = selectedProfile();
    // Deletion needs a selected profile that is neither built in nor the default. To delete the
    // default, another profile must be made the default first.
    return p && !p->isAutoCreated() && p != defaultData();
}

void DlgRunProfiles::updateDeleteButton()
{
    m_delete->setEnabled(commandEnabled(Delete));
}

bool DlgRunProfiles::runCommand(Command command)
{
    AdmProject* project = m_project.get();
    if (!project) {
        // Closing with nothing changed loses nothing, so it stays silent. Any other command, or a
        // Close with unsaved changes, tells the user that the project has gone.
        if (command != Close || m_modified)
            GoneObjectNotice::tell(QStringLiteral("project"));
        // Cleared because the changes went with the project and can no longer be saved.
        m_modified = false;
        finish();
        return true;
    }
    switch (command) {
    case Add: {
        DlgRunProfile dialog(project, nullptr, this);
        if (PromptService::execDialog(&dialog) != QDialog::Accepted)
            return true;
        // The project takes ownership of the new profile here; on Cancel it is destroyed with the
        // dialog.
        project->appendRunProfile(dialog.takeCreated());
        RefreshList();
        m_modified = true;
        return true;
    }
    case Edit: {
        AdmRunProfile* p = selectedProfile();
        if (!p)
            return true;
        DlgRunProfile dialog(project, p, this);
        if (PromptService::execDialog(&dialog) != QDialog::Accepted)
            return true;
        // The dialog wrote into the held profile itself, so only its row has to be rebuilt: the
        // name and the command may both differ.
        RefreshList();
        m_modified = true;
        return true;
    }
    case Delete: {
        AdmRunProfile* p = selectedProfile();
        // The rule is tested again here, so it holds however the command was started, not just
        // through the button.
        if (!p || !commandEnabled(Delete))
            return true;
        const int answer = PromptService::messageBox(
            QStringLiteral("Confirmation: Delete run profile?"), PromptService::MB_ICONQUESTION,
            {{PromptService::IDYES, LoadResourceString(ProfileIds::Strings::Delete)}, {PromptService::IDNO, LoadResourceString(ProfileIds::Strings::Cancel)}});
        if (answer != PromptService::IDYES)
            return true;
        // The project's pointer to the last run profile must be cleared before the erase destroys
        // the object, or it would dangle. The default needs no such step, since it cannot be
        // deleted.
        if (project->getLastRunProfile() == p)
            project->setLastRunProfile(nullptr);
        std::erase_if(project->runProfiles(), [p](const auto& held) { return held.get() == p; });
        RefreshList();
        m_modified = true;
        return true;
    }
    case Duplicate: {
        AdmRunProfile* p = selectedProfile();
        if (!p)
            return true;
        std::unique_ptr<AdmRunProfile> copy = p->clone();
        // A copy of the built-in profile becomes an ordinary one, so it can be edited and deleted.
        copy->setAutoCreated(false);
        // The callback tells whether a name is taken, ignoring case: with a profile called Main,
        // the name main counts as taken. The copy is not in the list yet, so it cannot clash with
        // itself.
        copy->setName(profilepages::CopyName(p->getName(), [project](const QString& name) {
            for (const auto& other : project->runProfiles())
                if (other->getName().compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        }));
        // The copy has been moved from, so the returned pointer is used for the row. One row is
        // appended instead of rebuilding the list.
        AdmRunProfile* added = project->appendRunProfile(std::move(copy));
        appendRow(rowOf(added), added);
        m_modified = true;
        return true;
    }
    case SetDefault: {
        AdmRunProfile* p = selectedProfile();
        if (!p)
            return true;
        project->setDefaultRunProfile(p);
        redrawRows();
        // The selection has not changed, so no signal updates the button, yet the selected profile
        // is now the default and may no longer be deleted.
        updateDeleteButton();
        m_modified = true;
        return true;
    }
    case Close:
        // A failed save tells why itself and leaves the project modified.
        if (m_modified)
            project->saveFile(false);
        // Cleared whatever the save returned, so modified() answers false after Close.
        m_modified = false;
        finish();
        return true;
    default:
        return false;
    }
}
