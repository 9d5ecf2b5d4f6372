#pragma once

#include <QString>

#include <functional>

class PackageInfo;
class PackageManager;

// The packages that the package trees of the class wizard show: a project's own, then the
// JDK's class library, which its classes extend and implement.
class PackageTreeSource
{
public:
    // Calls visit with each package and its trimmed name ("(Default Package)" for the
    // default one), under the code-model lock; nothing without a manager.
    static void forEachPackage(PackageManager* manager, const std::function<void(const QString& name, PackageInfo* package)>& visit);
};
