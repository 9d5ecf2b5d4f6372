/*
 * Remembers the answers of name lookups and the collected scopes for each code unit. Constructing
 * a memo makes it the thread's active one and destroying it restores the previous, so memos must
 * end in reverse order on the thread that made them. The find methods only read, while the store
 * methods create the unit's slot through slotFor.
 */
#include "codemodel/LookupMemo.h"

namespace {
thread_local LookupMemo* activeMemo = nullptr;
}

LookupMemo::LookupMemo()
    : previous(activeMemo)
{
    activeMemo = this;
}

LookupMemo::~LookupMemo()
{
    activeMemo = previous;
}

void LookupMemo::clear()
{
    // The units go first (they hold counts of model objects); the parts in the arena need no
    // destruction: all they hold is arena memory.
    Units(&arena).swap(units);
    arena.release();
    commonNames.clear();
    keptScopeEntries = 0;
}

LookupMemo* LookupMemo::active()
{
    return activeMemo;
}

LookupMemo::Unit& LookupMemo::slotFor(CodeUnit* unit)
{
    // Creates an empty slot on first use. Slots are keyed by address, so the count taken below
    // also keeps a counted unit's address from being reused while its answers are kept.
    Unit& slot = units[unit];
    // Only a counted unit is held: taking the first count of an uncounted one would free it.
    if (!slot.keep && unit->ref)
        slot.keep = CodeUnitRef(unit);
    return slot;
}

bool LookupMemo::find(const CodeUnit* unit, const QualifiedName& name, bool nested, antlr_improved::RefCount<ClassInfo>& result) const
{
    auto it = units.find(unit);
    if (it == units.end())
        return false;
    for (const Entry& entry : it->second.entries)
        if (entry.nested == nested && entry.name == name) {
            // True means an answer is kept, and that answer may be an empty reference.
            result = entry.result;
            return true;
        }
    return false;
}

void LookupMemo::store(CodeUnit* unit, const QualifiedName& name, bool nested, const antlr_improved::RefCount<ClassInfo>& result)
{
    // Duplicates are not checked for; find would return the earlier entry.
    slotFor(unit).entries.push_back(Entry{name, nested, result});
}

bool LookupMemo::findEnclosingClassName(const CodeUnit* unit, const String& name, LSymbolRef& result) const
{
    auto it = units.find(unit);
    if (it == units.end())
        return false;
    for (const auto& entry : it->second.enclosingNames)
        if (entry.first == name) {
            result = entry.second;
            return true;
        }
    return false;
}

void LookupMemo::storeEnclosingClassName(CodeUnit* unit, const String& name, const LSymbolRef& result)
{
    slotFor(unit).enclosingNames.emplace_back(name, result);
}

const LookupMemo::Scopes* LookupMemo::findScopes(const CodeUnit* unit, int kind) const
{
    auto it = units.find(unit);
    if (it == units.end())
        return nullptr;
    for (const auto& entry : it->second.scopes)
        if (entry.first == kind)
            return entry.second;
    return nullptr;
}

LookupMemo::Scopes& LookupMemo::storeScopes(CodeUnit* unit, int kind, const CodeUnit::LookupScopeList& collected)
{
    auto& list = slotFor(unit).scopes;
    // The list holds only a pointer, so the returned reference survives the list's growth, but not
    // clear().
    Scopes* scopes = Allocator(&arena).new_object<Scopes>(collected);
    keptScopeEntries += collected.size();
    list.emplace_back(kind, scopes);
    return *scopes;
}
