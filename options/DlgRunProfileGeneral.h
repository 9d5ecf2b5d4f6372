#pragma once

#include "shell/kit/DlgWizardPane.h"

class AdmProject;
class AdmRunProfile;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The run profile's General page: the name and, by kind, the main class and arguments, the
// applet's page or class, or the web project's running path and directory index.
class DlgRunProfileGeneral : public DlgWizardPane
{
    Q_OBJECT
public:
    DlgRunProfileGeneral(QDialog* owner, AdmProject& project, AdmRunProfile& profile, int kind);

    QLineEdit* name() const { return m_name; }
    QComboBox* mainClass() const { return m_mainClass; }
    QLineEdit* parameters() const { return m_parameters; }
    QRadioButton* urlRadio() const { return m_urlRadio; }
    QComboBox* url() const { return m_url; }
    QRadioButton* appletRadio() const { return m_appletRadio; }
    QComboBox* appletClass() const { return m_appletClass; }
    QLineEdit* runningPath() const { return m_runningPath; }
    QLineEdit* directoryIndex() const { return m_directoryIndex; }
    // The kind's controls other than the name, enabled or not (custom edit).
    void setKindControlsEnabled(bool on);

    static const QString DefaultClass; // "<default>"

private:
    QLineEdit* m_name = nullptr;
    QLabel* m_mainLabel = nullptr;
    QLabel* m_parameterLabel = nullptr;
    QComboBox* m_mainClass = nullptr;
    QLineEdit* m_parameters = nullptr;
    QRadioButton* m_urlRadio = nullptr;
    QComboBox* m_url = nullptr;
    QPushButton* m_browse = nullptr;
    QRadioButton* m_appletRadio = nullptr;
    QComboBox* m_appletClass = nullptr;
    QLineEdit* m_runningPath = nullptr;
    QLineEdit* m_directoryIndex = nullptr;
    int m_kind;
};
