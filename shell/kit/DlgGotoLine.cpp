/*
 * Asks for a line number and moves it between the public fields and the controls through
 * UpdateData. The caller fills the fields before the dialog is first shown, since that show copies
 * them into the controls. OK copies the number back only when it passes the range check; otherwise
 * the dialog stays open with the entry selected for retyping.
 */
#include "shell/kit/DlgGotoLine.h"

#include "shell/kit/IntegerEntry.h"
#include "shell/kit/PromptService.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DlgGotoLine::DlgGotoLine(QWidget* parent)
    : VemtoDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Goto"));
    m_prompt = new QLabel(QStringLiteral("Please enter line &number:(1-%d)"), this);
    m_prompt->setObjectName(QString::number(IDC_PROMPT));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QString::number(IDC_NUMBER));
    m_prompt->setBuddy(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgGotoLine::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DlgGotoLine::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

void DlgGotoLine::showEvent(QShowEvent* event)
{
    // Later shows skip this, so hiding the dialog and showing it again keeps what the user typed.
    if (!m_initialised) {
        m_initialised = true;
        UpdateData(false);
        m_edit->selectAll();
        m_edit->setFocus();
    }
    VemtoDialog::showEvent(event);
}

bool DlgGotoLine::UpdateData(bool save)
{
    if (!save) {
        m_prompt->setText(m_strPrompt);
        m_edit->setText(QString::number(m_nLineNumber));
        return true;
    }
    // Reading into a local leaves m_nLineNumber at its old value when the entry is refused.
    int value = m_nLineNumber;
    if (!IntegerEntry::read(m_edit->text(), 1, m_nMaxLine, value)) {
        m_edit->selectAll();
        m_edit->setFocus();
        return false;
    }
    m_nLineNumber = value;
    return true;
}

void DlgGotoLine::accept()
{
    if (UpdateData(true))
        VemtoDialog::accept();
}
