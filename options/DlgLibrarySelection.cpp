/*
 * Lets the user pick one of the settings' libraries. OK and Close reach runCommand as the base
 * class's Edit and Close commands; the first ends in accept, which turns the marked row into
 * m_chosen, and the second clears it. The result is a plain pointer, and the library stays owned
 * by the settings.
 */
#include "options/DlgLibrarySelection.h"

#include "options/ProfileIds.h"

#include "project/AdmLibrary.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CSeparator.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoListCtrl.h"

#include <QPushButton>

DlgLibrarySelection::DlgLibrarySelection(QWidget* parent)
    : ProfileListDialog(ProfileIds::LibrarySelectionDialog, ProfileIds::LibraryList, parent)
{
    setWindowTitle(QStringLiteral("Select Library"));
    setHelpTopic(QStringLiteral("LibraryManager.html"));
    SetClientSize(300, 200);
    AddAnchoredControlDlu(list(), 4, 4, 292, 170, 15);
    auto* line = new CSeparator(this);
    line->setObjectName(QString::number(ProfileIds::LibrarySelectionSeparator));
    AddAnchoredControlDlu(line, 0, 176, 300, 1, 13);
    QPushButton* ok = addButton(PromptService::IDOK, QStringLiteral("&OK"), 192, 182, 50, 14, AnchorRight | AnchorBottom, Edit);
    ok->setDefault(true);
    addButton(PromptService::IDCANCEL, QStringLiteral("&Close"), 246, 182, 50, 14, AnchorRight | AnchorBottom, Close);
    setColumns({LoadResourceString(ProfileIds::Strings::ColumnName)}, {100});
    for (const auto& lib : CGlobalSetting::getInstance()->libraries)
        appendRow({lib->getName()}, lib.get());
    // No row is current at the start, so the user has to pick one.
    list()->setCurrentItem(nullptr);
}

bool DlgLibrarySelection::runCommand(Command command)
{
    if (command == Edit) { // OK and a double click
        accept();
        return true;
    }
    if (command == Close) {
        m_chosen = nullptr;
        done(QDialog::Rejected);
        return true;
    }
    return false;
}

void DlgLibrarySelection::accept()
{
    m_chosen = nullptr;
    // The row's address is looked up among the libraries rather than cast. If nothing matches,
    // m_chosen stays null, yet the dialog still closes as accepted, so callers must check
    // chosenLibrary for null.
    void* data = rowData(markRow());
    for (const auto& lib : CGlobalSetting::getInstance()->libraries)
        if (lib.get() == data)
            m_chosen = lib.get();
    done(QDialog::Accepted);
}
