/*
 * Finds or creates packages by dotted name in one table, ranks class path entries by position, and
 * opens jars on request without caching them. Separately, a process-wide slot holds the
 * loose-class owner; while it is empty, a lazily built fallback answers instead.
 */
#include "codemodel/SimplePackageOwner.h"

#include "codemodel/Delta.h"
#include "codemodel/JarReader.h"

#include <atomic>

SimplePackageOwner::~SimplePackageOwner()
{
    // A package may outlive the table through other references, so its back pointer is cleared
    // before this owner disappears.
    for (auto& entry : packages)
        if (PackageInfo* package = dynamic_cast<PackageInfo*>(entry.second.get())) {
            package->releaseClasses();
            package->owner = nullptr;
        }
}

int SimplePackageOwner::classPathRank(const String& path) const
{
    for (size_t i = 0; i < classPath.size(); ++i)
        if (classPath[i].equals(path))
            return int(i);
    // Unlisted paths rank behind every listed one: with {a, b}, b gives 1 and c gives INT_MAX.
    return INT_MAX;
}

PackageInfo* SimplePackageOwner::findOrCreatePackage(const String& dottedName)
{
    if (LSymbolRef found = packages.get(dottedName))
        if (PackageInfo* package = dynamic_cast<PackageInfo*>(found.get()))
            return package;
    PackageInfoRef package(new PackageInfo(this));
    package->setName(dottedName);
    package->systemFlag = true;
    packages.add(LSymbolRef(package));
    return package.get();
}

JarReader* SimplePackageOwner::openJar(const String& path)
{
    auto* reader = new JarReader(path);
    if (!reader->open()) {
        delete reader;
        return nullptr;
    }
    return reader;
}

void SimplePackageOwner::releaseJar(JarReader* reader)
{
    delete reader;
}

void SimplePackageOwner::removePackageFromModel(PackageInfo* package)
{
    recordRemoved(package);
    package->releaseClasses();
    // Comes last because dropping the table's reference may destroy the package.
    packages.remove(package);
}

namespace {
std::atomic<PackageOwner*>& looseOwnerSlot()
{
    static std::atomic<PackageOwner*> slot{nullptr};
    return slot;
}
}

PackageOwner* getLooseClassOwner()
{
    if (PackageOwner* owner = looseOwnerSlot().load())
        return owner;
    static SimplePackageOwner* fallback = new SimplePackageOwner(); // lives to the end of the process
    return fallback;
}

// Takes no ownership; passing null brings the fallback back.
void setLooseClassOwner(PackageOwner* owner)
{
    looseOwnerSlot().store(owner);
}
