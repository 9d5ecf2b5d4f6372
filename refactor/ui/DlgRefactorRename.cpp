/*
 * Asks for a new identifier and turns it into a refactoring operation. Every edit of the field
 * decides anew whether OK is enabled, and accept() tests the name again before it has the renamer
 * compute the operation, closes the dialog and passes the operation on. The renamer is held by
 * reference, so it must outlive the dialog.
 */
#include "refactor/ui/DlgRefactorRename.h"

#include "refactor/RefactorOperation.h"
#include "refactor/Renamer.h"

#include "shell/kit/PromptService.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DlgRefactorRename::DlgRefactorRename(Renamer& strategy, int tabs, Receiver to, QWidget* parent)
    : VemtoDialog(IDD, parent), renamer(strategy), tabWidth(tabs), receiver(std::move(to)), currentName(strategy.currentName())
{
    setObjectName(QStringLiteral("DlgRefactorRename"));
    setWindowTitle(QStringLiteral("Rename %1").arg(currentName));
    edit = new QLineEdit(currentName, this);
    edit->setObjectName(QString::number(IDC_NEW_NAME));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("1"));
    // The field starts with the current name, which is no change, so OK stays off until the text
    // is edited.
    ok->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgRefactorRename::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DlgRefactorRename::reject);
    connect(edit, &QLineEdit::textChanged, this, &DlgRefactorRename::OnNameChanged);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    resize(320, sizeHint().height());
}

void DlgRefactorRename::showEvent(QShowEvent* event)
{
    // Only the first show selects the text; a later show leaves the user's selection and caret
    // alone.
    if (!initialised) {
        initialised = true;
        edit->selectAll();
        edit->setFocus();
    }
    VemtoDialog::showEvent(event);
}

void DlgRefactorRename::OnNameChanged()
{
    ok->setEnabled(Renamer::acceptsName(edit->text(), currentName));
}

void DlgRefactorRename::accept()
{
    // accept() is public and can be reached without the button, so the button's condition is
    // tested here too.
    if (!Renamer::acceptsName(edit->text(), currentName))
        return;
    if (!Renamer::isValidName(edit->text())) {
        PromptService::messageBox(QStringLiteral("Invalid name."), PromptService::MB_OK | PromptService::MB_ICONERROR);
        return;
    }
    // The operation is computed while the dialog is still open, and the receiver runs after it has
    // closed, so nothing the receiver shows competes with this dialog.
    std::unique_ptr<RefactorOperation> operation = renamer.createOperation(edit->text().trimmed(), tabWidth);
    VemtoDialog::accept();
    if (receiver)
        receiver(std::move(operation));
}
