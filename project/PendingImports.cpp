/*
 * Walks the folder tree depth first and has Java sources resolve their imports again, holding a
 * child's open lock while it is visited.
 */
#include "project/PendingImports.h"

#include "analysis/SourceFileInfo.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmJavaSource.h"

void resolvePendingImports(const AdmFolder& folder, const std::vector<const std::atomic<bool>*>& stopFlags)
{
    for (const auto& child : folder.children()) {
        const int handle = child->openLockHandle();
        // A negative handle skips the child, and for a folder its whole subtree; there is no lock
        // to close then.
        if (handle < 0)
            continue;
        if (auto* sub = dynamic_cast<const AdmFolder*>(child.get())) {
            resolvePendingImports(*sub, stopFlags);
        } else if (auto* file = dynamic_cast<const AdmFile*>(child.get())) {
            AdmJavaSource* java = file->getSource() ? file->getJavaSource() : nullptr;
            if (java && java->info().packageManager)
                java->info().resolveImports(SourceFileInfo::StopFlags(stopFlags));
        }
        child->closeLockHandle(handle);
    }
}
