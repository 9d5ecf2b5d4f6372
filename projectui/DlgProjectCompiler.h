#pragma once

#include "shell/kit/DlgWizardPane.h"

class AdmCompiler;
class AdmCompilerList;
class QPlainTextEdit;
class VemtoComboBox;

// The JDK profile of the project, with the chosen profile's name and home path.
class DlgProjectCompiler : public DlgWizardPane
{
    Q_OBJECT
public:
    DlgProjectCompiler(QDialog* owner, const AdmCompilerList* profiles, AdmCompiler* preselected);

    AdmCompiler* selectedProfile() const;
    VemtoComboBox* profileList() const { return m_list; }
    static QString informationText(const AdmCompiler& profile);

private:
    void showInformation();

    VemtoComboBox* m_list = nullptr;
    QPlainTextEdit* m_info = nullptr;
};
