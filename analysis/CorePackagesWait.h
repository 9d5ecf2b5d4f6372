#pragma once

#include "analysis/SourceFileInfo.h"

class PackageOwner;

// Names of a check resolve against the JDK's packages: a project's manager that registered
// while they were loading gets them later. Waits until the owner has them (the core manager
// has them by construction); a stop flag, the owner's closing or a cancelled model ends the
// wait. A user-interface thread serves the message layer meanwhile.
void waitForCorePackages(PackageOwner* owner, const SourceFileInfo::StopFlags& stopFlags);
