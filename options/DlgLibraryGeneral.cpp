/*
 * Lays out a page with a single labelled name field, which the owning dialog fills and reads
 * through nameEdit.
 */
#include "options/DlgLibraryGeneral.h"

#include "options/ProfileIds.h"

#include "projectui/PageControls.h"
#include "resources/ResourceIds.h"
#include "shell/kit/StringTable.h"

DlgLibraryGeneral::DlgLibraryGeneral(QDialog* owner)
    : DlgWizardPane(ProfileIds::LibraryGeneralPage, owner)
{
    SetClientSize(300, 200);
    setWindowTitle(LoadResourceString(StringIds::PageGeneral));
    setHelpTopic(QStringLiteral("LibraryManGen.html"));
    pagecontrols::label(this, ProfileIds::LibraryNameLabel, QStringLiteral("&Name"), 4, 4, 76, 14);
    m_name = pagecontrols::edit(this, ProfileIds::LibraryName, 80, 4, 188, 14);
    // Gets only the page, so the label and the edit must already be on it.
    pagecontrols::pairLabels(this);
}
