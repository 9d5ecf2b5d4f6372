#pragma once

#include <string>

class SourceFileInfo;

// The model of one parsed file in a stable text form: package, imports, classes with flags
// and supertypes, fields and methods with signatures and positions, statement scopes with
// their locals, and the declaration errors. The caller holds the model's write lock.
std::string dumpSourceModel(SourceFileInfo& file);
