/*
 * Runs the one-page new file wizard: OK has the page create the document, then closes the dialog.
 */
#include "projectui/DlgNewFile.h"

#include "projectui/DlgFileGeneral.h"

#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QPushButton>

DlgNewFile::DlgNewFile(const QString& templateFolder, NewDocumentHost& host, QWidget* parent)
    : DlgWizard1(parent)
{
    SetClientSize(300, 200);
    m_page = new DlgFileGeneral(this, templateFolder, host);
    AddPage(m_page);
    ShowCurrentPage();
    if (QPushButton* ok = button(PromptService::IDOK))
        ok->setEnabled(true);
    setHelpTopic(QStringLiteral("SetFileTemp.html"));
    setWindowTitle(LoadResourceString(ShellIds::ID_NEW_FILE));
}

void DlgNewFile::accept()
{
    OnOK();
}

void DlgNewFile::OnOK()
{
    m_page->CreateFromTemplate();
    // Qualified, because a plain accept() would lead back into OnOK without end.
    QDialog::accept();
}
