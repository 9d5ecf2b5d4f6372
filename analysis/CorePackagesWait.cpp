#include "analysis/CorePackagesWait.h"

#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "platform/WaitWithMessagePump.h"

namespace {
// How often the stop conditions are looked at while the event is not set.
constexpr qint64 TestEveryMs = 100;
}

void waitForCorePackages(PackageOwner* owner, const SourceFileInfo::StopFlags& stopFlags)
{
    auto* manager = dynamic_cast<PackageManager*>(owner);
    if (!manager || manager->isCoreManager())
        return;
    ManualResetEvent& ready = manager->getCoreReadyEvent();
    auto waitEnds = [&] {
        return ready.isSet() || SourceFileInfo::isAnyStopFlagSet(stopFlags) || manager->isClosing()
            || getSymbolsLockState().isCancelled();
    };
    // A wait of another thread than the user interface's is one call of the slice: the loop
    // is this function's own.
    while (!waitEnds())
        WaitWithMessagePump([&](qint64 ms) { return ready.wait(ms < 0 || ms > TestEveryMs ? TestEveryMs : ms); }, TestEveryMs);
}
