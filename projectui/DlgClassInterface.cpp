/*
 * Shows the project's packages as a tree and lets the user tick interfaces in it. Filling the tree
 * creates the package nodes alone and leaves their packages as pending item data; the first
 * expansion of a node turns that data into checkable interface items and clears it. The result is
 * read from the ticked items, so an interface can be picked once its package has been expanded.
 */
#include "projectui/DlgClassInterface.h"

#include "projectui/CheckBoxTreeCtrl.h"
#include "projectui/PackageTreeSource.h"
#include "projectui/PageControls.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "resources/ResourceIds.h"
#include "shell/kit/StringTable.h"

#include <QApplication>
#include <QCheckBox>

using namespace pagecontrols;

namespace {
// Item data: the package still to load (a node's first expansion), or the dotted name of
// an interface.
const int PackageRole = Qt::UserRole;
const int InterfaceRole = Qt::UserRole + 1;
} // namespace

DlgClassInterface::DlgClassInterface(QDialog* owner, PackageManager* manager)
    : DlgWizardPane(DialogIds::ClassInterface, owner), m_manager(manager)
{
    SetClientSize(300, 200);
    setWindowTitle(LoadResourceString(StringIds::PageInterface));
    setDescription(LoadResourceString(StringIds::PageInterfaceDescription));
    setHelpTopic(QStringLiteral("CreateClassInt.html"));
    m_tree = place(this, new CheckBoxTreeCtrl(this), ControlIds::ClassInterfaceTree, 4, 4, 292, 116);
    m_inherited = check(this, ControlIds::ClassInheritedAbstract, QStringLiteral("&Create inherited abstract methods"), 4, 124, 200, 8);
    m_inherited->setChecked(true);
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { OnItemExpanding(item); });
    FillPackageTree();
}

bool DlgClassInterface::createInheritedAbstract() const
{
    return m_inherited->isChecked();
}

void DlgClassInterface::FillPackageTree()
{
    PackageTreeSource::forEachPackage(m_manager, [this](const QString& name, PackageInfo* package) {
        if (!name.startsWith(QStringLiteral("<JspServlet>")))
            AddPackageNode(nullptr, name, package);
    });
}

void DlgClassInterface::AddPackageNode(QTreeWidgetItem* parent, const QString& name, PackageInfo* package)
{
    // Packages of the same name share one node, which is why its pending data is a list and not a
    // single package.
    PackageTreeSource::addPendingPackage(PackageTreeSource::nodeForPackage(m_tree, parent, name), PackageRole, package);
}

void DlgClassInterface::OnItemExpanding(QTreeWidgetItem* item)
{
    // Cleared data reads as an empty list, so a second expansion stops here and adds no items
    // twice.
    const QList<QVariant> packages = item->data(0, PackageRole).toList();
    if (packages.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const QVariant& package : packages)
        AddInterfaceNodes(item, static_cast<PackageInfo*>(package.value<void*>()));
    item->setData(0, PackageRole, QVariant());
    // A node without interfaces or subpackages has nothing to open, so its expand arrow goes once
    // that is known.
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    QApplication::restoreOverrideCursor();
}

// Classes whose kind lacks bit 0x10 are left out. The name check makes the first package win: if
// two packages of one node both hold Shape, the second Shape is skipped.
void DlgClassInterface::AddInterfaceNodes(QTreeWidgetItem* node, PackageInfo* package)
{
    PackageTreeSource::forEachClass(package, [&](ClassInfo& cls, const QString& simple, const QString& qualified) {
        // A package of the project and one of the class library may both declare it.
        if (!(cls.getKind() & 0x10) || PackageTreeSource::childNamed(m_tree, node, simple))
            return;
        auto* child = new QTreeWidgetItem(node, {simple});
        child->setData(0, InterfaceRole, qualified);
        CheckBoxTreeCtrl::SetCheckable(child);
    });
}

QStringList DlgClassInterface::GetSelectedInterfaces()
{
    QStringList names;
    for (QTreeWidgetItem* item : m_tree->GetCheckedItems()) {
        // Ticked items without an interface name, such as package nodes, give an empty string and
        // are skipped.
        const QString name = item->data(0, InterfaceRole).toString();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}
