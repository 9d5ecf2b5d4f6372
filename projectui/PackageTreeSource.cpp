#include "projectui/PackageTreeSource.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"

#include <QList>

void PackageTreeSource::forEachPackage(PackageManager* manager, const std::function<void(const QString&, PackageInfo*)>& visit)
{
    if (!manager)
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    QList<PackageManager*> managers{ manager };
    if (&getGlobalSymbolsDatabase().getCoreManager() != manager)
        managers << &getGlobalSymbolsDatabase().getCoreManager();
    for (PackageManager* m : managers)
        for (const auto& entry : *m->getPackageIndex())
            if (auto* package = dynamic_cast<PackageInfo*>(entry.second.get())) {
                const QString name = QString(package->name.toCString()).trimmed();
                visit(name.isEmpty() ? QStringLiteral("(Default Package)") : name, package);
            }
}
