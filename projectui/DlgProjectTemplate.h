#pragma once

#include "projectui/ProjectTemplate.h"
#include "shell/kit/DlgWizardPane.h"

class QTreeWidget;

// First page of the new project wizard: the installed project templates.
class DlgProjectTemplate : public DlgWizardPane
{
    Q_OBJECT
public:
    DlgProjectTemplate(QDialog* owner, const QString& templatesFolder);

    // Lists the templates of the folder ("Empty Project" selected).
    void FillList();
    // The template at the selection (empty when none is selected).
    QString selectedName() const;
    QString selectedInfoPath() const;
    QTreeWidget* list() const { return m_list; }

signals:
    void nextRequested();

private:
    QString m_folder;
    QTreeWidget* m_list = nullptr;
};
