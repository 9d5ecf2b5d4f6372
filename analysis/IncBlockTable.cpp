#include "analysis/IncBlockTable.h"

#include <algorithm>
#include <climits>

IncBlockTable::~IncBlockTable()
{
    clear();
}

void IncBlockTable::clear()
{
    for (Entry& e : entries)
        delete e.record;
    entries.clear();
}

size_t IncBlockTable::lowerBound(size_t from, std::pair<int, int> key) const
{
    // The place sought is mostly a few entries on (behind the blocks nested in one member): the
    // search gallops from `from` before it halves.
    size_t low = from;
    size_t high = from;
    size_t step = 1;
    while (high < entries.size() && before(entries[high], key)) {
        low = high + 1;
        high = low + step;
        step *= 2;
    }
    high = std::min(high, entries.size());
    return static_cast<size_t>(std::lower_bound(entries.begin() + static_cast<std::ptrdiff_t>(low),
                                   entries.begin() + static_cast<std::ptrdiff_t>(high), key, before)
        - entries.begin());
}

const IncBlockRecord* IncBlockTable::find(int start, int site) const
{
    // A parse asks for its blocks in the order of the text: the search gallops on from the
    // place of the last answer when it can.
    const std::pair<int, int> key{start, site};
    size_t from = 0;
    size_t to = entries.size();
    if (lastAnswer < entries.size() && before(entries[lastAnswer], key)) {
        size_t step = 1;
        from = lastAnswer + 1;
        while (from + step < to && before(entries[from + step], key)) {
            from += step + 1;
            step *= 2;
        }
        to = std::min(to, from + step + 1);
    }
    const size_t i = static_cast<size_t>(
        std::lower_bound(entries.begin() + static_cast<std::ptrdiff_t>(from), entries.begin() + static_cast<std::ptrdiff_t>(to), key, before)
        - entries.begin());
    lastAnswer = i;
    if (i == entries.size() || entries[i].start != start || entries[i].site != site)
        return nullptr;
    const Entry& e = entries[i];
    e.record->startIndex = e.start;
    e.record->endIndex = e.end;
    return e.record;
}

void IncBlockTable::compact()
{
    const auto isGone = [](const Entry& e) { return e.record == nullptr; };
    const auto firstGone = std::find_if(entries.begin(), entries.end(), isGone);
    entries.erase(std::remove_if(firstGone, entries.end(), isGone), entries.end());
}

void IncBlockTable::followTokenChange(int first, int oldEnd, int countDelta)
{
    const size_t tail = lowerBound(0, {oldEnd, INT_MIN});
    // Blocks before the change stay unless they (or the tokens their parse looked at) reach into
    // it; blocks that start inside it are gone.
    bool erased = false;
    for (size_t i = 0; i < tail; ++i) {
        Entry& e = entries[i];
        if (e.reach > first)
        {
            delete e.record;
            e.record = nullptr;
            erased = true;
        }
    }
    if (countDelta != 0) {
        for (size_t i = tail; i < entries.size(); ++i) {
            Entry& e = entries[i];
            e.start += countDelta;
            e.end += countDelta;
            e.reach += countDelta;
        }
    }
    if (erased)
        compact();
}

void IncBlockTable::dropHoldersOf(const std::vector<Taken>& taken)
{
    // A block of an older parse that this one did not take over, but inside which it took over
    // a smaller block, shares that block's nodes with this parse's tree: its subtree lost them,
    // so it can never be taken over again. Blocks nest or lie apart, and the blocks taken over
    // lie apart: what lies inside one of them can hold no other, so the sweep jumps over them.
    if (taken.empty())
        return;
    bool erased = false;
    auto t = taken.begin();
    for (size_t i = 0; i < entries.size();) {
        Entry& e = entries[i];
        while (t != taken.end() && t->endIndex <= e.start && t->startIndex < e.start)
            ++t;
        if (t == taken.end())
            break;
        if (e.start > t->startIndex) {
            // Inside the block taken over (or past it): on from its end.
            i = e.start < t->endIndex ? lowerBound(i, {t->endIndex, INT_MIN}) : i + 1;
            continue;
        }
        // Starts at or before the block taken over: robbed when it holds it and is not it.
        if (e.end >= t->endIndex && e.end > t->startIndex && e.record->root.get() != t->root) {
            delete e.record;
            e.record = nullptr;
            erased = true;
        }
        ++i;
    }
    if (erased)
        compact();
}

void IncBlockTable::merge(NewBlocks& added)
{
    if (added.empty())
        return;
    std::vector<Entry> fresh;
    fresh.reserve(added.size());
    for (auto& [key, record] : added) {
        auto* kept = new IncBlockRecord(std::move(record));
        fresh.push_back(Entry{key.first, key.second, kept->endIndex, kept->endIndex + kept->lookaheadCount, kept});
    }
    added.clear();
    std::vector<Entry> out;
    out.reserve(entries.size() + fresh.size());
    auto o = entries.begin();
    for (const Entry& f : fresh) {
        while (o != entries.end() && before(*o, {f.start, f.site}))
            out.push_back(*o++);
        if (o != entries.end() && o->start == f.start && o->site == f.site) {
            delete o->record;
            ++o;
        }
        out.push_back(f);
    }
    out.insert(out.end(), o, entries.end());
    entries.swap(out);
}

std::vector<const IncBlockRecord*> IncBlockTable::records() const
{
    std::vector<const IncBlockRecord*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) {
        e.record->startIndex = e.start;
        e.record->endIndex = e.end;
        out.push_back(e.record);
    }
    return out;
}
