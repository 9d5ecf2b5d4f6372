/*
 * Lets the user choose one JDK profile and shows the name and home path of the current one. The
 * rows hold raw pointers to profiles that belong to the AdmCompilerList, so the list is emptied
 * before the profiles dialog runs and filled again after it. Both the first fill and the refill go
 * through fillList, and showInformation follows the current row.
 */
#include "projectui/DlgProjectCompiler.h"

#include "projectui/PageControls.h"

#include "project/AdmCompiler.h"
#include "projectui/ProfileDialogsRole.h"
#include "resources/ResourceIds.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoComboBox.h"

#include <QPlainTextEdit>

// Allows the raw pointer to travel in a QVariant, as the combo box's item data needs.
Q_DECLARE_METATYPE(AdmCompiler*)

DlgProjectCompiler::DlgProjectCompiler(QDialog* owner, const AdmCompilerList* list, AdmCompiler* preselected, ProfileDialogsRole* profiles)
    : DlgWizardPane(DialogIds::ProjectCompilerPage, owner), m_profiles(list)
{
    SetClientSize(300, 200);
    setWindowTitle(QStringLiteral("JDK"));
    setDescription(LoadResourceString(StringIds::PageJdkDescription));
    setHelpTopic(QStringLiteral("ProPropJDK.html"));
    m_list = pagecontrols::place(this, new VemtoComboBox(this), ControlIds::ProjectJdkList, 4, 4, 238, 14);
    m_info = pagecontrols::place(this, new QPlainTextEdit(this), ControlIds::ProjectJdkInfo, 4, 22, 238, 174, 15);
    m_info->setReadOnly(true);
    QPushButton* button = pagecontrols::button(this, ControlIds::ProjectJdkProfiles, QStringLiteral("&Profiles"), 246, 4, 50, 14);
    button->setEnabled(profiles != nullptr);
    if (profiles)
        connect(button, &QPushButton::clicked, this, [this, profiles] {
            // The list's entries may be deleted by the dialog: the choice is kept by name.
            const QString chosen = m_list->currentText();
            // Emptying the list also clears the information text through the index signal, so
            // nothing on the page refers to a profile while the dialog may delete it.
            m_list->clear();
            profiles->runJdkProfiles(window());
            AdmCompiler* keep = nullptr;
            if (m_profiles)
                for (const auto& p : m_profiles->profiles())
                    if (p->getName() == chosen)
                        keep = p.get();
            // If the chosen profile was renamed or removed, keep is still null and fillList falls
            // back to the default profile.
            fillList(keep);
        });
    fillList(preselected);
    connect(m_list, &QComboBox::currentIndexChanged, this, [this] { showInformation(); });
    showInformation();
}

void DlgProjectCompiler::fillList(AdmCompiler* preselected)
{
    // Clearing and adding rows move the current index; with signals blocked, the information is
    // updated once, by the explicit call at the end.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    if (m_profiles)
        for (const auto& profile : m_profiles->profiles())
            m_list->addItem(profile->getName(), QVariant::fromValue(profile.get()));
    int index = m_list->findData(QVariant::fromValue(preselected));
    // A null or unknown preselection finds no row and gives -1, so the default profile is tried;
    // without one the index stays -1 and no profile is selected.
    if (index < 0 && m_profiles && m_profiles->defaultProfile())
        index = m_list->findData(QVariant::fromValue(m_profiles->defaultProfile()));
    m_list->setCurrentIndex(index);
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
