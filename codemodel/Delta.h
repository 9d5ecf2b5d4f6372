#pragma once

#include <cstdint>

#include "codemodel/LSymbol.h"

#include <mutex>
#include <set>
#include <vector>

// The symbols that one serialized modification of the model added, removed or
// changed, plus the symbols it cut from their parents.
struct Delta : public Object
{
    struct ByIdentity
    {
        bool operator()(const LSymbolRef& a, const LSymbolRef& b) const { return std::less<const LSymbol*>()(a.get(), b.get()); }
    };
    using SymbolSet = std::set<LSymbolRef, ByIdentity>;

    Delta() = default;
    ~Delta() override;

    antlr_improved::RefCount<Object> clone() const override;
    antlr_improved::RefCount<Delta> cloneDelta() const;
    bool isEmpty() const { return added.empty() && removed.empty() && changed.empty(); }

    // Folds a newer delta into an older one.
    static void merge(Delta& older, const Delta& newer);

    SymbolSet added;
    SymbolSet removed;
    SymbolSet changed;
    std::vector<LSymbolRef> detached;
    // The classes of the recorded members, kept alive while the delta waits: merging and
    // the delta's readers ask a member for its class after a re-parse replaced it.
    SymbolSet owners;
};

using DeltaRef = antlr_improved::RefCount<Delta>;

// A receiver of published deltas; it runs on the publishing thread under the model's
// write side and the listener list's lock: it must not take the serialize side nor add or
// remove listeners.
class DeltaListener
{
public:
    virtual void notify(Delta* delta) = 0;

protected:
    ~DeltaListener() = default;
};

// The main frame's listener: keeps everything published since the last pop, merged
// into one delta.
class DeltaQueue : public DeltaListener
{
public:
    DeltaQueue() = default;
    ~DeltaQueue();

    void notify(Delta* delta) override;
    DeltaRef pop();
    void clear();
    size_t size() const;

private:
    mutable std::mutex mutex;
    std::vector<DeltaRef> queue;
};

// The process-wide pending delta. beginDelta opens a fresh one; if an earlier delta was
// never published, its records are carried into the new one instead of being lost.
void beginDelta();
// Hands the pending delta to every listener (unless nothing was added, removed or
// changed) and empties the slot.
void publishDelta();
bool isDeltaOpen();
void recordAdded(LSymbol* symbol);
void recordRemoved(LSymbol* symbol);
void recordChanged(LSymbol* symbol);
// How many removals, and additions and changes of anything but a class, were recorded so far
// (by any thread): a walk that sees the count unchanged added, removed and changed no member
// and removed no class.
uint64_t deltaMemberRecordCount();
void recordDetached(LSymbol* symbol);

// Listener registry of the symbols database. A removed listener is told nothing once the
// removal has returned (a notification under way is waited for).
void addDeltaListener(DeltaListener* listener);
void removeDeltaListener(DeltaListener* listener);
void removeAllDeltaListeners();
