#include "codemodel/SymbolsTable.h"

#include "codemodel/ClassInfo.h"
#include "codemodel/CommonInfo.h"
#include "codemodel/LookupMemo.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/ScopeLookup.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/TypeParameterInfo.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <unordered_set>

namespace {
// A placeholder object whose address serves as the scope of parentless symbols.
struct NoScopeUnit : CodeUnit
{
};
NoScopeUnit& noScopeObject()
{
    static NoScopeUnit unit;
    return unit;
}
// The names' heads first: a walk along one name's entries ends at the next name, which
// usually starts differently.
bool sameName(const SymbolsTable::Key& a, const SymbolsTable::Key& b)
{
    if (a.isChained() || b.isChained())
        return a.sameText(b);
    return a.head == b.head && a.name.size() == b.name.size()
        && std::equal(a.name.constData(), a.name.constData() + a.name.size(), b.name.constData());
}
std::u16string_view unitsOf(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()), size_t(text.size()));
}
const char* const DuplicationError = "Error: symbol is not added to SymbolsTable because of duplication";

// A plain add (mode 0) must know whether the symbol's group holds it already. For a group of
// at least LargeGroup entries (a class declared thousands of times in one file) the symbols
// of the group are kept in a set instead of walked at every add: one group of one table per
// thread. The table marks the group in its declared run, whose count of lowered generations
// never has the mark's top bit; whatever else changes the table drops the run, and with it
// the set's validity.
constexpr uint32_t LargeGroup = 32;
constexpr uint64_t GroupMarkBit = uint64_t(1) << 63;
std::atomic<uint64_t> groupMarks{0};
struct LargeGroupMembers
{
    const SymbolsTable* table = nullptr;
    uint64_t mark = 0;
    std::unordered_set<const LSymbol*> held;
};
thread_local LargeGroupMembers largeGroupMembers;
}

const CodeUnit* const SymbolsTable::noScope = &noScopeObject();
std::atomic<uint64_t> SymbolsTable::loweredGenerations{0};

SymbolsTable::~SymbolsTable()
{
    clear();
}

int SymbolsTable::Key::compareText(const Key& other) const
{
    const uint64_t ha = headUnits(), hb = other.headUnits();
    if (ha != hb)
        return ha < hb ? -1 : 1;
    if (chained && other.chained)
        return NameChain::compare(*link, *other.link);
    if (chained)
        return NameChain::compare(*link, other.name);
    if (other.chained)
        return -NameChain::compare(*other.link, name);
    const int c = unitsOf(name).compare(unitsOf(other.name));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool SymbolsTable::Key::sameText(const Key& other) const
{
    return length() == other.length() && compareText(other) == 0;
}

bool SymbolsTable::Key::sameText(const QString& other) const
{
    if (!chained)
        return name == other;
    return link->length() == other.size() && NameChain::compare(*link, other) == 0;
}

SymbolsTable::Key SymbolsTable::keyOf(const LSymbol& symbol)
{
    const CodeUnit* scope = symbol.parent ? symbol.parent : noScope;
    if (const NameChain* chain = symbol.nameChain())
        return Key{NameChainRef(chain), scope, 1};
    return Key{symbol.name.toCString(), scope, 1};
}

SymbolsTable::Range SymbolsTable::nameRange(const QString& name)
{
    // Both ends by descent: a common name has thousands of entries in the global index, and
    // a walk to the end of them compared the name at every step. No scope sorts after the
    // highest address.
    auto first = entries.lower_bound(Key{name, nullptr, 0});
    auto last = entries.upper_bound(Key{name, reinterpret_cast<const CodeUnit*>(std::numeric_limits<std::uintptr_t>::max()),
                                        std::numeric_limits<uint32_t>::max()});
    return {first, last};
}

SymbolsTable::Located SymbolsTable::locate(const Key& key, const LSymbolRef& value, const LSymbol* probe, bool useMatches,
                                           bool spareFresh, bool nameOnlyGroup, bool absent)
{
    // Only a walk for a slot that spares declared entries may skip the declared ones it passed
    // last time, and only for a symbol that cannot be among them: one in no table, or one not
    // declared now (an entry of the run that is no longer declared lowered the count).
    const bool runs = probe && useMatches && spareFresh && !nameOnlyGroup && !key.isChained()
        && (absent || probe->generation != GenerationDeclared);
    const uint64_t lowered = loweredGenerations.load(std::memory_order_relaxed);
    const bool resume = runs && declaredRun.valid && declaredRun.lowered == lowered && declaredRun.scope == key.scope
        && declaredRun.name == key.name;
    if (!runs || !resume)
        declaredRun.valid = false;
    // The group: the entries of this name and scope, or of this name in every scope. A table
    // that keeps a group index finds the group's first entry by hash, and its end by walking:
    // no descent of the map at all when the group is there (a member declared again).
    const bool indexed = groupIndexWanted && !resume && !nameOnlyGroup && !key.isChained();
    iterator it = resume    ? std::next(declaredRun.last)
        : indexed           ? firstOfGroup(key)
        : nameOnlyGroup     ? entries.lower_bound(key.at(nullptr, 0))
                            : entries.lower_bound(key.at(key.scope, 0));
    // Otherwise the group's end by descent too: a walk along a group of thousands (a name
    // declared that often) then compares no names.
    constexpr uint32_t lastOrder = std::numeric_limits<uint32_t>::max();
    const iterator groupEnd = indexed ? entries.end()
        : nameOnlyGroup
        ? entries.upper_bound(key.at(reinterpret_cast<const CodeUnit*>(std::numeric_limits<std::uintptr_t>::max()), lastOrder))
        : entries.upper_bound(key.at(key.scope, lastOrder));
    auto inGroup = [&](iterator i) {
        if (!indexed)
            return i != groupEnd;
        return i != entries.end() && i->first.scope == key.scope && sameName(i->first, key);
    };
    uint32_t counter = resume ? declaredRun.order + 1 : 1;
    // The run of declared entries from the group's start that this walk passes.
    bool runGoesOn = runs;
    DeclaredRun run = resume ? declaredRun : DeclaredRun{};
    auto remember = [&] {
        if (runGoesOn && run.order > 0) {
            run.valid = true;
            run.name = key.name;
            run.scope = key.scope;
            run.lowered = lowered;
            declaredRun = std::move(run);
        }
    };
    if (!probe) {
        if (inGroup(it))
            return {it, false};
    } else {
        while (inGroup(it)) {
            it->first.order = counter++;
            LSymbol* held = it->second.get();
            if (useMatches && held && !(spareFresh && held->generation == GenerationDeclared) && held->matches(*probe)) {
                remember();
                return {it, false};
            }
            if (held == probe) {
                remember();
                return {it, false};
            }
            if (runGoesOn && held && held->generation == GenerationDeclared) {
                run.last = it;
                run.order = it->first.order;
            } else {
                runGoesOn = false;
            }
            ++it;
        }
    }
    remember();
    // Insert as the last of its group, numbered after the others.
    Key stored = key.at(key.scope, counter);
    iterator hint = it;
    if (nameOnlyGroup) {
        // keys without scope sort first among the entries of a name
        hint = entries.upper_bound(key.at(key.scope, std::numeric_limits<uint32_t>::max()));
    }
    return {insertEntry(hint, std::move(stored), value), true};
}

size_t SymbolsTable::GroupHash::operator()(const GroupView& group) const noexcept
{
    return qHash(group.name) ^ (std::hash<const void*>()(group.scope) * 0x9E3779B97F4A7C15ull);
}

SymbolsTable::iterator SymbolsTable::insertEntry(iterator hint, Key key, const LSymbolRef& value)
{
    const iterator inserted = entries.emplace_hint(hint, std::move(key), value);
    if (groupIndexValid) {
        // The new entry begins its group when there was none, or when it sorts before the
        // group's first (an entry is mostly made the last of its group).
        const QString text = inserted->first.text();
        auto [group, fresh] = groupIndex->try_emplace(GroupKey{text, inserted->first.scope}, inserted);
        if (!fresh && KeyLess()(inserted->first, group->second->first))
            group->second = inserted;
    }
    return inserted;
}

SymbolsTable::iterator SymbolsTable::eraseEntry(iterator position)
{
    if (groupIndexValid) {
        const QString text = position->first.text();
        const auto group = groupIndex->find(GroupView{text, position->first.scope});
        if (group != groupIndex->end() && group->second == position) {
            // The next entry begins the group now, when there is one.
            const iterator next = std::next(position);
            if (next != entries.end() && next->first.scope == position->first.scope && sameName(next->first, position->first))
                group->second = next;
            else
                groupIndex->erase(group);
        }
    }
    return entries.erase(position);
}

SymbolsTable::iterator SymbolsTable::firstOfGroup(const Key& key)
{
    if (!groupIndexValid) {
        if (!groupIndex)
            groupIndex = std::make_unique<GroupIndex>();
        groupIndex->clear();
        groupIndex->reserve(entries.size());
        for (iterator it = entries.begin(); it != entries.end(); ++it)
            groupIndex->try_emplace(GroupKey{it->first.text(), it->first.scope}, it);
        groupIndexValid = true;
    }
    const auto group = groupIndex->find(GroupView{key.name, key.scope});
    return group == groupIndex->end() ? entries.end() : group->second;
}

bool SymbolsTable::add(const LSymbolRef& symbol, int mode)
{
    if (!symbol)
        return false;
    Key key = keyOf(*symbol);
    if (mode == 1)
        key.scope = nullptr;
    else if (mode == 2)
        key.scope = noScope;
    bool added = false;
    if (mode == 0 && !key.isChained()) {
        LargeGroupMembers& members = largeGroupMembers;
        bool marked = declaredRun.valid && (declaredRun.lowered & GroupMarkBit) && members.table == this
            && members.mark == declaredRun.lowered && declaredRun.scope == key.scope && declaredRun.name == key.name;
        if (!marked) {
            // The group's last entry by descent: its order tells about how many stand before it.
            const iterator groupEnd = entries.upper_bound(key.at(key.scope, std::numeric_limits<uint32_t>::max()));
            const iterator last = groupEnd == entries.begin() ? entries.end() : std::prev(groupEnd);
            if (last != entries.end() && last->first.scope == key.scope && sameName(last->first, key)
                && last->first.order >= LargeGroup) {
                // One walk numbers the group as locate's walks do and notes its symbols.
                members.table = this;
                members.mark = GroupMarkBit | groupMarks.fetch_add(1, std::memory_order_relaxed);
                members.held.clear();
                uint32_t counter = 0;
                for (iterator it = entries.lower_bound(key.at(key.scope, 0)); it != groupEnd; ++it) {
                    it->first.order = ++counter;
                    if (it->second)
                        members.held.insert(it->second.get());
                }
                declaredRun.valid = true;
                declaredRun.name = key.name;
                declaredRun.scope = key.scope;
                declaredRun.last = last;
                declaredRun.order = counter;
                declaredRun.lowered = members.mark;
                marked = true;
            }
        }
        if (marked) {
            if (members.held.count(symbol.get()))
                return false;
            // Last of its group, numbered after the others.
            declaredRun.last = insertEntry(std::next(declaredRun.last), key.at(key.scope, ++declaredRun.order), symbol);
            members.held.insert(symbol.get());
            added = true;
        }
    }
    if (!added && !locate(key, symbol, symbol.get(), mode == 1 || mode == 2, false, mode == 1).inserted)
        return false;
    ++count;
    if (parent)
        parent->add(symbol, 0);
    return true;
}

void SymbolsTable::addUnique(const LSymbolRef& symbol)
{
    if (!add(symbol, 0))
        throw DuplicationError;
}

LSymbolRef* SymbolsTable::findSlot(const CodeUnit* scope, const String& name, const LSymbol* member, bool absent)
{
    Key key{name.toCString(), scope ? scope : noScope, 1};
    Located found = locate(key, LSymbolRef(), member, true, true, false, absent);
    count = int(entries.size());
    return &found.entry->second;
}

LSymbolRef* SymbolsTable::findSlot(const CodeUnit* scope, const NameChainRef& name)
{
    Key key{name, scope ? scope : noScope, 1};
    Located found = locate(key, LSymbolRef(), nullptr, true, true, false);
    count = int(entries.size());
    return &found.entry->second;
}

void SymbolsTable::replaceInChain(const LSymbolRef& symbol, bool absent)
{
    if (!symbol)
        return;
    const LSymbol* member = dynamic_cast<const CommonInfo*>(symbol.get()) ? symbol.get() : nullptr;
    for (SymbolsTable* table = parent; table; table = table->parent) {
        LSymbolRef* slot = table->findSlot(symbol->parent, symbol->name, member, absent);
        *slot = symbol;
    }
}

void SymbolsTable::fillEmpty(const CodeUnit* scope, const std::vector<LSymbolRef>& members)
{
    declaredRun.valid = false;
    if (!entries.empty()) {
        // Not the one-pass case: each member is entered as a declaration would be.
        for (const LSymbolRef& member : members) {
            *findSlot(scope, member->name, member.get()) = member;
            replaceInChain(member);
        }
        return;
    }
    const CodeUnit* key = scope ? scope : noScope;
    std::vector<std::pair<Key, const LSymbolRef*>> keyed;
    keyed.reserve(members.size());
    for (const LSymbolRef& member : members)
        keyed.emplace_back(Key{member->name.toCString(), key, 0}, &member);
    // Equal names stay in the given order and are numbered 1, 2, ... within their group.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return KeyLess()(a.first, b.first); });
    for (size_t i = 0; i < keyed.size(); ++i)
        keyed[i].first.order = i > 0 && keyed[i - 1].first.name == keyed[i].first.name ? keyed[i - 1].first.order + 1 : 1;
    for (auto& [k, member] : keyed)
        insertEntry(entries.end(), std::move(k), *member);
    count = int(entries.size());
    for (SymbolsTable* table = parent; table; table = table->parent)
        table->enterFreshMembers(entries);
}

void SymbolsTable::enterFreshMembers(const Map& members)
{
    declaredRun.valid = false;
    // As findSlot for each member in turn, but a name's overloads follow each other: once
    // the first opened an empty group here, the group holds only the fresh members just
    // entered, so the next goes straight after the last without a descent of this (large)
    // table.
    iterator last = entries.end();
    const LSymbol* previous = nullptr;
    bool opened = false;
    for (const auto& [memberKey, symbol] : members) {
        const LSymbol* member = dynamic_cast<const CommonInfo*>(symbol.get()) ? symbol.get() : nullptr;
        if (opened && member && previous && member != previous && member->generation == GenerationDeclared
            && member->parent == previous->parent && member->name == previous->name) {
            last = insertEntry(std::next(last), Key{last->first.name, last->first.scope, last->first.order + 1}, symbol);
        } else {
            Key key{symbol->name.toCString(), symbol->parent ? symbol->parent : noScope, 1};
            Located found = locate(key, LSymbolRef(), member, true, true, false);
            found.entry->second = symbol;
            last = found.entry;
            opened = member && found.inserted && found.entry->first.order == 1 && member->generation == GenerationDeclared;
        }
        count = int(entries.size());
        previous = symbol.get();
    }
}

int SymbolsTable::remove(const LSymbolRef& symbol)
{
    return remove(symbol.get());
}

int SymbolsTable::remove(const LSymbol* symbol)
{
    declaredRun.valid = false;
    if (!symbol || symbol->name.isNull())
        return 0;
    LSymbolRef keep(const_cast<LSymbol*>(symbol)); // the table may hold the last reference
    Key key = keyOf(*symbol);
    int removed = 0;
    // The symbol's own group, then the scopeless entries of its name (modes 1 and 2).
    // The symbol's own group first; scopeless entries (modes 1 and 2) only when it is
    // not there.
    const CodeUnit* scopes[3] = {key.scope, nullptr, key.scope != noScope ? noScope : nullptr};
    for (int s = 0; s < 3; ++s) {
        const CodeUnit* scope = scopes[s];
        if ((s == 2 && scope == nullptr) || (s > 0 && removed > 0))
            break;
        auto it = entries.lower_bound(key.at(scope, 0));
        while (it != entries.end() && it->first.scope == scope && sameName(it->first, key)) {
            if (it->second.get() == symbol) {
                it = eraseEntry(it);
                ++removed;
            } else {
                ++it;
            }
        }
    }
    count -= removed;
    if (removed && parent)
        parent->remove(symbol);
    return removed;
}

int SymbolsTable::removeName(const String& name)
{
    declaredRun.valid = false;
    Range range = nameRange(name.toCString());
    int removed = int(std::distance(range.first, range.second));
    groupIndexValid = false;
    entries.erase(range.first, range.second);
    count -= removed;
    if (removed && parent)
        parent->removeName(name);
    return removed;
}

SymbolsTable::iterator SymbolsTable::erase(iterator position)
{
    declaredRun.valid = false;
    iterator victim = std::prev(position);
    LSymbolRef symbol = victim->second;
    iterator next = eraseEntry(victim);
    --count;
    if (parent && symbol)
        parent->remove(symbol);
    return next;
}

void SymbolsTable::clear()
{
    declaredRun.valid = false;
    if (parent) {
        // The parent is a shared index (the global member index) that loader threads fill
        // meanwhile: it changes under the model's lock, also when a dying class empties its
        // table outside any model work. (After the shutdown the lock fails: no thread is left.)
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        if (parent->count != 0)
            for (auto& entry : entries)
                if (entry.second)
                    parent->remove(entry.second);
    }
    entries.clear();
    groupIndexValid = false;
    groupIndex.reset();
    count = 0;
}

void SymbolsTable::fillArray(RefArray<LSymbol>& array) const
{
    int i = 0;
    for (const auto& entry : entries) {
        if (i >= array.length())
            break;
        array[i++] = entry.second;
    }
}

void SymbolsTable::copyInto(SymbolsTable& destination, int filter, bool scopeless) const
{
    for (const auto& entry : entries) {
        if ((filter & 1) && !(entry.second && entry.second->getModifiers().test(JavaModifiers::Static)))
            continue;
        for (SymbolsTable* table = &destination; table; table = table->parent) {
            table->declaredRun.valid = false;
            Key key = entry.first;
            if (scopeless)
                key.scope = nullptr;
            table->insertEntry(table->entries.upper_bound(key), key, entry.second);
        }
    }
    for (SymbolsTable* table = &destination; table; table = table->parent)
        table->count = int(table->entries.size());
}

void SymbolsTable::insertRange(SymbolsTable& destination, int cut, Range range)
{
    for (auto it = range.first; it != range.second; ++it) {
        for (SymbolsTable* table = &destination; table; table = table->parent) {
            table->declaredRun.valid = false;
            const QString text = it->first.text();
            Key key{text.size() > cut ? text.mid(cut) : QString(), nullptr, it->first.order};
            table->insertEntry(table->entries.upper_bound(key), key, it->second);
        }
    }
    for (SymbolsTable* table = &destination; table; table = table->parent)
        table->count = int(table->entries.size());
}

SymbolsTable::Range SymbolsTable::equalRange(const String& name)
{
    return nameRange(name.toCString());
}

SymbolsTable::Range SymbolsTable::scopeRange(const String& name, const CodeUnit* scope)
{
    // Both ends by descent: a name declared thousands of times in one scope (duplicates
    // that the checks report) would make a walk to the end cost one step per declaration.
    const QString text = name.toCString();
    const auto first = entries.lower_bound(Key{text, scope, 0});
    const auto last = entries.upper_bound(Key{text, scope, std::numeric_limits<uint32_t>::max()});
    return {first, last};
}

bool SymbolsTable::firstOfName(const String& name, size_t limit, std::vector<Map::const_iterator>& out) const
{
    const Key probe{name.toCString(), nullptr, 0};
    for (auto it = entries.lower_bound(probe); it != entries.end() && sameName(it->first, probe); ++it) {
        if (out.size() == limit)
            return false;
        out.push_back(it);
    }
    return true;
}

SymbolsTable::Range SymbolsTable::prefixRange(const String& prefix)
{
    QString low = prefix.toCString();
    if (low.isEmpty())
        return {entries.end(), entries.end()};
    QString high = low;
    high[high.size() - 1] = QChar(char16_t(high[high.size() - 1].unicode() + 1));
    return {entries.lower_bound(Key{low, nullptr, 0}), entries.lower_bound(Key{high, nullptr, 0})};
}

SymbolsTable::Range SymbolsTable::prefixRange(const NameChainRef& text, QChar separator)
{
    const NameChainRef low(new NameChain(text, QString(separator)));
    const NameChainRef high(new NameChain(text, QString(QChar(char16_t(separator.unicode() + 1)))));
    return {lowerBound(low), lowerBound(high)};
}

SymbolsTable::iterator SymbolsTable::lowerBound(const NameChainRef& text)
{
    return entries.lower_bound(Key{text, nullptr, 0});
}

LSymbolRef SymbolsTable::get(const String& name) const
{
    QString n = name.toCString();
    auto it = entries.lower_bound(Key{n, nullptr, 0});
    if (it != entries.end() && it->first.sameText(n))
        return it->second;
    return nullptr;
}

LSymbolRef SymbolsTable::findAtOrBefore(const String& name) const
{
    QString n = name.toCString();
    auto it = entries.lower_bound(Key{n, nullptr, 0});
    if (it != entries.end() && it->first.sameText(n))
        return it->second;
    if (it == entries.begin())
        return nullptr;
    return std::prev(it)->second;
}

LSymbolRef SymbolsTable::findFirstWithPrefix(const String& prefix) const
{
    QString p = prefix.toCString();
    auto it = entries.lower_bound(Key{p, nullptr, 0});
    if (it != entries.end() && it->first.text().startsWith(p))
        return it->second;
    return nullptr;
}

LSymbolRef SymbolsTable::findLastByPosition() const
{
    if (entries.empty())
        return nullptr;
    LSymbolRef candidate = entries.begin()->second;
    for (const auto& entry : entries) {
        const LSymbolRef& b = entry.second;
        if (!b || !candidate)
            continue;
        int la = candidate->getLine(), lb = b->getLine();
        bool later = (la == 0 || lb == 0) ? la < lb
                                          : b->getColumn() != 0 && (la < lb || (la == lb && candidate->getColumn() < b->getColumn()));
        if (later)
            candidate = b;
    }
    return candidate;
}

void SymbolsTable::sortedEntries(std::vector<std::pair<String, LSymbolRef>>& out) const
{
    out.reserve(out.size() + size_t(std::max(count, 0)));
    for (const auto& entry : entries)
        out.emplace_back(String(entry.first.text()), entry.second);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        QString x = a.first.toCString(), y = b.first.toCString();
        return CompareIgnoreCaseThenCase(reinterpret_cast<const char16_t*>(x.utf16()), int(x.size()),
                                         reinterpret_cast<const char16_t*>(y.utf16()), int(y.size())) < 0;
    });
}

antlr_improved::RefCount<PackageInfo> findPackagePrefix(SymbolsTable& index, const String& name)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    antlr_improved::RefCount<PackageInfo> e(index.findAtOrBefore(name));
    if (!e)
        return nullptr;
    String eName = e->name;
    int k = name.commonPrefixLength(eName);
    if (k >= name.length())
        return e;
    if (name.charAt(k) == u'.' && k == eName.length())
        return e;
    int d = eName.lastDotBefore(k - 1);
    if (d == -1)
        return nullptr;
    return antlr_improved::RefCount<PackageInfo>(index.get(eName.substring(0, d)));
}

namespace {
// Resolution inside a scope walk does not walk the scopes again (see below).
thread_local bool inScopeLookup = false;
// Type variable bounds being followed: deep chains end with no class.
thread_local int boundDepth = 0;

antlr_improved::RefCount<ClassInfo> resolveClassNameNow(CodeUnit* unit, const QualifiedName& parts, SymbolsTable* index);
}

antlr_improved::RefCount<ClassInfo> resolveClassName(CodeUnit* unit, const QualifiedName& parts, SymbolsTable* index)
{
    if (parts.isEmpty() || !unit)
        return nullptr;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    LookupMemo* memo = index || boundDepth ? nullptr : LookupMemo::active();
    if (!memo)
        return resolveClassNameNow(unit, parts, index);
    antlr_improved::RefCount<ClassInfo> result;
    if (memo->find(unit, parts, inScopeLookup, result))
        return result;
    const bool nested = inScopeLookup;
    result = resolveClassNameNow(unit, parts, index);
    memo->store(unit, parts, nested, result);
    return result;
}

bool isResolvingInScopeWalk()
{
    return inScopeLookup;
}

namespace {
// A simple class name as seen from the unit: the unit's own and its enclosing classes'
// member classes (or the class of that name itself), then the classes of its package. The
// answer is the same from every unit the walk passes before it finds one: the memo keeps it
// for each, so the classes of a deep nest, each resolving its superclass from its enclosing
// class, walk only the units no other resolution walked.
LSymbolRef classNamedAround(CodeUnit* unit, const String& name)
{
    LookupMemo* memo = LookupMemo::active();
    std::vector<CodeUnit*> walked;
    LSymbolRef found;
    for (CodeUnit* scope = unit; scope; scope = scope->getScopeParent()) {
        if (memo) {
            if (memo->findEnclosingClassName(scope, name, found))
                break;
            walked.push_back(scope);
        }
        if (ClassInfo* cls = dynamic_cast<ClassInfo*>(scope); cls && cls->name == name) {
            found = LSymbolRef(cls);
            break;
        }
        if ((found = scope->lookupIdentifierInTheSameScope(name, CodeUnit::KindClass, 0, true)))
            break;
    }
    for (CodeUnit* scope : walked)
        memo->storeEnclosingClassName(scope, name, found);
    return found;
}

antlr_improved::RefCount<ClassInfo> resolveClassNameNow(CodeUnit* unit, const QualifiedName& parts, SymbolsTable* index)
{
    PackageInfo* package = unit->getPackage();
    if (!index && package)
        index = package->getPackageIndex();
    // The first part as seen from the unit: its own and enclosing classes' member
    // classes, then the classes of its package.
    LSymbolRef found = classNamedAround(unit, parts.at(0));
    // What the unit's own scopes do not hold may be imported or in java.lang: the full scope
    // lookup for a class sees those too. Collecting scopes resolves supertype names in turn;
    // those nested resolutions stay with the scope walk so that the two never recurse.
    if (!found && !inScopeLookup) {
        inScopeLookup = true;
        try {
            lookupSymbol(CodeUnit::KindClass, found, unit, 0, 0, 1, true, parts.at(0));
        } catch (...) {
            inScopeLookup = false;
            throw;
        }
        inScopeLookup = false;
    }
    // A type variable stands for its first bound (Object without one): its members are the
    // bound's.
    if (auto* variable = dynamic_cast<TypeParameterInfo*>(found.get()); variable && parts.size() == 1) {
        QString bound = variable->bounds.isNull() ? QString() : variable->bounds.toCString();
        bound = bound.section(QLatin1Char('&'), 0, 0).section(QLatin1Char('<'), 0, 0).trimmed();
        if (bound.isEmpty())
            bound = QStringLiteral("java.lang.Object");
        CodeUnit* from = variable->parent ? variable->parent : unit;
        // Bounds naming each other (T extends U, U extends T) end after a few steps.
        if (bound == parts.at(0).toCString() || boundDepth > 8)
            return nullptr;
        ++boundDepth;
        antlr_improved::RefCount<ClassInfo> result;
        try {
            result = resolveClassName(from, QualifiedName(String(bound)), nullptr);
        } catch (...) {
            --boundDepth;
            throw;
        }
        --boundDepth;
        return result;
    }
    if (found && !antlr_improved::RefCount<ClassInfo>(found))
        return nullptr;
    int next = 1;
    if (!found && index) {
        String joined = parts.join(u'.');
        antlr_improved::RefCount<PackageInfo> p = findPackagePrefix(*index, joined);
        if (p && p->name.length() < joined.length()) {
            int covered = 0;
            int length = p->name.length();
            int i = 0;
            if (length > 0) {
                while (i < parts.size() && covered < length) {
                    covered += parts.at(i).length() + (i ? 1 : 0);
                    ++i;
                }
            }
            if (i < parts.size()) {
                found = p->lookupIdentifierInTheSameScope(parts.at(i), CodeUnit::KindClass, 0, true);
                next = i + 1;
            }
        }
    }
    antlr_improved::RefCount<ClassInfo> current(found);
    for (int i = next; current && i < parts.size(); ++i)
        current = antlr_improved::RefCount<ClassInfo>(current->findMemberClass(parts.at(i)));
    return current;
}
}

// The indexes live to the end of the process: symbols released during static
// destruction may still take themselves out of them.
SymbolsTable& getGlobalMemberIndex()
{
    static SymbolsTable* index = new SymbolsTable();
    return *index;
}

SymbolsTable& getGlobalClassIndex()
{
    static SymbolsTable* index = new SymbolsTable();
    return *index;
}
