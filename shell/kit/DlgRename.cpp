/*
 * Lets the user edit the file name of a path while its folder stays fixed. SetPath splits the path
 * and should come before the first show, which selects whatever text the field then holds.
 * GetNewPath joins the two parts again, and OK is refused with a message when there is no real
 * folder to rename in.
 */
#include "shell/kit/DlgRename.h"

#include "shell/kit/PromptService.h"

#include "foundation/PathUtils.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DlgRename::DlgRename(QWidget* parent)
    : VemtoDialog(IDD, parent)
{
    setObjectName(QStringLiteral("DlgRename"));
    setWindowTitle(QStringLiteral("Rename"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QString::number(IDC_NEW_NAME));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgRename::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DlgRename::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    resize(320, sizeHint().height());
}

void DlgRename::SetPath(const QString& path)
{
    m_folder = GetFolderOfPath(path);
    m_edit->setText(GetFileName(path));
}

QString DlgRename::GetNewPath() const
{
    // No separator is added here, so the join relies on m_folder ending in one.
    return m_folder + m_edit->text();
}

void DlgRename::showEvent(QShowEvent* event)
{
    if (!m_initialised) {
        m_initialised = true;
        m_edit->selectAll();
        m_edit->setFocus();
    }
    VemtoDialog::showEvent(event);
}

void DlgRename::accept()
{
    // Returning without the base call keeps the dialog open, so the user can still cancel.
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir()) {
        PromptService::messageBox(QStringLiteral("Cannot rename in memory file."), PromptService::MB_OK);
        return;
    }
    VemtoDialog::accept();
}
