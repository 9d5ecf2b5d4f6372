#pragma once

#include "shell/kit/DlgWizardPane.h"

class AdmCompiler;
class AdmCompilerList;
class ProfileDialogsRole;
class QPlainTextEdit;
class VemtoComboBox;

// The JDK profile of the project, with the chosen profile's name and home path.
class DlgProjectCompiler : public DlgWizardPane
{
    Q_OBJECT
public:
    // profiles: the JDK Profiles dialog of the "&Profiles" button; none leaves it disabled.
    DlgProjectCompiler(QDialog* owner, const AdmCompilerList* list, AdmCompiler* preselected, ProfileDialogsRole* profiles = nullptr);

    AdmCompiler* selectedProfile() const;
    VemtoComboBox* profileList() const { return m_list; }
    static QString informationText(const AdmCompiler& profile);

private:
    void showInformation();
    // Fills the list from the profiles again, keeping the chosen profile when it still exists.
    void fillList(AdmCompiler* preselected);

    const AdmCompilerList* m_profiles;

    VemtoComboBox* m_list = nullptr;
    QPlainTextEdit* m_info = nullptr;
};
