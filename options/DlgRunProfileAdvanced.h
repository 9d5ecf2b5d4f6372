#pragma once

#include "shell/kit/DlgWizardPane.h"

class AdmRunProfile;
class QLineEdit;

// The run profile's Advanced page: the Java launcher or applet viewer and the class path.
class DlgRunProfileAdvanced : public DlgWizardPane
{
    Q_OBJECT
public:
    DlgRunProfileAdvanced(QDialog* owner, AdmRunProfile& profile, int kind);

    QLineEdit* exe() const { return m_exe; }
    QLineEdit* classPath() const { return m_classPath; }
    void setEditable(bool on);

private:
    QLineEdit* m_exe = nullptr;
    QLineEdit* m_classPath = nullptr;
};
