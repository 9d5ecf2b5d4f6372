/*
 * Fills the shared extraction dialog for a superclass, listing interfaces as well as members. On
 * OK the ticks are sorted into calls on the strategy, which then creates the operation to hand on.
 */
#include "refactor/ui/DlgExtractSuperclass.h"

#include "refactor/ExtractSuperclass.h"
#include "refactor/RefactorOperation.h"
#include "refactor/ui/MemberCheckList.h"

#include "codemodel/MethodInfo.h"

#include <QCheckBox>
#include <QLabel>

DlgExtractSuperclass::DlgExtractSuperclass(ExtractSuperclass& extractor, EditText& editText, int tabs, Receiver to, QWidget* parent)
    : DlgExtractType(true, std::move(to), parent), strategy(extractor), text(editText), tabWidth(tabs)
{
    setObjectName(QStringLiteral("DlgExtractSuperclass"));
    setWindowTitle(QStringLiteral("Extract SuperClass"));
    setHelpTopic(QStringLiteral("RefactorExSuperclass.html"));
    nameLabel->setText(QStringLiteral("Superclass name:"));
    allAbstract->setText(QStringLiteral("Extract all Method as abstract"));
    rows = strategy.dialogRows(text);
    for (const MemberRow& row : rows)
        members->addRow(row.text, row.ticked, row.box);
    // One check box drives the second box of the rows through the list.
    connect(allAbstract, &QCheckBox::toggled, members, &MemberCheckList::setAllSecondTicked);
}

void DlgExtractSuperclass::accept()
{
    QString chosen;
    // The name is read first, so a refused name leaves the strategy untouched and the loop below
    // does not run twice.
    if (!readName(chosen, QStringLiteral("Please enter superclass name."), QStringLiteral("Invalid superclass name.")))
        return;
    for (int row = 0; row < members->rowCount(); ++row) {
        const MemberRow& entry = rows[size_t(row)];
        // A row without a member is an interface. The strategy is told of it either way, as moved
        // or as kept, whereas an unticked member is simply not passed on.
        if (!entry.member) {
            if (members->isTicked(row))
                strategy.addMovedInterface(entry.text);
            else
                strategy.addKeptInterface(entry.text);
        } else if (members->isTicked(row)) {
            strategy.addMember(entry.member);
            // The second box counts only when the member itself is ticked.
            if (members->isSecondTicked(row))
                strategy.setAbstractMethod(dynamic_cast<const MethodInfo*>(entry.member.get()), true);
        }
    }
    strategy.setSuperclassName(chosen);
    hand(strategy.createOperation(text, tabWidth));
}
