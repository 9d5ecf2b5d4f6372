#include "options/DlgRunProfiles.h"

#include "options/DlgRunProfile.h"
#include "options/ProfileIds.h"
#include "options/ProfilePageHandlers.h"

#include "project/AdmProject.h"
#include "project/AdmRunProfile.h"
#include "shell/kit/CSeparator.h"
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
    m_delete = addButton(215, QStringLiteral("&Delete"), 112, 158, 50, 14, bottomLeft, Delete);
    auto* line = new CSeparator(this);
    AddAnchoredControlDlu(line, 0, 176, 300, 1, 13);
    addButton(PromptService::IDCANCEL, QStringLiteral("&Close"), 246, 182, 50, 14, AnchorRight | AnchorBottom, Close);
    const bool web = project->getProjectType() == 2;
    setColumns({LoadResourceString(ProfileIds::Strings::ColumnName), web ? QStringLiteral("Directory Index") : QStringLiteral("Command")}, {150, 250});
    connect(list(), &QTreeWidget::itemSelectionChanged, this, &DlgRunProfiles::updateDeleteButton);
    RefreshList();
}

QStringList DlgRunProfiles::rowOf(AdmRunProfile* profile) const
{
    if (m_project->getProjectType() == 2)
        return {profile->getName(), profile->getMainClassParameter()};
    bool debug = false;
    return {profile->getName(), profile->getCommandLine(debug, false)};
}

void DlgRunProfiles::RefreshList()
{
    clearRows();
    for (const auto& p : m_project->runProfiles())
        appendRow(rowOf(p.get()), p.get());
    updateDeleteButton();
}

AdmRunProfile* DlgRunProfiles::profileAt(int row) const
{
    return entryAt(row, m_project->runProfiles());
}

AdmRunProfile* DlgRunProfiles::selectedProfile() const
{
    return firstSelectedEntry(m_project->runProfiles());
}

const void* DlgRunProfiles::defaultData() const
{
    return m_project->getDefaultRunProfile();
}

QList<QPair<ProfileListDialog::Command, QString>> DlgRunProfiles::contextMenuItems() const
{
    return {{Duplicate, LoadResourceString(ProfileIds::Strings::Duplicate)}, {Delete, LoadResourceString(ProfileIds::Strings::Delete)},
            {SetDefault, LoadResourceString(ProfileIds::Strings::SetAsDefault)}};
}

bool DlgRunProfiles::commandEnabled(Command command) const
{
    if (command != Delete)
        return true;
    AdmRunProfile* p = selectedProfile();
    return p && !p->isAutoCreated() && p != m_project->getDefaultRunProfile();
}

void DlgRunProfiles::updateDeleteButton()
{
    m_delete->setEnabled(commandEnabled(Delete));
}

bool DlgRunProfiles::runCommand(Command command)
{
    switch (command) {
    case Add: {
        DlgRunProfile dialog(m_project, nullptr, this);
        if (PromptService::execDialog(&dialog) != QDialog::Accepted)
            return true;
        m_project->appendRunProfile(dialog.takeCreated());
        RefreshList();
        m_modified = true;
        return true;
    }
    case Edit: {
        AdmRunProfile* p = selectedProfile();
        if (!p)
            return true;
        DlgRunProfile dialog(m_project, p, this);
        if (PromptService::execDialog(&dialog) != QDialog::Accepted)
            return true;
        RefreshList();
        m_modified = true;
        return true;
    }
    case Delete: {
        AdmRunProfile* p = selectedProfile();
        if (!p || !commandEnabled(Delete))
            return true;
        const int answer = PromptService::messageBox(
            QStringLiteral("Confirmation: Delete run profile?"), PromptService::MB_ICONQUESTION,
            {{PromptService::IDYES, LoadResourceString(ProfileIds::Strings::Delete)}, {PromptService::IDNO, LoadResourceString(ProfileIds::Strings::Cancel)}});
        if (answer != PromptService::IDYES)
            return true;
        if (m_project->getLastRunProfile() == p)
            m_project->setLastRunProfile(nullptr);
        std::erase_if(m_project->runProfiles(), [p](const auto& held) { return held.get() == p; });
        RefreshList();
        m_modified = true;
        return true;
    }
    case Duplicate: {
        AdmRunProfile* p = selectedProfile();
        if (!p)
            return true;
        std::unique_ptr<AdmRunProfile> copy = p->clone();
        copy->setAutoCreated(false);
        copy->setName(profilepages::CopyName(p->getName(), [this](const QString& name) {
            for (const auto& other : m_project->runProfiles())
                if (other->getName().compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        }));
        AdmRunProfile* added = m_project->appendRunProfile(std::move(copy));
        appendRow(rowOf(added), added);
        m_modified = true;
        return true;
    }
    case SetDefault: {
        AdmRunProfile* p = selectedProfile();
        if (!p)
            return true;
        m_project->setDefaultRunProfile(p);
        redrawRows();
        updateDeleteButton();
        m_modified = true;
        return true;
    }
    case Close:
        if (m_modified && !m_project->saveFile(false))
            profilepages::ReportWriteFailure(m_project->getPath());
        m_modified = false;
        finish();
        return true;
    default:
        return false;
    }
}
