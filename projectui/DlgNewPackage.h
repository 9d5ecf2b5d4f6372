#pragma once

#include "project/AdmRef.h"
#include "shell/kit/DlgWizard1.h"

class AdmProject;
class DlgPackage;

// The one-page wizard that makes the folder of a new package below a source folder.
class DlgNewPackage : public DlgWizard1
{
    Q_OBJECT
public:
    explicit DlgNewPackage(AdmProject* project, QWidget* parent = nullptr);

    DlgPackage* page() const { return m_page; }
    // The folder made by the last OK (empty when none).
    QString createdFolder() const { return m_created; }
    void OnOK();
    void accept() override;

private:
    // The project goes when the workspace closes under the wizard: OK then makes nothing.
    AdmRef<AdmProject> m_project;
    DlgPackage* m_page = nullptr;
    QString m_created;
};
