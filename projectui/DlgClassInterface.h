#pragma once

#include "shell/kit/DlgWizardPane.h"

#include <QStringList>

class CheckBoxTreeCtrl;
class PackageManager;
class PackageInfo;
class QCheckBox;
class QTreeWidgetItem;

// Second page of the new class wizard: the interfaces to implement, picked in a tree of
// the project's packages whose interfaces are loaded when a package is expanded.
class DlgClassInterface : public DlgWizardPane
{
    Q_OBJECT
public:
    DlgClassInterface(QDialog* owner, PackageManager* manager);

    // The dotted names of the ticked interfaces, in pre-order of the tree.
    QStringList GetSelectedInterfaces();
    bool createInheritedAbstract() const;
    CheckBoxTreeCtrl* tree() const { return m_tree; }

    void FillPackageTree();
    void OnItemExpanding(QTreeWidgetItem* item);

private:
    void AddPackageNode(QTreeWidgetItem* parent, const QString& name, PackageInfo* package);
    void AddInterfaceNodes(QTreeWidgetItem* node, PackageInfo* package);

    PackageManager* m_manager;
    CheckBoxTreeCtrl* m_tree = nullptr;
    QCheckBox* m_inherited = nullptr;
};
