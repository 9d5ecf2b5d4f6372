/*
 * Asks for the type, name and default value of one parameter. The caller sets the public strings
 * before showing the dialog, the first showEvent copies them into the fields, and accept() writes
 * the trimmed entries back once they pass the check. After a refusal or Cancel the strings still
 * hold what the caller put there.
 */
#include "refactor/ui/DlgChangeMethodParamInfo.h"

#include "refactor/ParameterModifier.h"

#include "shell/kit/PromptService.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DlgChangeMethodParamInfo::DlgChangeMethodParamInfo(QWidget* parent) : VemtoDialog(0, parent)
{
    setObjectName(QStringLiteral("DlgChangeMethodParamInfo"));
    setWindowTitle(QStringLiteral("Parameter Info"));
    setHelpTopic(QStringLiteral("RefactorChangeMethod.html"));
    auto* layout = new QGridLayout(this);
    const auto row = [&](int r, const char* label, int labelId, int editId) {
        auto* l = new QLabel(QString::fromLatin1(label), this);
        l->setObjectName(QString::number(labelId));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(editId));
        layout->addWidget(l, r, 0);
        layout->addWidget(edit, r, 1);
        return edit;
    };
    typeEdit = row(0, "Type", ControlIds::ParamInfoTypeLabel, IDC_TYPE);
    nameEdit = row(1, "Name", ControlIds::ParamInfoNameLabel, IDC_NAME);
    valueEdit = row(2, "Value", ControlIds::ParamInfoValueLabel, IDC_VALUE);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgChangeMethodParamInfo::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DlgChangeMethodParamInfo::reject);
    layout->addWidget(buttons, 3, 0, 1, 2);
    resize(300, sizeHint().height());
}

// The fields are filled here because the caller sets the strings after construction. The flag
// keeps a later show event from overwriting what the user has typed.
void DlgChangeMethodParamInfo::showEvent(QShowEvent* event)
{
    if (!initialised) {
        initialised = true;
        typeEdit->setText(type);
        nameEdit->setText(name);
        valueEdit->setText(value);
        typeEdit->setFocus();
    }
    VemtoDialog::showEvent(event);
}

void DlgChangeMethodParamInfo::accept()
{
    const QString refused = ParameterModifier::checkParameter(typeEdit->text(), nameEdit->text(), valueEdit->text());
    if (!refused.isEmpty()) {
        // A missing default value is a plain notice, and the other refusals get the error icon.
        // The two are told apart by the message itself, so this literal must stay identical to the
        // text checkParameter returns.
        const bool error = refused != QLatin1String("Please enter default value.");
        PromptService::messageBox(refused, PromptService::MB_OK | (error ? PromptService::MB_ICONERROR : 0));
        return;
    }
    type = typeEdit->text().trimmed();
    name = nameEdit->text().trimmed();
    value = valueEdit->text().trimmed();
    VemtoDialog::accept();
}
