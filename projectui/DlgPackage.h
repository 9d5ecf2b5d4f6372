#pragma once

#include "shell/kit/DlgWizardPane.h"

class AdmProject;
class QLineEdit;
class VemtoComboBox;

// The page of the new package wizard: the package name, the source folder and the folder
// that will be made.
class DlgPackage : public DlgWizardPane
{
    Q_OBJECT
public:
    DlgPackage(QDialog* owner, AdmProject* project);

    QLineEdit* nameEdit() const { return m_name; }
    VemtoComboBox* sourceFolders() const { return m_source; }
    // The path of the chosen source folder; empty when none.
    QString selectedSourceFolderPath() const;
    // The folder the package becomes (the last one shown for a valid name).
    QString packagePath() const;
    // Whether the name is dotted Java identifiers (the last check of the name).
    bool nameIsValid() const { return m_valid; }

    void OnNameOrFolderChanged();

private:
    QLineEdit* m_name = nullptr;
    VemtoComboBox* m_source = nullptr;
    QLineEdit* m_path = nullptr;
    bool m_valid = false;
};
