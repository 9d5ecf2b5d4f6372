/*
 * Gathers the symbol changes of one model modification in a pending delta and hands it to the
 * registered listeners. beginDelta opens the delta, the record functions fill it, and publishDelta
 * empties the slot and notifies the listeners. A DeltaQueue keeps its own copy and merges later
 * deltas into the one still waiting, so a slow consumer pops one combined delta. Locks are taken
 * in the order model write lock, pending mutex, listener mutex, then the queue's own mutex.
 */
#include "codemodel/Delta.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/SymbolsLockState.h"

#include <algorithm>
#include <atomic>

Delta::~Delta() = default;

antlr_improved::RefCount<Object> Delta::clone() const
{
    return antlr_improved::RefCount<Object>(cloneDelta());
}

// Copies the containers but shares the symbols, so merging into the copy leaves the source delta's
// sets as they were.
DeltaRef Delta::cloneDelta() const
{
    DeltaRef copy(new Delta());
    copy->added = added;
    copy->removed = removed;
    copy->changed = changed;
    copy->detached = detached;
    copy->owners = owners;
    return copy;
}

// Folds newer into older in place. Older records are pruned before the newer ones go in, so the
// pruning never touches what newer reports. For example, with s in older.added and in
// newer.removed, s ends up in removed and no longer in added.
void Delta::merge(Delta& older, const Delta& newer)
{
    for (const LSymbolRef& s : newer.removed) {
        older.added.erase(s);
        older.changed.erase(s);
    }
    // Symbols of classes that the later modification did not declare again are no
    // longer reported as added or changed; such classes themselves become detached.
    for (SymbolSet* set : {&older.added, &older.changed}) {
        for (auto it = set->begin(); it != set->end();) {
            LSymbol* s = it->get();
            // Class entries skip the generation test and stay recorded.
            if (s && !dynamic_cast<ClassEntry*>(s)) {
                ClassInfo* c = s->getEnclosingClass();
                if (c && c->generation != GenerationDeclared) {
                    // A class is its own enclosing class, so this holds for the class itself; a
                    // member of such a class is dropped without a detached record.
                    if (static_cast<LSymbol*>(c) == s)
                        older.detached.push_back(*it);
                    it = set->erase(it);
                    continue;
                }
            }
            ++it;
        }
    }
    older.removed.insert(newer.removed.begin(), newer.removed.end());
    older.added.insert(newer.added.begin(), newer.added.end());
    older.changed.insert(newer.changed.begin(), newer.changed.end());
    older.detached.insert(older.detached.end(), newer.detached.begin(), newer.detached.end());
    older.owners.insert(newer.owners.begin(), newer.owners.end());
}

DeltaQueue::~DeltaQueue() = default;

void DeltaQueue::notify(Delta* delta)
{
    if (!delta)
        return;
    std::lock_guard<std::mutex> lock(mutex);
    // The first delta is cloned because later merges modify it, while the caller's delta also goes
    // to other listeners.
    if (!queue.empty())
        Delta::merge(*queue.back(), *delta);
    else
        queue.push_back(delta->cloneDelta());
}

DeltaRef DeltaQueue::pop()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (queue.empty())
        return nullptr;
    DeltaRef first = queue.front();
    queue.erase(queue.begin());
    return first;
}

void DeltaQueue::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    queue.clear();
}

size_t DeltaQueue::size() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return queue.size();
}

namespace {
std::recursive_mutex& pendingDeltaMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}
DeltaRef& pendingSlot()
{
    static DeltaRef* slot = new DeltaRef(); // outlives the model's statics
    return *slot;
}
std::mutex& listenerMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::vector<DeltaListener*>& listeners()
{
    static std::vector<DeltaListener*> list;
    return list;
}

// Whether the slot holds a delta, readable without the mutex: recording is skipped at
// once while no modification is open (class loading outside one records a lot).
std::atomic<bool> deltaOpenFlag{false};

// The flag is a cheap early exit. The slot is tested again under the mutex because publishDelta
// may empty it between the two checks.
template <class F>
void withPending(F f)
{
    if (!deltaOpenFlag.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::recursive_mutex> lock(pendingDeltaMutex());
    if (pendingSlot())
        f(*pendingSlot());
}
}

void beginDelta()
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return;
    std::lock_guard<std::recursive_mutex> guard(pendingDeltaMutex());
    // An unpublished delta keeps its records: they go out with this modification.
    if (!pendingSlot())
        pendingSlot() = DeltaRef(new Delta());
    deltaOpenFlag.store(true, std::memory_order_release);
}

// The slot is emptied before anyone is notified, so a record made during notification does not
// enter the delta being delivered. An empty delta is dropped silently. A listener must not add or
// remove listeners from notify, since the listener mutex is held and not recursive.
void publishDelta()
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    std::lock_guard<std::recursive_mutex> guard(pendingDeltaMutex());
    DeltaRef delta = pendingSlot();
    pendingSlot() = nullptr;
    deltaOpenFlag.store(false, std::memory_order_release);
    if (!delta || delta->isEmpty())
        return;
    // Told under the list's lock: a listener that removeDeltaListener has let go of is never
    // told afterwards, so its owner may destroy it at once.
    std::lock_guard<std::mutex> listenerLock(listenerMutex());
    for (DeltaListener* listener : listeners())
        listener->notify(delta.get());
}

bool isDeltaOpen()
{
    std::lock_guard<std::recursive_mutex> lock(pendingDeltaMutex());
    return bool(pendingSlot());
}

namespace {
std::atomic<uint64_t> recordCount{0};

// A class's own record says nothing of its members; every other record counts.
void countMemberRecord(LSymbol* symbol)
{
    if (!dynamic_cast<ClassInfo*>(symbol))
        ++recordCount;
}

// Remembers the class whose member changed. A class symbol returns itself as enclosing class and
// is skipped.
void keepOwner(Delta& d, LSymbol* symbol)
{
    ClassInfo* owner = symbol ? symbol->getEnclosingClass() : nullptr;
    if (owner && static_cast<LSymbol*>(owner) != symbol)
        d.owners.insert(LSymbolRef(owner));
}
}

// Grows even while no delta is open, so two readings that differ show that something was recorded
// in between.
uint64_t deltaMemberRecordCount()
{
    return recordCount.load();
}

void recordAdded(LSymbol* symbol)
{
    countMemberRecord(symbol);
    withPending([&](Delta& d) {
        d.added.insert(LSymbolRef(symbol));
        keepOwner(d, symbol);
    });
}

// Counts removed classes too, unlike additions and changes, and records no owner.
void recordRemoved(LSymbol* symbol)
{
    ++recordCount;
    withPending([&](Delta& d) { d.removed.insert(LSymbolRef(symbol)); });
}

void recordChanged(LSymbol* symbol)
{
    countMemberRecord(symbol);
    withPending([&](Delta& d) {
        d.changed.insert(LSymbolRef(symbol));
        keepOwner(d, symbol);
    });
}

void recordDetached(LSymbol* symbol)
{
    withPending([&](Delta& d) { d.detached.push_back(LSymbolRef(symbol)); });
}

// Once the model lock is cancelled the listener is not registered. A listener added twice is
// notified twice per delta.
void addDeltaListener(DeltaListener* listener)
{
    if (getSymbolsLockState().isCancelled())
        return;
    std::lock_guard<std::mutex> lock(listenerMutex());
    listeners().push_back(listener);
}

// Waits for a running notification round to finish, then drops each occurrence of the listener.
void removeDeltaListener(DeltaListener* listener)
{
    std::lock_guard<std::mutex> lock(listenerMutex());
    auto& list = listeners();
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void removeAllDeltaListeners()
{
    std::lock_guard<std::mutex> lock(listenerMutex());
    listeners().clear();
}
