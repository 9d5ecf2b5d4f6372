#pragma once

#include <QString>

#include <functional>

class ClassInfo;
class PackageInfo;
class PackageManager;
class QTreeWidget;
class QTreeWidgetItem;

// The packages that the package trees of the class wizard show: a project's own, then the
// JDK's class library, which its classes extend and implement.
class PackageTreeSource
{
public:
    // Calls visit with each package and its trimmed name ("(Default Package)" for the
    // default one), under the code-model lock; nothing without a manager.
    static void forEachPackage(PackageManager* manager, const std::function<void(const QString& name, PackageInfo* package)>& visit);
    // Calls visit with each class the package itself declares (its simple and dotted
    // names), under the code-model lock.
    static void forEachClass(PackageInfo* package,
                             const std::function<void(ClassInfo& cls, const QString& simple, const QString& qualified)>& visit);
    // A tree's child (a top-level item without parent) with this text, or null.
    static QTreeWidgetItem* childNamed(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text);
    // The node of a dotted package name below parent, one segment a level, made where
    // missing: each name has one node, however many managers hold a package of it.
    static QTreeWidgetItem* nodeForPackage(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& name);
    // Adds a package to those a node loads on its first expansion (kept in role).
    static void addPendingPackage(QTreeWidgetItem* node, int role, PackageInfo* package);
};
