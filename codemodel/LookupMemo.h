#pragma once

#include "codemodel/ClassInfo.h"
#include "codemodel/CodeUnit.h"
#include "codemodel/QualifiedName.h"
#include "codemodel/WriteHoldCount.h"

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <memory_resource>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Remembers what lookups from a unit found while one thread holds the model lock without a
// break: class names resolved from the unit and the unit's lookup scopes. Nothing else can
// change the model then, so the same question from the same unit has the same answer. A holder
// that gives the lock back for a moment brackets the break with noteRelease() and noteRetake():
// the memo survives it only when nobody else held the lock in between. Only one memo is active
// on a thread; lookups without one are not remembered.
class LookupMemo
{
public:
    // A unit's lookup scopes in collection order, and each scope unit's entries among them.
    // A list may be one part of a longer one: a class's part (the class and its supertypes,
    // only classes, each once) goes on with the part of what encloses the class, shared by
    // every class nested there, down to a last part (what encloses the outermost class, and
    // java.lang).
    struct Scopes
    {
        using allocator_type = std::pmr::polymorphic_allocator<std::byte>;
        explicit Scopes(const CodeUnit::LookupScopeList& collected, const allocator_type& alloc = {})
            : list(collected.begin(), collected.end(), alloc), groups(alloc), visitedKeys(alloc)
        {
        }
        Scopes(const Scopes&) = delete;
        Scopes& operator=(const Scopes&) = delete;

        std::pmr::vector<CodeUnit::LookupScope> list;
        std::pmr::map<const CodeUnit*, std::pmr::vector<const CodeUnit::LookupScope*>> groups;
        // The part that follows, and the last part (this one when none follows).
        const Scopes* next = nullptr;
        const Scopes* last = this;
        // Entries and scope units of this part and those after it.
        size_t entriesFrom = 0;
        size_t unitsFrom = 0;
        // The last part as collected on its own differs from the end of the whole list: one of
        // its scopes is passed over when a class part before it lists it.
        bool lastPartDiffers = false;
        // Last parts: what its collection marked as visited (a class part may list one of them).
        std::pmr::set<const CodeUnit*> visitedKeys;
    };

    LookupMemo();
    ~LookupMemo();
    LookupMemo(const LookupMemo&) = delete;
    LookupMemo& operator=(const LookupMemo&) = delete;

    void clear();

    // Call just before giving the lock back, and noteRetake() just after taking it again: when
    // another hold came between (a writer may have changed any class), all is forgotten. What
    // is kept is bounded: a check of a large file asks from ever new units, and past a few
    // thousand of them the memo only costs memory.
    void noteRelease()
    {
        if (units.size() > KeptUnits)
            clear();
        holdsAtRelease = modelWriteHoldCount();
    }
    void noteRetake()
    {
        if (modelWriteHoldCount() != holdsAtRelease + 1)
            clear();
    }

    // Whether anything is remembered.
    bool isEmpty() const { return units.empty(); }

    // The active memo of this thread, or null.
    static LookupMemo* active();

    // nested tells apart resolutions made inside a scope walk, which see fewer names.
    bool find(const CodeUnit* unit, const QualifiedName& name, bool nested, antlr_improved::RefCount<ClassInfo>& result) const;
    void store(CodeUnit* unit, const QualifiedName& name, bool nested, const antlr_improved::RefCount<ClassInfo>& result);

    // The class a simple name denotes as the unit and the scopes around it declare it (see
    // resolveClassName), null among them when none does.
    bool findEnclosingClassName(const CodeUnit* unit, const String& name, LSymbolRef& result) const;
    void storeEnclosingClassName(CodeUnit* unit, const String& name, const LSymbolRef& result);

    // The scopes a lookup of the given kind collected from the unit, or null.
    const Scopes* findScopes(const CodeUnit* unit, int kind) const;
    // Keeps a copy of what was collected, to be grouped by the caller before it is used.
    Scopes& storeScopes(CodeUnit* unit, int kind, const CodeUnit::LookupScopeList& collected);
    // Whether a list of that many scopes may still be kept. The lists of units nested in one
    // another grow with their depth, so what all of them hold grows with its square: past a
    // bound they are collected afresh for each lookup instead of kept.
    bool hasRoomForScopes(size_t count) const { return keptScopeEntries + count <= KeptScopeEntries; }

    // Names with more members in the index than a walk along them is worth: their lookups
    // go by scope at once. It only picks the path; both find the same.
    bool isCommonName(const QString& name) const { return commonNames.count(name) != 0; }
    void noteCommonName(const QString& name) { commonNames.insert(name); }

private:
    static constexpr size_t KeptUnits = 4096;
    static constexpr size_t KeptScopeEntries = size_t(1) << 17;
    static constexpr size_t ArenaFirstBlock = size_t(16) << 10;

    using Allocator = std::pmr::polymorphic_allocator<std::byte>;
    struct Entry
    {
        QualifiedName name;
        bool nested = false;
        antlr_improved::RefCount<ClassInfo> result;
    };
    struct Unit
    {
        using allocator_type = Allocator;
        explicit Unit(const allocator_type& alloc)
            : entries(alloc), enclosingNames(alloc), scopes(alloc)
        {
        }
        CodeUnitRef keep; // the key's address stays this unit's while it is remembered
        std::pmr::vector<Entry> entries;
        std::pmr::vector<std::pair<String, LSymbolRef>> enclosingNames;
        // In the arena, never destroyed one by one: a part holds nothing but arena memory.
        std::pmr::vector<std::pair<int, Scopes*>> scopes;
    };
    using Units = std::pmr::unordered_map<const CodeUnit*, Unit>;
    Unit& slotFor(CodeUnit* unit);

    // Everything remembered lives here and goes in one step: a deep nest leaves tens of
    // thousands of small nodes, which freed one by one cost more than finding them did.
    // Declared first, so that it outlives what is made in it.
    std::pmr::monotonic_buffer_resource arena{ArenaFirstBlock};
    Units units{&arena};
    std::unordered_set<QString> commonNames;
    size_t keptScopeEntries = 0;
    LookupMemo* previous = nullptr;
    uint64_t holdsAtRelease = 0;
};
