/*
 * Builds the controls shared by the extraction dialogs: a name field, a member list, an abstract
 * check box and the selection buttons. Subclasses set the captions and fill the list, and their
 * accept() calls readName() first and hand() last. The superclass flag decides which kind of list
 * is shown.
 */
#include "refactor/ui/DlgExtractType.h"

#include "refactor/RefactorOperation.h"
#include "refactor/ui/MemberCheckList.h"

#include "foundation/NameChecks.h"
#include "shell/kit/PromptService.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DlgExtractType::DlgExtractType(bool superclass, Receiver to, QWidget* parent) : VemtoDialog(IDD, parent), receiver(std::move(to))
{
    SetClientSize(224, 192);
    nameLabel = new QLabel(this);
    nameLabel->setObjectName(QString::number(IDC_NAME_LABEL));
    name = new QLineEdit(this);
    name->setObjectName(QString::number(IDC_NAME));
    auto* membersLabel = new QLabel(QStringLiteral("Members to extract:"), this);
    membersLabel->setObjectName(QString::number(IDC_MEMBERS_LABEL));
    members = new MemberCheckList(superclass, QStringLiteral("make abstract"), QStringLiteral("member"), this);
    members->setObjectName(QString::number(superclass ? IDC_SUPERCLASS_LIST : IDC_INTERFACE_LIST));
    // The list's control id depends on the flag. The id not in use goes to a hidden tree, so both
    // ids can be found in either form of the dialog.
    hiddenList = new QTreeWidget(this);
    hiddenList->setObjectName(QString::number(superclass ? IDC_INTERFACE_LIST : IDC_SUPERCLASS_LIST));
    hiddenList->hide();
    allAbstract = new QCheckBox(this);
    allAbstract->setObjectName(QString::number(IDC_ALL_ABSTRACT));
    auto* selectAll = new QPushButton(QStringLiteral("Select All"), this);
    selectAll->setObjectName(QString::number(IDC_SELECT_ALL));
    auto* deselectAll = new QPushButton(QStringLiteral("Deselect All"), this);
    deselectAll->setObjectName(QString::number(IDC_DESELECT_ALL));
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    // The lower controls stay at the bottom while the list between takes up the extra height. The
    // list ends at 36 + 120 = 156, where the check box begins, and the buttons end at 174 + 14 =
    // 188 of 192, leaving a margin of 4.
    const int bottom = AnchorLeft | AnchorBottom;
    AddAnchoredControlDlu(nameLabel, 4, 6, 66, 14, AnchorLeft | AnchorTop);
    AddAnchoredControlDlu(name, 72, 4, 148, 14, AnchorLeft | AnchorTop | AnchorRight);
    AddAnchoredControlDlu(membersLabel, 4, 22, 80, 14, AnchorLeft | AnchorTop);
    AddAnchoredControlDlu(members, 4, 36, 216, 120, AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    AddAnchoredControlDlu(allAbstract, 4, 156, 216, 14, bottom);
    AddAnchoredControlDlu(selectAll, 4, 174, 50, 14, bottom);
    AddAnchoredControlDlu(deselectAll, 58, 174, 50, 14, bottom);
    AddAnchoredControlDlu(ok, 116, 174, 50, 14, bottom);
    AddAnchoredControlDlu(cancel, 170, 174, 50, 14, bottom);
    SetDefaultButton(this, ok);
    ok->setEnabled(false);
    // Trimmed as in readName(), so a name of spaces alone does not enable OK.
    connect(name, &QLineEdit::textChanged, this, [this](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
    connect(selectAll, &QPushButton::clicked, this, [this] { members->setAllTicked(true); });
    connect(deselectAll, &QPushButton::clicked, this, [this] { members->setAllTicked(false); });
    // accept is virtual, so the click reaches the subclass's override.
    connect(ok, &QPushButton::clicked, this, &DlgExtractType::accept);
    connect(cancel, &QPushButton::clicked, this, &DlgExtractType::reject);
}

// Gives the trimmed name and returns true if it is a valid Java identifier. Otherwise it shows the
// matching message and returns false, and the caller should stop and leave the dialog open. The
// text is written in both cases, so it is usable only after true.
bool DlgExtractType::readName(QString& text, const QString& emptyMessage, const QString& invalidMessage) const
{
    text = name->text().trimmed();
    if (text.isEmpty()) {
        PromptService::messageBox(emptyMessage, PromptService::MB_OK);
        return false;
    }
    if (!IsValidJavaIdentifier(text.toUtf8())) {
        PromptService::messageBox(invalidMessage, PromptService::MB_OK | PromptService::MB_ICONERROR);
        return false;
    }
    return true;
}

// The last step of a subclass's accept(). The qualified call closes the dialog without entering
// that override again, and the receiver, if there is one, takes ownership of the operation
// afterwards.
void DlgExtractType::hand(std::unique_ptr<RefactorOperation> operation)
{
    VemtoDialog::accept();
    if (receiver)
        receiver(std::move(operation));
}
