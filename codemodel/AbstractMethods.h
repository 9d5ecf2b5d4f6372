#pragma once

#include "codemodel/ClassInfo.h"
#include "codemodel/MethodInfo.h"

#include <vector>

// The methods a concrete class must still implement when it extends or implements cls:
// the abstract methods of cls and of its supertypes, most derived first, each signature once.
// A default, static or private interface method is not among them, and neither is a method
// whose signature a more derived type already declares. The caller holds the model's lock.
std::vector<MethodInfoRef> collectAbstractMethods(const ClassInfo& cls);
