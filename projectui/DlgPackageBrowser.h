#pragma once

#include "shell/kit/VemtoDialog.h"

class PackageInfo;
class PackageManager;
class PackageManagerTreeCtrl;
class QListWidget;
class QTreeWidgetItem;

// Picks a class, an interface (added to a list) or a package from the packages of a
// project's package manager and of the JDK's class library.
class DlgPackageBrowser : public VemtoDialog
{
    Q_OBJECT
public:
    enum Mode { PickClass = 1, AddInterface = 2, PickPackage = 3 };

    explicit DlgPackageBrowser(QWidget* parent = nullptr);

    // Set before OnInitDialog: the project's package manager (none: an empty tree), the
    // mode, the name to preselect and (AddInterface) the list that receives the pick.
    void setPackageManager(PackageManager* manager) { m_manager = manager; }
    void setMode(Mode mode) { m_mode = mode; }
    void setTargetList(QListWidget* list) { m_target = list; }
    void SetSelection(const QString& text) { m_selection = text; }
    QString GetSelection() const { return m_selection; }

    void OnInitDialog();
    void OnOK();
    void OnItemExpanding(QTreeWidgetItem* item);
    PackageManagerTreeCtrl* tree() const { return m_tree; }

private:
    void FillPackageTree();
    void AddPackageNode(QTreeWidgetItem* parent, const QString& name, PackageInfo* package);
    void AddClassNodes(QTreeWidgetItem* node, PackageInfo* package);
    bool SelectPath(QTreeWidgetItem* node, const QString& path);

    PackageManager* m_manager = nullptr;
    Mode m_mode = PickClass;
    QListWidget* m_target = nullptr;
    QString m_selection;
    PackageManagerTreeCtrl* m_tree = nullptr;
};
