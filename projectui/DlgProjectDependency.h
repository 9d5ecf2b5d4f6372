#pragma once

#include "project/AdmRef.h"
#include "shell/kit/VemtoDialog.h"

class AdmProject;
class QListWidget;

// Which projects of the workspace a project depends on. OK refuses a circular dependency
// and keeps the dialog open; otherwise the project's dependencies are saved.
class DlgProjectDependency : public VemtoDialog
{
    Q_OBJECT
public:
    explicit DlgProjectDependency(AdmProject* project, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    void OnOK();
    void accept() override;

private:
    AdmRef<AdmProject> m_project;
    QListWidget* m_list = nullptr;
};
