#pragma once

#include "shell/kit/VemtoDialog.h"

#include "resources/ResourceIds.h"

#include <functional>
#include <memory>

class MemberCheckList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class RefactorOperation;

// The dialog template that extract interface and extract superclass share: the new type's
// name, the member list (one of two lists; the other stays hidden), the abstract check box and
// Select All, Deselect All, OK, Cancel. Controls carry their ids as object names.
class DlgExtractType : public VemtoDialog
{
    Q_OBJECT
public:
    enum { IDD = DialogIds::ExtractInterface, IDC_NAME_LABEL = ControlIds::ExtractTypeNameLabel, IDC_NAME = ControlIds::ExtractTypeName,
           IDC_INTERFACE_LIST = ControlIds::ExtractInterfaceMembers, IDC_MEMBERS_LABEL = ControlIds::ExtractTypeMembersLabel,
           IDC_SELECT_ALL = ControlIds::ExtractTypeSelectAll, IDC_DESELECT_ALL = ControlIds::ExtractTypeDeselectAll,
           IDC_SUPERCLASS_LIST = ControlIds::ExtractSuperclassMembers, IDC_ALL_ABSTRACT = ControlIds::ExtractTypeAllAbstract };
    using Receiver = std::function<void(std::unique_ptr<RefactorOperation> operation)>;

    MemberCheckList* memberList() const { return members; }
    QLineEdit* nameEdit() const { return name; }
    QCheckBox* abstractBox() const { return allAbstract; }

protected:
    // superclass: the member list is 16974 with a "make abstract" column and 16968 is hidden;
    // else the other way round.
    DlgExtractType(bool superclass, Receiver receiver, QWidget* parent);
    // The trimmed name, or the refusal shown ("Please enter ... name.", "Invalid ... name.").
    bool readName(QString& text, const QString& emptyMessage, const QString& invalidMessage) const;
    void hand(std::unique_ptr<RefactorOperation> operation);

    QLineEdit* name;
    QLabel* nameLabel;
    MemberCheckList* members;
    QTreeWidget* hiddenList;
    QCheckBox* allAbstract;
    QPushButton* ok;

private:
    Receiver receiver;
};
