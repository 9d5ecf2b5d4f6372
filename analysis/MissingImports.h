#pragma once

#include "analysis/ImportStatements.h"
#include "foundation/String.h"

#include <string>

class SourceFileInfo;

// Result bits of SourceFileInfo::findMissingImports and its steps (OR-ed).
enum MissingImportFlags {
    ImportNameNotFound = 1,    // a name was found nowhere (logged "MISSING: " + name)
    ImportNameSkipped = 2,     // a name does not start with an ASCII capital letter
    ImportNameIsOwnClass = 4,  // a name is a class of the file or of its package
    ImportNameAmbiguous = 8    // a name has more than one candidate class
};

// Finds the classes that could be imported for one simple class name and records them
// in the candidate map and in the file's imports. Answers 0 or one of the flags 1, 2, 4.
int findImportCandidates(SourceFileInfo& file, const String& name, ImportStatements::ImportedEntries& candidates);
// The import lines of the file's imported entries: "import a.b.C;" per class, an
// alternative of an ambiguous name after two blanks. Answers 0 or 8.
int formatImportLines(SourceFileInfo& file, std::string& out);
