/*
 * Lists the external tools held in the global settings and opens DlgExtToolProfile to edit one. An
 * accepted edit changes the tool in memory at once, refills the rows and sets m_listChanged;
 * writing the settings waits for the Close command.
 */
#include "options/DlgExtToolProfiles.h"

#include "options/DlgExtToolProfile.h"
#include "options/ProfileIds.h"
#include "options/ProfilePageHandlers.h"

#include "project/AdmExtToolProfile.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CSeparator.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoListCtrl.h"

#include <tinyxml.h>

// The context is kept by reference, so it must live as long as the dialog.
DlgExtToolProfiles::DlgExtToolProfiles(const ProfileDialogContext& context, QWidget* parent)
    : ProfileListDialog(ProfileIds::ExtToolsDialog, ProfileIds::ExtToolList, parent), m_context(context)
{
    setWindowTitle(QStringLiteral("External Tools Profiles"));
    setHelpTopic(QStringLiteral("ExternalTool.html"));
    SetClientSize(300, 160);
    list()->setSelectionMode(QAbstractItemView::SingleSelection);
    AddAnchoredControlDlu(list(), 4, 4, 292, 128, 15);
    auto* line = new CSeparator(this);
    line->setObjectName(QString::number(ProfileIds::ExtToolsSeparator));
    AddAnchoredControlDlu(line, 0, 136, 300, 1, 13);
    addButton(PromptService::IDCANCEL, QStringLiteral("&Close"), 246, 142, 50, 14, AnchorRight | AnchorBottom, Close);
    setColumns({LoadResourceString(ProfileIds::Strings::ColumnName), QStringLiteral("Location")}, {150, 250});
    RefreshList();
}

void DlgExtToolProfiles::RefreshList()
{
    clearRows();
    // Each row gets the address of its tool, which the settings own; rows must be rebuilt if that
    // list ever drops a tool.
    for (const auto& tool : CGlobalSetting::getInstance()->extToolProfiles)
        appendRow({tool->getName(), tool->getLocation()}, tool.get());
}

bool DlgExtToolProfiles::runCommand(Command command)
{
    if (command == Edit) {
        // With no row selected there is no tool, and the command still counts as handled.
        if (AdmExtToolProfile* tool = firstSelectedEntry(CGlobalSetting::getInstance()->extToolProfiles)) {
            DlgExtToolProfile dialog(tool, this);
            if (PromptService::execDialog(&dialog) == QDialog::Accepted) {
                RefreshList();
                // Stays set once an edit was accepted, so cancelling a later one does not lose the
                // need to save.
                m_listChanged = true;
            }
        }
        return true;
    }
    if (command == Close) {
        closeSaving(m_listChanged, [] { return profilepages::SaveSettingsSection(CGlobalSetting::getInstance()->extToolsToXml()); },
                    m_context.listsChanged);
        return true;
    }
    // Tells the caller that this dialog does not handle the command.
    return false;
}
