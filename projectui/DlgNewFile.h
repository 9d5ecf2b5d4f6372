#pragma once

#include "projectui/NewDocumentHost.h"

#include "shell/kit/DlgWizard1.h"

class DlgFileGeneral;

// The one-page wizard that opens a new, untitled document from a file template.
class DlgNewFile : public DlgWizard1
{
    Q_OBJECT
public:
    // templateFolder: the folder of the template categories ("fTemplates" beside the program).
    DlgNewFile(const QString& templateFolder, NewDocumentHost& host, QWidget* parent = nullptr);

    DlgFileGeneral* page() const { return m_page; }
    void OnOK();
    void accept() override;

private:
    DlgFileGeneral* m_page = nullptr;
};
