/*
 * Builds the name and home fields with a browse button that fills in the home. The public
 * constructor delegates to the protected one, which lets a derived page reuse the layout with its
 * own template, help topic and label ids.
 */
#include "options/DlgCompilerGeneral.h"

#include "options/ProfileIds.h"
#include "options/ProfilePageHandlers.h"

#include "project/CGlobalSetting.h"
#include "projectui/PageControls.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

DlgCompilerGeneral::DlgCompilerGeneral(QDialog* owner)
    : DlgCompilerGeneral(owner, ProfileIds::CompilerGeneralPage, QStringLiteral("JDKProGen.html"), 0, 0)
{
    // Done here and not in the protected constructor, so a derived page can add its own controls
    // before it pairs the labels.
    pagecontrols::pairLabels(this);
}

DlgCompilerGeneral::DlgCompilerGeneral(QDialog* owner, int templateId, const QString& helpTopic, int nameLabelId, int homeLabelId)
    : DlgWizardPane(templateId, owner)
{
    SetClientSize(300, 200);
    setWindowTitle(LoadResourceString(StringIds::PageGeneral));
    setHelpTopic(helpTopic);
    pagecontrols::label(this, nameLabelId, QStringLiteral("&Name"), 4, 4, 76, 14);
    m_name = pagecontrols::edit(this, ProfileIds::CompilerName, 80, 4, 188, 14);
    pagecontrols::label(this, homeLabelId, QStringLiteral("&Home"), 4, 22, 76, 14);
    m_home = pagecontrols::edit(this, ProfileIds::CompilerHome, 80, 22, 188, 14);
    m_browse = pagecontrols::button(this, ProfileIds::CompilerBrowseHome, QStringLiteral("..."), 268, 22, 16, 14);
    connect(m_browse, &QPushButton::clicked, this, &DlgCompilerGeneral::OnBrowseHome);
}

void DlgCompilerGeneral::OnBrowseHome()
{
    const QString folder = profilepages::ChooseFolderFromLastVisit();
    // An empty result means that no folder was chosen; the home typed so far then stays.
    if (!folder.isEmpty())
        m_home->setText(folder);
}
