#include "projectui/DlgProjectCompiler.h"

#include "projectui/PageControls.h"

#include "project/AdmCompiler.h"
#include "resources/ResourceIds.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoComboBox.h"

#include <QPlainTextEdit>

Q_DECLARE_METATYPE(AdmCompiler*)

DlgProjectCompiler::DlgProjectCompiler(QDialog* owner, const AdmCompilerList* profiles, AdmCompiler* preselected)
    : DlgWizardPane(DialogIds::ProjectCompilerPage, owner)
{
    SetClientSize(300, 200);
    setWindowTitle(QStringLiteral("JDK"));
    setDescription(LoadResourceString(StringIds::PageJdkDescription));
    setHelpTopic(QStringLiteral("ProPropJDK.html"));
    m_list = pagecontrols::place(this, new VemtoComboBox(this), ControlIds::ProjectJdkList, 4, 4, 238, 14);
    m_info = pagecontrols::place(this, new QPlainTextEdit(this), ControlIds::ProjectJdkInfo, 4, 22, 238, 174, 15);
    m_info->setReadOnly(true);
    // The JDK profiles dialog belongs to the options; its button waits for it.
    pagecontrols::button(this, ControlIds::ProjectJdkProfiles, QStringLiteral("&Profiles"), 246, 4, 50, 14)->setEnabled(false);
    if (profiles)
        for (const auto& profile : profiles->profiles())
            m_list->addItem(profile->getName(), QVariant::fromValue(profile.get()));
    int index = m_list->findData(QVariant::fromValue(preselected));
    if (index < 0 && profiles && profiles->defaultProfile())
        index = m_list->findData(QVariant::fromValue(profiles->defaultProfile()));
    m_list->setCurrentIndex(index);
    connect(m_list, &QComboBox::currentIndexChanged, this, [this] { showInformation(); });
    showInformation();
}

AdmCompiler* DlgProjectCompiler::selectedProfile() const
{
    return m_list->currentIndex() < 0 ? nullptr : m_list->currentData().value<AdmCompiler*>();
}

QString DlgProjectCompiler::informationText(const AdmCompiler& profile)
{
    return QLatin1Char('[') + profile.getName() + QStringLiteral("]\n\nHome path:\n") + profile.getHomePath() + QLatin1Char('\n');
}

void DlgProjectCompiler::showInformation()
{
    AdmCompiler* profile = selectedProfile();
    m_info->setPlainText(profile ? informationText(*profile) : QString());
}
