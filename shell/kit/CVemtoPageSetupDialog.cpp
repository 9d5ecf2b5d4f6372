/*
 * Builds the page setup form and converts between its inch fields and the thousandths its callers
 * use. The constructor creates one spin box per margin and stores it in m_fields, which setMargin,
 * margin and the restore button then share. The buttons get numeric object names, as the fields
 * do.
 */
#include "shell/kit/CVemtoPageSetupDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

CVemtoPageSetupDialog::CVemtoPageSetupDialog(QWidget* parent)
    : VemtoDialog(IDD, parent)
{
    setObjectName(QStringLiteral("CVemtoPageSetupDialog"));
    setWindowTitle(QStringLiteral("Page Setup"));
    auto* form = new QFormLayout;
    const struct { Margin which; int id; const char* label; } rows[] = {
        { Left, IDC_LEFT, "&Left:" }, { Right, IDC_RIGHT, "&Right:" }, { Top, IDC_TOP, "&Top:" }, { Bottom, IDC_BOTTOM, "&Bottom:" },
    };
    for (const auto& row : rows) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QString::number(row.id));
        // Three decimals let each whole thousandth be shown without rounding.
        box->setDecimals(3);
        box->setRange(0.0, 20.0);
        box->setSingleStep(0.1);
        box->setSuffix(QStringLiteral(" in"));
        // Stored by margin, not by row, since the rows run left, right, top, bottom and the enum
        // does not.
        m_fields[row.which] = box;
        form->addRow(QString::fromLatin1(row.label), box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    // The reset role emits neither accepted nor rejected, so restoring leaves the dialog open.
    QPushButton* restore = buttons->addButton(QStringLiteral("Restore to Default"), QDialogButtonBox::ResetRole);
    restore->setObjectName(QString::number(ShellIds::ID_RESTORE_PAGE_DEFAULTS));
    connect(restore, &QPushButton::clicked, this, &CVemtoPageSetupDialog::OnRestoreDefault);
    connect(buttons, &QDialogButtonBox::accepted, this, &CVemtoPageSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CVemtoPageSetupDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    SetClientSize(350, 150);
}

void CVemtoPageSetupDialog::setMargin(Margin which, int thousandths)
{
    // The box clamps to its range: 1250 shows as 1.250, while 25000 ends up as 20.000.
    m_fields[which]->setValue(thousandths / 1000.0);
}

int CVemtoPageSetupDialog::margin(Margin which) const
{
    // Rounding is needed because 1.005 * 1000.0 falls just below 1005 in floating point, and a
    // plain cast would give 1004.
    return int(std::lround(m_fields[which]->value() * 1000.0));
}

void CVemtoPageSetupDialog::OnRestoreDefault()
{
    for (QDoubleSpinBox* box : m_fields)
        box->setValue(1.0);
}
