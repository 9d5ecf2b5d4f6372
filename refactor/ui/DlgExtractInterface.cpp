/*
 * Fills the shared extraction dialog for an interface and, on OK, passes the name, the abstract
 * choice and the ticked members to the strategy, whose operation is handed on.
 */
#include "refactor/ui/DlgExtractInterface.h"

#include "refactor/ExtractInterface.h"
#include "refactor/RefactorOperation.h"
#include "refactor/ui/MemberCheckList.h"

#include <QCheckBox>
#include <QLabel>

DlgExtractInterface::DlgExtractInterface(ExtractInterface& extractor, EditText& editText, int tabs, Receiver to, QWidget* parent)
    : DlgExtractType(false, std::move(to), parent), strategy(extractor), text(editText), tabWidth(tabs)
{
    setObjectName(QStringLiteral("DlgExtractInterface"));
    setWindowTitle(QStringLiteral("Extract Interface"));
    setHelpTopic(QStringLiteral("RefactorExInterface.html"));
    nameLabel->setText(QStringLiteral("Interface name:"));
    allAbstract->setText(QStringLiteral("Declare all methods as abstract"));
    for (const MemberRow& row : strategy.dialogRows()) {
        // The list and the vector grow together, so a row number in the list is also the index of
        // its member in rows.
        members->addRow(row.text, row.ticked, row.box);
        rows.push_back(row.member);
    }
}

void DlgExtractInterface::accept()
{
    QString chosen;
    // readName has already told the user what is wrong; returning keeps the dialog open.
    if (!readName(chosen, QStringLiteral("Please enter interface name."), QStringLiteral("Invalid interface name.")))
        return;
    std::vector<LSymbolRef> ticked;
    for (int row = 0; row < members->rowCount(); ++row)
        if (members->isTicked(row))
            ticked.push_back(rows[size_t(row)]);
    // The name and the flag must be set before createOperation, which receives neither as an
    // argument.
    strategy.setName(chosen);
    strategy.setAbstractForInterface(allAbstract->isChecked());
    hand(strategy.createOperation(ticked, text, tabWidth));
}
