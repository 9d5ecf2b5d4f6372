/*
 * Remembers names resolved from each unit and, through a thread-local pointer, makes the newest
 * memo the active one; it holds the memo before it and puts that back when destroyed, so memos
 * must end in reverse order of creation.
 */
#include "codemodel/ClassNameMemo.h"

namespace {
thread_local ClassNameMemo* activeMemo = nullptr;
}

ClassNameMemo::ClassNameMemo()
    : previous(activeMemo)
{
    activeMemo = this;
}

ClassNameMemo::~ClassNameMemo()
{
    activeMemo = previous;
}

ClassNameMemo* ClassNameMemo::active()
{
    return activeMemo;
}

bool ClassNameMemo::find(const CodeUnit* unit, const QualifiedName& name, bool nested, antlr_improved::RefCount<ClassInfo>& result) const
{
    auto it = units.find(unit);
    if (it == units.end())
        return false;
    for (const Entry& entry : it->second.entries)
        if (entry.nested == nested && entry.name == name) {
            // A remembered null is a hit too: true says that the name was stored, not that a class
            // exists.
            result = entry.result;
            return true;
        }
    return false;
}

void ClassNameMemo::store(CodeUnit* unit, const QualifiedName& name, bool nested, const antlr_improved::RefCount<ClassInfo>& result)
{
    Unit& slot = units[unit];
    // Only a counted unit is held: taking the first count of an uncounted one would free it.
    if (!slot.keep && unit->ref)
        slot.keep = CodeUnitRef(unit);
    slot.entries.push_back(Entry{name, nested, result});
}
