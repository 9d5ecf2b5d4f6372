#include "codemodel/ScopeLookup.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/LookupMemo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/SymbolsLockState.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace {
const char* const NullAccess = "Invalid access - NULL pointer";

struct Candidate
{
    LSymbolRef symbol;
    int order = 0;
    bool staticContext = false;
    size_t sequence = 0; // member-index order: the first of equal orders wins
};

// Only fields and methods of a class need an instance: member types do not, nor do the
// fields of interfaces and annotation types, which are static whether written so or not.
bool needsInstance(const LSymbol& symbol)
{
    if (!(symbol.getKind() & (CodeUnit::KindField | CodeUnit::KindMethod)) || symbol.isStatic())
        return false;
    auto* owner = dynamic_cast<ClassInfo*>(symbol.parent);
    if (!owner)
        return false;
    return !((symbol.getKind() & CodeUnit::KindField) && (owner->getKind() & (CodeUnit::KindInterface | CodeUnit::KindAnnotation)));
}

// A unit or symbol as a class, or a class stub: the kind test first, as most of them are none
// and the cast costs more than the test (every such class has the class kind).
template <typename Class>
Class* asClassKind(CodeUnit* unit)
{
    return unit && (unit->getKind() & CodeUnit::KindClass) ? dynamic_cast<Class*>(unit) : nullptr;
}

bool candidateBefore(const Candidate& a, const Candidate& b)
{
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
}

// Working lists that lookups borrow and give back emptied, their room kept: a check looks
// up name after name, and each lookup used to make and free three of them. A lookup may
// start another (loading a class resolves names), so each borrows lists of its own.
template <typename T>
class BorrowedVector
{
public:
    BorrowedVector()
    {
        std::vector<std::vector<T>>& s = spares();
        if (!s.empty()) {
            items.swap(s.back());
            s.pop_back();
        }
    }
    ~BorrowedVector()
    {
        items.clear();
        // Kept only while the spares have room (no allocation here, also when unwinding), and
        // never a list grown large by a rare name.
        std::vector<std::vector<T>>& s = spares();
        if (items.capacity() <= KeptCapacity && s.size() < s.capacity())
            s.push_back(std::move(items));
    }
    BorrowedVector(const BorrowedVector&) = delete;
    BorrowedVector& operator=(const BorrowedVector&) = delete;

    std::vector<T>& get() { return items; }

private:
    static constexpr size_t KeptCapacity = 256;
    static constexpr size_t KeptLists = 16;

    static std::vector<std::vector<T>>& spares()
    {
        thread_local std::vector<std::vector<T>> lists = [] {
            std::vector<std::vector<T>> made;
            made.reserve(KeptLists);
            return made;
        }();
        return lists;
    }

    std::vector<T> items;
};

// The scopes of one unit in collection order; a unit may be listed more than once by
// callers that build their own lists (source files with import scopes).
using Scopes = LookupMemo::Scopes;

// Groups a part's entries by unit and counts what it and the parts after it hold.
void groupScopes(Scopes& scopes, const Scopes* next = nullptr)
{
    for (const CodeUnit::LookupScope& scope : scopes.list)
        scopes.groups[scope.unit].push_back(&scope);
    scopes.next = next;
    scopes.last = next ? next->last : &scopes;
    scopes.entriesFrom = scopes.list.size() + (next ? next->entriesFrom : 0);
    scopes.unitsFrom = scopes.groups.size() + (next ? next->unitsFrom : 0);
}

// Whether a unit can be listed in a class's part (which lists only classes).
bool isClassUnit(const CodeUnit* unit)
{
    return unit->getKind() & CodeUnit::KindClass;
}

// The scopes of one lookup: the units it lists itself, each once and in order (walking out
// from inside a class: the blocks, methods and fields up to the class), then a list kept with
// its groups (the class's part, or the unit's whole list), whose orders count on after the
// own ones. A unit is never in both: the class's part holds classes and what lies around the
// class, the own entries only units inside it.
//
// The kept list may be a chain of parts (see LookupMemo::Scopes): the parts in turn are the
// whole list, less the entries of a unit that an earlier part lists already (collected whole,
// the list would pass over a class met before). So a unit's entries are those of the first
// part that lists it, and an entry counts in the order of its place in the parts together.
struct ScopeChain
{
    std::vector<CodeUnit::LookupScope>& own;
    const Scopes* listed = nullptr;

    int listedOrderBase() const { return int(own.size()); }

    // The order of an entry of one of the listed parts.
    int listedOrder(const Scopes* part, const CodeUnit::LookupScope& entry) const
    {
        return listedOrderBase() + int(listed->entriesFrom - part->entriesFrom) + entry.order;
    }

    bool isEmpty() const { return own.empty() && (!listed || listed->entriesFrom == 0); }

    // The scope units (a unit listed in several parts counts in each: the count only picks
    // the way names are taken, not what they find).
    size_t unitCount() const { return own.size() + (listed ? listed->unitsFrom : 0); }

    // The first listed part with entries of unit, or null. Class parts list only classes: any
    // other unit can be only in the last part.
    const Scopes* partListing(const CodeUnit* unit) const
    {
        if (!listed)
            return nullptr;
        for (const Scopes* part = isClassUnit(unit) ? listed : listed->last; part; part = part->next)
            if (part->groups.count(unit))
                return part;
        return nullptr;
    }

    bool isListed(const CodeUnit* unit) const
    {
        for (const CodeUnit::LookupScope& entry : own)
            if (entry.unit == unit)
                return true;
        return partListing(unit) != nullptr;
    }

    // Calls take(entry, order) for the first entry of each listed unit, in list order, until
    // it returns false; false then.
    template <typename Take>
    bool eachFirstListedEntry(Take take) const
    {
        std::set<const CodeUnit*> earlier;
        for (const Scopes* part = listed; part; part = part->next) {
            for (const CodeUnit::LookupScope& entry : part->list)
                if (part->groups.at(entry.unit).front() == &entry && (part == listed || !earlier.count(entry.unit))
                    && !take(entry, listedOrder(part, entry)))
                    return false;
            if (part->next)
                for (const auto& group : part->groups)
                    earlier.insert(group.first);
        }
        return true;
    }

    // Calls take(unit) once for every listed unit.
    template <typename Take>
    void eachListedUnit(Take take) const
    {
        if (listed && !listed->next) {
            for (const auto& group : listed->groups)
                take(group.first);
            return;
        }
        std::set<const CodeUnit*> taken;
        for (const Scopes* part = listed; part; part = part->next)
            for (const auto& group : part->groups)
                if (taken.insert(group.first).second)
                    take(group.first);
    }

    // The first of unit's entries that admits symbol (see admits), with its order; null when
    // none does.
    template <typename Admits>
    const CodeUnit::LookupScope* firstAdmitting(const CodeUnit* unit, Admits admits, int& order) const
    {
        for (const CodeUnit::LookupScope& entry : own)
            if (entry.unit == unit) {
                order = entry.order;
                return admits(entry) ? &entry : nullptr;
            }
        // An entry of a class part admits every symbol of its unit: the entries of later parts
        // never come into it.
        const Scopes* part = partListing(unit);
        if (!part)
            return nullptr;
        for (const CodeUnit::LookupScope* entry : part->groups.at(unit))
            if (admits(*entry)) {
                order = listedOrder(part, *entry);
                return entry;
            }
        return nullptr;
    }
};

bool admits(const CodeUnit::LookupScope& scope, const LSymbol& symbol)
{
    if (scope.names && !std::binary_search(scope.names->begin(), scope.names->end(), symbol.name,
                                           [](const String& a, const String& b) { return a.toCString() < b.toCString(); }))
        return false;
    return !scope.classesOnly || (symbol.getKind() & CodeUnit::KindClass);
}

void appendJavaLang(CodeUnit::LookupScopeList& list, int& counter)
{
    if (PackageInfoRef javaLang = getGlobalSymbolsDatabase().getJavaLangPackage())
        list.push_back(CodeUnit::LookupScope{javaLang.get(), counter++, false, true});
}

// A collected list as a part, not yet grouped: kept in the memo under unit and kind when it has
// room for it, else in owned; null when it has no room and no owned is given. A list with a
// scope of no unit is never kept.
Scopes* storeScopes(const CodeUnit::LookupScopeList& collected, CodeUnit* unit, int kind, LookupMemo* memo, std::unique_ptr<Scopes>* owned)
{
    for (const CodeUnit::LookupScope& scope : collected)
        if (!scope.unit)
            throw NullAccess;
    if (memo && memo->hasRoomForScopes(collected.size()))
        return &memo->storeScopes(unit, kind, collected);
    if (!owned)
        return nullptr;
    *owned = std::make_unique<Scopes>(collected);
    return owned->get();
}

// Keeps a collected list in the memo under unit and kind, or in owned without a memo.
const Scopes* keepScopes(const CodeUnit::LookupScopeList& collected, CodeUnit* unit, int kind, LookupMemo* memo, std::unique_ptr<Scopes>& owned)
{
    Scopes* scopes = storeScopes(collected, unit, kind, memo, &owned);
    groupScopes(*scopes);
    return scopes;
}

// The memo's kinds of the lists below (those of whole lists are never negative): a class's
// part, a class's list collected whole, and the last part from a unit on.
enum ListKind { ClassPartKind = -1, WholeClassListKind = -5, LastPartKind = -9 };

int listKind(ListKind list, bool staticFlag)
{
    return int(list) - ((staticFlag ? 2 : 0) | (isResolvingInScopeWalk() ? 1 : 0));
}

// What a lookup walking out passes from unit on, ungrouped: what unit adds and what encloses
// it, then java.lang; visited holds what the collection marked.
CodeUnit::LookupScopeList collectWalkingOut(CodeUnit* unit, bool staticFlag, CodeUnit::VisitedMap& visited)
{
    CodeUnit::LookupScopeList list;
    int counter = 0;
    unit->collectLookupScopes(list, counter, visited, staticFlag);
    appendJavaLang(list, counter);
    return list;
}

// The last part from unit on, as collected on its own; null when the memo has no room for it.
const Scopes* lastPart(CodeUnit* unit, bool staticFlag, LookupMemo& memo)
{
    const int kind = listKind(LastPartKind, staticFlag);
    if (const Scopes* found = memo.findScopes(unit, kind))
        return found;
    CodeUnit::VisitedMap visited;
    Scopes* part = storeScopes(collectWalkingOut(unit, staticFlag, visited), unit, kind, &memo, nullptr);
    if (!part)
        return nullptr;
    groupScopes(*part);
    for (const auto& key : visited)
        part->visitedKeys.insert(key.first);
    return part;
}

// The list of a class as a chain of parts that the classes nested in one another share: the
// class's part (the class and its supertypes) goes on with the chain of the enclosing class,
// so a nest of N classes keeps N parts, not N lists as deep as the nest. The parts from the
// outermost class's on are made first. Null when the memo has no room; the chain's
// lastPartDiffers tells that it is not the list collected whole.
const Scopes* classChain(ClassInfo* cls, bool staticFlag, LookupMemo& memo)
{
    // The classes without a part yet, innermost first, with the static flag of each.
    std::vector<std::pair<ClassInfo*, bool>> missing;
    const Scopes* next = nullptr;
    for (ClassInfo* c = cls; c;) {
        if ((next = memo.findScopes(c, listKind(ClassPartKind, staticFlag))))
            break;
        missing.emplace_back(c, staticFlag);
        CodeUnit* scopeParent = c->getScopeParent();
        staticFlag = staticFlag || c->isStatic();
        c = dynamic_cast<ClassInfo*>(scopeParent);
        if (!c) {
            if (!scopeParent || !(next = lastPart(scopeParent, staticFlag, memo)))
                return nullptr;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        CodeUnit::LookupScopeList list;
        int counter = 0;
        CodeUnit::VisitedMap visited;
        it->first->addClassLookupScopes(list, counter, visited, it->second);
        Scopes* part = storeScopes(list, it->first, listKind(ClassPartKind, it->second), &memo, nullptr);
        if (!part)
            return nullptr;
        groupScopes(*part, next);
        part->lastPartDiffers = next->lastPartDiffers;
        for (auto key = visited.begin(); key != visited.end() && !part->lastPartDiffers; ++key)
            part->lastPartDiffers = part->last->visitedKeys.count(key->first) != 0;
        next = part;
    }
    return next;
}

// What a lookup walking out passes from a class on: the class, its supertypes, what encloses
// it, then java.lang. The memo keeps it for every unit of the class, as a chain of parts
// (above) or, when the chain's last part differs from the list's end, whole. Collecting it
// loads the supertypes' classes; their members are in the member index before any name is
// looked for in the list.
const Scopes* classScopes(ClassInfo* cls, bool staticFlag, LookupMemo* memo, std::unique_ptr<Scopes>& owned)
{
    const int kind = listKind(WholeClassListKind, staticFlag);
    if (memo) {
        if (const Scopes* chain = classChain(cls, staticFlag, *memo); chain && !chain->lastPartDiffers)
            return chain;
        if (const Scopes* found = memo->findScopes(cls, kind))
            return found;
    }
    CodeUnit::VisitedMap visited;
    return keepScopes(collectWalkingOut(cls, staticFlag, visited), cls, kind, memo, owned);
}

// Fills chain as collectLookupScopes lists the scopes. Walking out from inside a class, the
// units up to the class are listed as the plain units they are (each adds itself and goes on
// to its parent), afresh for every lookup, and the class's part is shared. Other lookups list
// the unit's whole list, which the memo keeps per unit. owned holds a list no memo keeps.
void collectScopes(int mode, CodeUnit* unit, bool walkOut, ScopeChain& chain, LookupMemo* memo, std::unique_ptr<Scopes>& owned)
{
    if (!(mode & LookupMembers) && walkOut) {
        bool staticFlag = false;
        ClassInfo* cls = nullptr;
        for (CodeUnit* u = unit; u && !(cls = asClassKind<ClassInfo>(u)); u = u->parent) {
            chain.own.push_back(CodeUnit::LookupScope{u, int(chain.own.size()), staticFlag, false});
            staticFlag = staticFlag || u->isStatic();
        }
        if (cls) {
            chain.listed = classScopes(cls, staticFlag, memo, owned);
            return;
        }
        // No class around the unit (a source file, a package): all of it is its own.
        chain.own.clear();
    }
    const int memoKind = (mode << 2) | (walkOut ? 2 : 0) | (isResolvingInScopeWalk() ? 1 : 0);
    if (memo)
        if ((chain.listed = memo->findScopes(unit, memoKind)))
            return;
    CodeUnit::LookupScopeList list;
    int counter = 0;
    CodeUnit::VisitedMap visited;
    if (!(mode & LookupMembers)) {
        unit->collectLookupScopes(list, counter, visited, false);
        if (walkOut) {
            appendJavaLang(list, counter);
        } else {
            // Only the unit and what it adds itself (a class adds its supertypes).
            CodeUnit* parent = unit->parent;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (parent && it->unit == parent) {
                    list.erase(it, list.end());
                    break;
                }
        }
    } else {
        ClassInfo* cls = unit->getEnclosingClass();
        if (cls && !(mode == 5 && cls != unit) && !(!walkOut && cls != unit))
            cls->addClassLookupScopes(list, counter, visited, false);
    }
    chain.listed = keepScopes(list, unit, memoKind, memo, owned);
}

// Walking a name's entries costs a step each, looking up one scope's entries a descent of
// the index: past this many steps per listed scope the lookups are cheaper.
constexpr size_t WalkStepsPerScope = 4;

// Takes the index's symbols of name that a listed scope can admit, in index order, and the
// stubs among them, whose class may sit elsewhere. Loading a stub's class may change the
// index, so the symbols are taken out before any is looked at further.
class ListedSymbols
{
public:
    ListedSymbols(SymbolsTable& index, const String& name, const ScopeChain& scopes, std::vector<LSymbolRef>& symbols)
        : index(index), name(name), scopes(scopes), symbols(symbols)
    {
    }

    // All of a rare name's symbols at once, by a walk along its entries; false (and nothing
    // taken) for a name with more entries than the walk is worth.
    bool takeRareName(LookupMemo* memo)
    {
        const QString text = memo ? name.toCString() : QString();
        if (memo && memo->isCommonName(text))
            return false;
        thread_local std::vector<SymbolsTable::Map::const_iterator> walked;
        walked.clear();
        if (index.firstOfName(name, WalkStepsPerScope * (scopes.unitCount() + 1), walked)) {
            for (const auto& it : walked)
                take(it->second);
            return true;
        }
        if (memo)
            memo->noteCommonName(text);
        return false;
    }

    // A common name has thousands of members in the index: the symbols of one listed scope
    // (or the parentless ones, under noScope) by a descent to its entries, in index order.
    void takeScope(const CodeUnit* scope)
    {
        const SymbolsTable::Range range = index.scopeRange(name, scope);
        for (auto it = range.first; it != range.second; ++it)
            take(it->second);
    }

    // A part of one scope's entries: count of them after the first skip, in index order;
    // true when entries follow the part. The range is looked up afresh for every part, as a
    // part looked at may have loaded a class.
    bool takeScopePart(const CodeUnit* scope, size_t skip, size_t count)
    {
        const SymbolsTable::Range range = index.scopeRange(name, scope);
        auto it = range.first;
        for (size_t i = 0; i < skip && it != range.second; ++i)
            ++it;
        for (size_t i = 0; i < count && it != range.second; ++i, ++it)
            take(it->second);
        return it != range.second;
    }

private:
    void take(const LSymbolRef& ref)
    {
        const LSymbol* symbol = ref.get();
        if (symbol
            && (!symbol->parent || scopes.isListed(symbol->parent)
                || ((symbol->getKind() & CodeUnit::KindClass) && dynamic_cast<const ClassStub*>(symbol))))
            symbols.push_back(ref);
    }

    SymbolsTable& index;
    const String& name;
    const ScopeChain& scopes;
    std::vector<LSymbolRef>& symbols;
};

// Makes candidates of taken symbols: each with the first entry of its scope's group that
// admits it, when its kind is wanted and it is visible from the place.
class CandidateMaker
{
public:
    CandidateMaker(std::vector<Candidate>& candidates, const ScopeChain& scopes, CodeUnit* unit, int line, int column, int kinds)
        : candidates(candidates), scopes(scopes), unit(unit), line(line), column(column), kinds(kinds)
    {
    }

    void add(const std::vector<LSymbolRef>& symbols)
    {
        for (LSymbolRef s : symbols) {
            if (!s)
                continue;
            bool resolved = true;
            if (ClassStub* stub = asClassKind<ClassStub>(s.get())) {
                ClassInfoRef details = stub->entry ? stub->entry->getDetailsFor(unit) : ClassInfoRef();
                if (details)
                    s = LSymbolRef(details);
                else
                    resolved = false;
            }
            CodeUnit* p = s->parent;
            if (!p)
                throw NullAccess;
            if (!scopes.isListed(p))
                continue;
            if (!kindMatches(s->getKind(), kinds, resolved) || !isVisibleAt(unit, s.get(), line, column))
                continue;
            int order = 0;
            const LSymbol& symbol = *s;
            if (const CodeUnit::LookupScope* scope
                = scopes.firstAdmitting(p, [&](const CodeUnit::LookupScope& entry) { return admits(entry, symbol); }, order))
                candidates.push_back(Candidate{s, order, scope->staticContext, sequence++});
        }
    }

private:
    std::vector<Candidate>& candidates;
    const ScopeChain& scopes;
    CodeUnit* unit;
    int line, column, kinds;
    size_t sequence = 0;
};

// bestOnly: only the best candidate counts (no overloads are gathered). Then a common name's
// scopes are taken in the order of the list and the gathering ends before a scope whose order
// no candidate of it could beat: a candidate's order is that of an entry of its own scope
// at or after the scope's first, and the orders grow along the list.
void gatherCandidates(int mode, std::vector<Candidate>& candidates, CodeUnit* unit, int line, int column, const String& name, int kinds,
                      bool walkOut, bool bestOnly)
{
    // A check asks for name after name: the lists of classes and whole lists are collected
    // once while its memo is active, the few units inside a class every time.
    LookupMemo* memo = LookupMemo::active();
    BorrowedVector<CodeUnit::LookupScope> ownScopes;
    ScopeChain scopes{ownScopes.get()};
    scopes.own.reserve(8);
    std::unique_ptr<Scopes> owned;
    collectScopes(mode, unit, walkOut, scopes, memo, owned);
    if (scopes.isEmpty())
        return;
    BorrowedVector<LSymbolRef> taken;
    std::vector<LSymbolRef>& symbols = taken.get();
    ListedSymbols listed(getGlobalMemberIndex(), name, scopes, symbols);
    CandidateMaker maker(candidates, scopes, unit, line, column, kinds);
    if (listed.takeRareName(memo)) {
        maker.add(symbols);
        return;
    }
    listed.takeScope(SymbolsTable::noScope);
    if (!bestOnly) {
        // The listed scopes' ranges in turn keep the index order within a scope, which is all
        // that orders candidates of one order (two scopes never share an order).
        for (const CodeUnit::LookupScope& entry : scopes.own)
            listed.takeScope(entry.unit);
        scopes.eachListedUnit([&](const CodeUnit* scope) { listed.takeScope(scope); });
        maker.add(symbols);
        return;
    }
    maker.add(symbols);
    int best = std::numeric_limits<int>::max();
    // A scope's entries are taken a part at a time, each part twice the one before: the
    // first candidate of the scope's own order is the best the scope has (those after it
    // have the same order and come later), so a name declared thousands of times in one
    // scope costs a few looks, not one per declaration.
    constexpr size_t FirstPart = 8;
    auto takeInTurn = [&](const CodeUnit::LookupScope& entry, int order) {
        if (best <= order)
            return false;
        size_t skip = 0;
        for (size_t part = FirstPart;; skip += part, part *= 2) {
            symbols.clear();
            const bool more = listed.takeScopePart(entry.unit, skip, part);
            const size_t before = candidates.size();
            maker.add(symbols);
            for (size_t i = before; i < candidates.size(); ++i)
                best = std::min(best, candidates[i].order);
            if (!more || best <= order)
                break;
        }
        return true;
    };
    for (const CodeUnit::LookupScope& entry : scopes.own)
        if (!takeInTurn(entry, entry.order))
            return;
    // A scope listed more than once is taken at its first entry.
    scopes.eachFirstListedEntry(takeInTurn);
}

void addBestMethods(SymbolsTable& results, std::vector<Candidate> candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(), candidateBefore);
    std::set<QString> keys;
    std::vector<LSymbolRef> kept;
    for (const Candidate& c : candidates) {
        MethodInfo* method = dynamic_cast<MethodInfo*>(c.symbol.get());
        if (!method || !(method->getKind() & CodeUnit::KindMethod))
            continue;
        if (c.staticContext && needsInstance(*method))
            continue;
        if (keys.insert(method->getParameterListText(true, true).toCString()).second)
            kept.push_back(c.symbol);
    }
    for (const LSymbolRef& method : kept)
        results.add(method, 0);
}
}

bool kindMatches(int symbolKind, int wanted, bool resolved)
{
    int w = wanted;
    if (!resolved && (w & 0xFC))
        w = (w & ~0xFF) | (w & 0x3) | CodeUnit::KindClass | (w & 0x8);
    int k = symbolKind;
    if (w & 8) {
        k |= 8;
        k ^= 0xF0;
    }
    const int m = k & w;
    if (m == 0)
        return false;
    if (m & ~0xFC)
        return true;
    return (m & 0xF0) == (w & 0xF0);
}

bool isVisibleAt(CodeUnit* unit, LSymbol* s, int line, int column)
{
    if (!s)
        return false;
    const bool inBlock = s->parent && s->parent->isStatementBlock();
    bool decide = inBlock;
    if (unit && !inBlock) {
        const bool sameParent = s->parent == unit->parent;
        const bool classField = (s->getKind() & CodeUnit::KindField) && s->parent && s->parent == s->getEnclosingClass();
        const bool staticFromInstance = s->isStatic() && (unit->getKind() & CodeUnit::KindField) && !unit->isStatic();
        decide = sameParent && classField && !staticFromInstance;
    }
    if (!decide)
        return true;
    const int dl = s->getLine(), dc = s->getColumn();
    return !(line != 0 && dc != 0 && (line < dl || (line == dl && column < dc)));
}

LSymbolRef lookupIdentifier(int mode, LSymbolRef& out, SymbolsTable* results, CodeUnit* unit, int line, int column, const String& name,
                            int kinds, bool walkOut)
{
    out = nullptr;
    if (!unit)
        return out;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    BorrowedVector<Candidate> gathered;
    std::vector<Candidate>& candidates = gathered.get();
    gatherCandidates(mode, candidates, unit, line, column, name, kinds, walkOut, results == nullptr);
    const bool collectOverloads = !(mode & LookupMembers);
    if (candidates.empty())
        return out;
    const Candidate best = *std::min_element(candidates.begin(), candidates.end(), candidateBefore);
    LSymbolRef c = best.symbol;
    if (ClassStub* stub = asClassKind<ClassStub>(c.get())) {
        c = stub->entry ? LSymbolRef(stub->entry->getClassInfo()) : LSymbolRef();
        if (!c)
            return out;
    }
    const bool inaccessible = best.staticContext && needsInstance(*c);
    LSymbolRef a = inaccessible ? LSymbolRef() : c;
    if (results) {
        if (c->getKind() & CodeUnit::KindMethod) {
            std::vector<Candidate> methods = candidates;
            if (collectOverloads) {
                if (ClassInfo* cls = c->getEnclosingClass()) {
                    CodeUnit::LookupScopeList scopes;
                    int counter = 0;
                    CodeUnit::VisitedMap visited;
                    cls->addClassLookupScopes(scopes, counter, visited, false);
                    std::set<const CodeUnit*> units;
                    for (const auto& scope : scopes) {
                        if (!scope.unit)
                            throw NullAccess;
                        units.insert(scope.unit);
                    }
                    methods.clear();
                    for (const Candidate& candidate : candidates) {
                        if (!candidate.symbol->parent)
                            throw NullAccess;
                        if (units.count(candidate.symbol->parent))
                            methods.push_back(candidate);
                    }
                }
            }
            addBestMethods(*results, methods);
            if (!a && !results->isEmpty())
                a = results->begin()->second;
            out = a;
            return out;
        }
        if (a)
            results->addUnique(a);
    }
    out = a;
    return out;
}

LSymbolRef lookupSymbol(int kinds, LSymbolRef& out, CodeUnit* unit, int line, int column, int mode, bool walkOut, const String& name)
{
    return lookupIdentifier(mode, out, nullptr, unit, line, column, name, kinds, walkOut);
}

bool isIdentifierDeclared(const String& name, SymbolsTable* results, CodeUnit* unit, int mode)
{
    LSymbolRef out;
    return lookupIdentifier(mode, out, results, unit, 0, 0, name, CodeUnit::KindMethod, false) != nullptr;
}

void collectVisibleSymbols(CodeUnit* unit, SymbolsTable& target, int line, int column, int kinds, int flags, bool walkOut, int mode)
{
    if (!unit)
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    CodeUnitRef keep(unit);
    if (ClassStub* stub = dynamic_cast<ClassStub*>(unit)) {
        ClassInfoRef cls = stub->entry ? stub->entry->getClassInfo() : ClassInfoRef();
        if (!cls)
            return;
        keep = CodeUnitRef(cls);
        unit = cls.get();
    }
    CodeUnit* start = unit;
    bool doWalk = walkOut;
    if (flags & VisibleFromEnclosingClass) {
        start = unit->getEnclosingClass();
        doWalk = false;
        if (flags & VisibleMembersOnly)
            kinds &= ~0xFC;
        if (!start)
            return;
    }
    CodeUnit::VisitedSet visited;
    CodeUnit::VisitedMap visitedMap;
    int filter = flags;
    start->collectSymbols(target, visited, visitedMap, line, column, kinds, filter, false, mode);
    if (doWalk) {
        if (filter == 0 && unit->isStatic())
            filter = 1;
        for (CodeUnit* ancestor = unit->parent; ancestor && !getGlobalSymbolsDatabase().isShutDown(); ancestor = ancestor->parent) {
            ancestor->collectSymbols(target, visited, visitedMap, line, column, kinds, filter, false, mode);
            if (filter == 0 && ancestor->isStatic())
                filter = 1;
        }
    }
    // Numbered (anonymous) classes and the initialisers are never offered.
    std::vector<LSymbolRef> digits;
    for (auto& entry : target) {
        const QString n = entry.second && !entry.second->name.isNull() ? entry.second->name.toCString() : QString();
        if (!n.isEmpty() && n[0] >= QLatin1Char('0') && n[0] <= QLatin1Char('9'))
            digits.push_back(entry.second);
    }
    for (const LSymbolRef& symbol : digits)
        target.remove(symbol);
    target.removeName(String("<clinit>"));
    target.removeName(String("<init>"));
    if (mode == 2) {
        std::map<QString, LSymbolRef> bySignature;
        std::vector<LSymbolRef> methods;
        for (auto& entry : target)
            if (dynamic_cast<MethodInfo*>(entry.second.get()))
                methods.push_back(entry.second);
        for (const LSymbolRef& method : methods) {
            target.remove(method);
            bySignature.emplace(dynamic_cast<MethodInfo*>(method.get())->getSignatureKey().toCString(), method);
        }
        for (auto& entry : bySignature)
            target.add(entry.second, 0);
    }
}

void collectMethodsBySignature(std::map<QString, MethodInfo*>& signatures, SymbolsTable& methods, SymbolsTable& target, bool staticOnly)
{
    for (auto& entry : methods) {
        MethodInfo* method = dynamic_cast<MethodInfo*>(entry.second.get());
        if (!method)
            continue;
        if (staticOnly && !method->getModifiers().test(JavaModifiers::Static))
            continue;
        if (signatures.emplace(method->getSignatureKey().toCString(), method).second)
            target.add(entry.second, 0);
    }
}

bool removeScopeSymbol(CodeUnit*, SymbolsTable& variables, const LSymbolRef& symbol)
{
    return variables.remove(symbol) > 0;
}
