#include "codemodel/ScopeLookup.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/LookupMemo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/SymbolsLockState.h"

#include <algorithm>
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

bool candidateBefore(const Candidate& a, const Candidate& b)
{
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
}

// The scopes of one unit in collection order; a unit may be listed more than once by
// callers that build their own lists (source files with import scopes).
using ScopeGroups = decltype(LookupMemo::Scopes::groups);

ScopeGroups groupScopes(const CodeUnit::LookupScopeList& scopes)
{
    ScopeGroups groups;
    for (const CodeUnit::LookupScope& scope : scopes) {
        if (!scope.unit)
            throw NullAccess;
        groups[scope.unit].push_back(&scope);
    }
    return groups;
}

bool admits(const CodeUnit::LookupScope& scope, const LSymbol& symbol)
{
    if (scope.names && !std::binary_search(scope.names->begin(), scope.names->end(), symbol.name,
                                           [](const String& a, const String& b) { return a.toCString() < b.toCString(); }))
        return false;
    return !scope.classesOnly || (symbol.getKind() & CodeUnit::KindClass);
}

bool collectScopes(int mode, CodeUnit* unit, bool walkOut, CodeUnit::LookupScopeList& scopes)
{
    int counter = 0;
    CodeUnit::VisitedMap visited;
    if (!(mode & LookupMembers)) {
        unit->collectLookupScopes(scopes, counter, visited, false);
        if (walkOut) {
            if (PackageInfoRef javaLang = getGlobalSymbolsDatabase().getJavaLangPackage())
                scopes.push_back(CodeUnit::LookupScope{javaLang.get(), counter++, false, true});
        } else {
            // Only the unit and what it adds itself (a class adds its supertypes).
            CodeUnit* parent = unit->parent;
            for (auto it = scopes.begin(); it != scopes.end(); ++it)
                if (parent && it->unit == parent) {
                    scopes.erase(it, scopes.end());
                    break;
                }
        }
        return !scopes.empty();
    }
    ClassInfo* cls = unit->getEnclosingClass();
    if (!cls || (mode == 5 && cls != unit) || (!walkOut && cls != unit))
        return false;
    cls->addClassLookupScopes(scopes, counter, visited, false);
    return !scopes.empty();
}

// Walking a name's entries costs a step each, looking up one scope's entries a descent of
// the index: past this many steps per listed scope the lookups are cheaper.
constexpr size_t WalkStepsPerScope = 4;

// The index's symbols of name that a listed scope can admit, in index order, and the stubs
// among them, whose class may sit elsewhere. Loading a stub's class may change the index, so
// the symbols are taken out before any is looked at further.
void takeListedSymbols(SymbolsTable& index, const String& name, const ScopeGroups& groups, LookupMemo* memo,
                       std::vector<LSymbolRef>& symbols)
{
    auto take = [&](const LSymbolRef& ref) {
        const LSymbol* symbol = ref.get();
        if (symbol
            && (!symbol->parent || groups.count(symbol->parent)
                || ((symbol->getKind() & CodeUnit::KindClass) && dynamic_cast<const ClassStub*>(symbol))))
            symbols.push_back(ref);
    };
    const QString text = memo ? name.toCString() : QString();
    if (!memo || !memo->isCommonName(text)) {
        thread_local std::vector<SymbolsTable::Map::const_iterator> walked;
        walked.clear();
        if (index.firstOfName(name, WalkStepsPerScope * (groups.size() + 1), walked)) {
            for (const auto& it : walked)
                take(it->second);
            return;
        }
        if (memo)
            memo->noteCommonName(text);
    }
    // A common name has thousands of members in the index. Its entries sort by scope as the
    // groups do, so the listed scopes' ranges in turn keep the index order; parentless
    // symbols sit under noScope. The member index holds no class stubs.
    auto takeScope = [&](const CodeUnit* scope) {
        const SymbolsTable::Range range = index.scopeRange(name, scope);
        for (auto it = range.first; it != range.second; ++it)
            take(it->second);
    };
    bool parentlessTaken = false;
    for (const auto& group : groups) {
        if (!parentlessTaken && std::less<const CodeUnit*>()(SymbolsTable::noScope, group.first)) {
            takeScope(SymbolsTable::noScope);
            parentlessTaken = true;
        }
        takeScope(group.first);
    }
    if (!parentlessTaken)
        takeScope(SymbolsTable::noScope);
}

void gatherCandidates(int mode, std::vector<Candidate>& candidates, CodeUnit* unit, int line, int column, const String& name, int kinds,
                      bool walkOut)
{
    // A check asks from the same unit for name after name: its scopes are collected once.
    LookupMemo* memo = LookupMemo::active();
    const int memoKind = (mode << 2) | (walkOut ? 2 : 0) | (isResolvingInScopeWalk() ? 1 : 0);
    const LookupMemo::Scopes* scopes = memo ? memo->findScopes(unit, memoKind) : nullptr;
    std::unique_ptr<LookupMemo::Scopes> collected;
    if (!scopes) {
        collected = std::make_unique<LookupMemo::Scopes>();
        if (collectScopes(mode, unit, walkOut, collected->list))
            collected->groups = groupScopes(collected->list);
        scopes = memo ? &memo->storeScopes(unit, memoKind, std::move(collected)) : collected.get();
    }
    if (scopes->list.empty())
        return;
    const ScopeGroups& groups = scopes->groups;
    size_t sequence = 0;
    std::vector<LSymbolRef> symbols;
    takeListedSymbols(getGlobalMemberIndex(), name, groups, memo, symbols);
    for (LSymbolRef s : symbols) {
        if (!s)
            continue;
        bool resolved = true;
        if (ClassStub* stub = dynamic_cast<ClassStub*>(s.get())) {
            ClassInfoRef details = stub->entry ? stub->entry->getDetailsFor(unit) : ClassInfoRef();
            if (details)
                s = LSymbolRef(details);
            else
                resolved = false;
        }
        CodeUnit* p = s->parent;
        if (!p)
            throw NullAccess;
        auto group = groups.find(p);
        if (group == groups.end())
            continue;
        if (!kindMatches(s->getKind(), kinds, resolved) || !isVisibleAt(unit, s.get(), line, column))
            continue;
        for (const CodeUnit::LookupScope* scope : group->second) {
            if (admits(*scope, *s)) {
                candidates.push_back(Candidate{s, scope->order, scope->staticContext, sequence++});
                break;
            }
        }
    }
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
    std::vector<Candidate> candidates;
    gatherCandidates(mode, candidates, unit, line, column, name, kinds, walkOut);
    const bool collectOverloads = !(mode & LookupMembers);
    if (candidates.empty())
        return out;
    const Candidate best = *std::min_element(candidates.begin(), candidates.end(), candidateBefore);
    LSymbolRef c = best.symbol;
    if (ClassStub* stub = dynamic_cast<ClassStub*>(c.get())) {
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
