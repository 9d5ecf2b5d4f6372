/*
 * Shows packages as a tree, adds class nodes only when a package is expanded or searched, and
 * returns the choice in the way the mode asks for. OnInitDialog reads the mode, manager and
 * selection, so the setters must run before it. Outside PickPackage mode a package node holds its
 * PackageInfo pointers as pending work; OnItemExpanding takes them away and puts class nodes in
 * their place, each carrying its dotted name. OnOK reads that name, or the node's path, from the
 * selected node.
 */
#include "projectui/DlgPackageBrowser.h"

#include "projectui/PackageTreeSource.h"
#include "projectui/PageControls.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "shell/kit/PromptService.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

using namespace pagecontrols;

namespace {

// The value is a list because one node can stand for several packages; it is emptied once their
// classes are in the tree.
const int PackageRole = Qt::UserRole;     // packages whose classes are still to be added
const int ClassRole = Qt::UserRole + 1;   // the dotted name of a class node
const QString DefaultPackage = QStringLiteral("(Default Package)");

} // namespace

DlgPackageBrowser::DlgPackageBrowser(QWidget* parent)
    : VemtoDialog(DialogIds::PackageBrowser, parent)
{
    setWindowTitle(QStringLiteral("Package Browser"));
}

void DlgPackageBrowser::OnInitDialog()
{
    SetClientSize(220, 250);
    label(this, ControlIds::PackageBrowserLabel, QString(), 4, 4, 212, 14);
    m_tree = place(this, new PackageManagerTreeCtrl(this), ControlIds::PackageBrowserTree, 4, 18, 212, 206,
                   AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    m_tree->setHeaderHidden(true);
    const bool adding = m_mode == AddInterface;
    auto* cancel = place(this, new QPushButton(adding ? QStringLiteral("&Close") : QStringLiteral("&Cancel"), this), PromptService::IDCANCEL,
                         166, 232, 50, 14, AnchorRight | AnchorBottom);
    auto* ok = place(this, new QPushButton(adding ? QStringLiteral("&Add") : QStringLiteral("&OK"), this), PromptService::IDOK, 112, 232, 50,
                     14, AnchorRight | AnchorBottom);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { OnItemExpanding(item); });
    FillPackageTree();
    QString selection = m_selection;
    // A name without a dot is looked up in the default package: "Main" becomes "(Default
    // Package).Main". An empty name becomes "(Default Package).", whose remainder is empty, so the
    // search ends on the package node itself.
    if (!selection.contains(QLatin1Char('.')))
        selection = DefaultPackage + QLatin1Char('.') + selection;
    SelectPath(nullptr, selection);
}

void DlgPackageBrowser::FillPackageTree()
{
    PackageTreeSource::forEachPackage(m_manager, [this](const QString& name, PackageInfo* package) { AddPackageNode(nullptr, name, package); });
}

void DlgPackageBrowser::AddPackageNode(QTreeWidgetItem* parent, const QString& name, PackageInfo* package)
{
    QTreeWidgetItem* node = PackageTreeSource::nodeForPackage(m_tree, parent, name);
    // In PickPackage mode nothing is left pending, so the tree holds packages alone.
    if (m_mode != PickPackage)
        PackageTreeSource::addPendingPackage(node, PackageRole, package);
}

void DlgPackageBrowser::OnItemExpanding(QTreeWidgetItem* item)
{
    const QList<QVariant> packages = item->data(0, PackageRole).toList();
    // Class nodes and packages already expanded have nothing pending, which makes repeated calls
    // harmless.
    if (packages.isEmpty() || m_mode == PickPackage)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The role is cleared before the classes are added, so a later expansion does not add them
    // again; the loop runs over the copy taken above.
    item->setData(0, PackageRole, QVariant());
    for (const QVariant& package : packages)
        AddClassNodes(item, static_cast<PackageInfo*>(package.value<void*>()));
    // Subpackages count as children too, so the expander goes only when the node has neither
    // subpackages nor classes that fit the mode.
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    QApplication::restoreOverrideCursor();
}

void DlgPackageBrowser::AddClassNodes(QTreeWidgetItem* node, PackageInfo* package)
{
    PackageTreeSource::forEachClass(package, [&](ClassInfo& cls, const QString& simple, const QString& qualified) {
        // PickClass drops every kind from 16 up, while AddInterface keeps the kinds with bit 0x10
        // set. Kind 17 is thus shown only for AddInterface, and kind 32 for neither, as its bit
        // 0x10 is clear.
        const bool isInterface = cls.getKind() & 0x10;
        if ((m_mode == PickClass && cls.getKind() >= 16) || (m_mode == AddInterface && !isInterface))
            return;
        // The first node of a name wins, so a class found again in another package of the same
        // node adds no second row.
        if (PackageTreeSource::childNamed(m_tree, node, simple))
            return;
        auto* child = new QTreeWidgetItem(node, { simple });
        child->setData(0, ClassRole, qualified);
    });
}

bool DlgPackageBrowser::SelectPath(QTreeWidgetItem* node, const QString& path)
{
    const int dot = path.indexOf(QLatin1Char('.'));
    const QString segment = dot >= 0 ? path.left(dot) : path;
    const QString rest = dot >= 0 ? path.mid(dot + 1) : QString();
    // Classes are loaded only for the node that should hold the last segment. For "java.util.List"
    // the search walks "java" and "util" through package nodes, then fills "util" before looking
    // for "List".
    if (dot < 0 && node)
        OnItemExpanding(node);
    QTreeWidgetItem* child = PackageTreeSource::childNamed(m_tree, node, segment);
    // A missing segment ends the search and leaves the tree's selection untouched.
    if (!child)
        return false;
    if (rest.isEmpty()) {
        m_tree->selectAndFocus(child);
        return true;
    }
    return SelectPath(child, rest);
}

void DlgPackageBrowser::OnOK()
{
    // Clearing first means that OK with no node selected, or with a package node in PickClass
    // mode, returns an empty name.
    m_selection.clear();
    QTreeWidgetItem* node = m_tree ? m_tree->firstSelectedItem() : nullptr;
    if (node) {
        const QString className = node->data(0, ClassRole).toString();
        if (m_mode == PickClass) {
            m_selection = className;
        } else if (m_mode == PickPackage) {
            QStringList segments;
            // Walking up from "util" under "java" prepends each text, giving "java.util".
            for (QTreeWidgetItem* n = node; n; n = n->parent())
                segments.prepend(n->text(0));
            m_selection = segments.join(QLatin1Char('.'));
        } else if (m_target && !className.isEmpty() && m_target->findItems(className, Qt::MatchExactly).isEmpty()) {
            m_target->addItem(className);
        }
    }
    accept();
}
