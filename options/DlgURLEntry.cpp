/*
 * Builds a small modal form with one address line, OK and Cancel, and keeps the accepted text
 * apart from the line edit. OK copies the line into m_url before the dialog ends; Cancel goes to
 * reject and copies nothing.
 */
#include "options/DlgURLEntry.h"

#include "options/ProfileIds.h"

#include "shell/kit/PromptService.h"

#include <QLineEdit>
#include <QPushButton>

DlgURLEntry::DlgURLEntry(QWidget* parent)
    : VemtoDialog(ProfileIds::UrlEntryDialog, parent)
{
    SetClientSize(276, 46);
    setWindowTitle(QStringLiteral("Enter URL"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QString::number(ProfileIds::UrlEntryEdit));
    AddAnchoredControlDlu(m_edit, 7, 7, 205, 14, 3);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QString::number(PromptService::IDOK));
    ok->setDefault(true);
    AddAnchoredControlDlu(ok, 219, 7, 50, 14, 3);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QString::number(PromptService::IDCANCEL));
    cancel->setAutoDefault(false);
    AddAnchoredControlDlu(cancel, 219, 24, 50, 14, 3);
    connect(ok, &QPushButton::clicked, this, &DlgURLEntry::accept);
    connect(cancel, &QPushButton::clicked, this, &DlgURLEntry::reject);
    m_edit->setText(QStringLiteral("http://"));
    m_url = m_edit->text();
}

void DlgURLEntry::accept()
{
    m_url = m_edit->text();
    VemtoDialog::accept();
}
