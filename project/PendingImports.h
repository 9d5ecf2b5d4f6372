#pragma once

#include <atomic>
#include <vector>

class AdmFolder;

// Imports that named nothing when their file was parsed (a package whose files were parsed
// after it) are looked up again in every parsed Java source below the folder, so that what
// the files' names refer to does not depend on the order in which they were parsed.
void resolvePendingImports(const AdmFolder& folder, const std::vector<const std::atomic<bool>*>& stopFlags = {});
