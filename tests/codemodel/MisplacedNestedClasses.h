#pragma once

// Where the nested classes of a package stand: each nested entry's stub in its enclosing
// entry's class (or waiting in its own entry while that class is not had), each nested class
// read from a class file hanging in that class.

#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/PackageInfo.h"

#include <string>
#include <vector>

// What stands elsewhere, one line each. Only addresses are compared: a class let go may be
// freed. The caller holds the model's lock.
inline std::vector<std::string> misplacedNestedClasses(PackageInfo& package)
{
    std::vector<std::string> misplaced;
    for (auto& item : package.classes) {
        auto* entry = dynamic_cast<ClassEntry*>(item.second.get());
        if (!entry)
            continue;
        const QString flat = entry->getFlatName().toCString();
        const int dollar = int(flat.lastIndexOf(QLatin1Char('$')));
        if (dollar < 0)
            continue;
        const ClassEntryRef outer = package.findEntry(String(flat.left(dollar)));
        const CodeUnit* enclosing = outer ? outer->details.get() : nullptr;
        const CodeUnit* stubPlace = entry->stub->parent;
        if (stubPlace != entry && (!enclosing || stubPlace != enclosing))
            misplaced.push_back(flat.toStdString() + ": the stub stands in a class that is not its enclosing class");
        if (entry->details && entry->details->fromClassFile && entry->details->parent != enclosing)
            misplaced.push_back(flat.toStdString() + ": the class hangs in a class that is not its enclosing class");
    }
    return misplaced;
}
