/*
 * Walks the packages and classes of the code model and builds the tree nodes that stand for dotted
 * package names. Both walks hold the symbols write lock for their whole loop, so the visitors run
 * inside it. The node helpers work on the widget alone: they find a node by its column 0 text and
 * keep package pointers in item data.
 */
#include "projectui/PackageTreeSource.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"

#include <QList>
#include <QTreeWidget>

void PackageTreeSource::forEachPackage(PackageManager* manager, const std::function<void(const QString&, PackageInfo*)>& visit)
{
    if (!manager)
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    QList<PackageManager*> managers{ manager };
    // When the given manager is itself the core one, the list stays at one entry and its packages
    // are visited once.
    if (&getGlobalSymbolsDatabase().getCoreManager() != manager)
        managers << &getGlobalSymbolsDatabase().getCoreManager();
    for (PackageManager* m : managers)
        for (const auto& entry : *m->getPackageIndex())
            if (auto* package = dynamic_cast<PackageInfo*>(entry.second.get())) {
                const QString name = QString(package->name.toCString()).trimmed();
                visit(name.isEmpty() ? QStringLiteral("(Default Package)") : name, package);
            }
}

void PackageTreeSource::forEachClass(PackageInfo* package,
                                     const std::function<void(ClassInfo&, const QString&, const QString&)>& visit)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    const QString packageName = QString(package->name.toCString()).trimmed();
    for (const auto& entry : package->classes) {
        auto* classEntry = dynamic_cast<ClassEntry*>(entry.second.get());
        if (!classEntry)
            continue;
        const ClassInfoRef cls = classEntry->getClassInfo();
        const QString simple = QString(classEntry->getSimpleName().toCString());
        // An index entry may resolve to a class whose own package is a different one; it is left
        // out here, as are entries without a class or a name.
        if (!cls || simple.isEmpty() || cls->getPackage() != package)
            continue;
        visit(*cls, simple, packageName.isEmpty() ? simple : packageName + QLatin1Char('.') + simple);
    }
}

QTreeWidgetItem* PackageTreeSource::childNamed(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text)
{
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* candidate = parent ? parent->child(i) : tree->topLevelItem(i);
        if (candidate->text(0) == text)
            return candidate;
    }
    return nullptr;
}

QTreeWidgetItem* PackageTreeSource::nodeForPackage(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& name)
{
    QTreeWidgetItem* node = parent;
    // With a null parent, "java.util" gives a top-level "java" with a child "util"; a later
    // "java.io" reuses "java" and adds only "io".
    for (const QString& segment : name.split(QLatin1Char('.'))) {
        QTreeWidgetItem* child = childNamed(tree, node, segment);
        if (!child)
            child = node ? new QTreeWidgetItem(node, { segment }) : new QTreeWidgetItem(tree, { segment });
        node = child;
    }
    return node;
}

void PackageTreeSource::addPendingPackage(QTreeWidgetItem* node, int role, PackageInfo* package)
{
    // The same package name may come from the project and from the class library.
    QList<QVariant> packages = node->data(0, role).toList();
    // Stored as void*, so a reader has to cast back to PackageInfo*; the item data does not own
    // the package.
    packages.append(QVariant::fromValue(static_cast<void*>(package)));
    node->setData(0, role, packages);
    // Shows the expand arrow even while the node has no child items; without it the node could not
    // be opened to load them.
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}
