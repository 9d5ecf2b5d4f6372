/*
 * Shares heap objects by key under a use count: acquire raises the count, release lowers it and
 * stamps the time, and purgeIdle deletes what has been idle long enough. The map owns an entry
 * from insert on; one that loses its key while in use moves to orphans until its last release. A
 * single mutex covers both maps and the counters.
 */
#include "codemodel/TimedCache.h"

#include "platform/TickClock.h"

TimedCache::~TimedCache()
{
    std::lock_guard<std::mutex> lock(section);
    for (auto& entry : entries)
        if (entry.second->useCount <= 0)
            delete entry.second;
    // Entries still in use at exit belong to their users' last release; none may come.
    entries.clear();
}

void TimedCache::insert(const QString& key, TimedCacheEntry* entry)
{
    std::lock_guard<std::mutex> lock(section);
    auto it = entries.find(key);
    if (it != entries.end()) {
        if (it->second->useCount > 0)
            orphans[it->second] = true;
        else
            delete it->second;
        it->second = entry;
    } else {
        entries.emplace(key, entry);
    }
}

TimedCacheEntry* TimedCache::acquire(const QString& key)
{
    std::lock_guard<std::mutex> lock(section);
    auto it = entries.find(key);
    if (it == entries.end())
        return nullptr;
    ++it->second->useCount;
    return it->second;
}

void TimedCache::release(TimedCacheEntry* entry)
{
    std::lock_guard<std::mutex> lock(section);
    if (!entry)
        return;
    --entry->useCount;
    entry->lastUse = TickClock::now();
    // The erase answers 1 only for an entry that has lost its key. With two users and a removal in
    // between, the count goes 2, 1, 0 and the last step deletes; an entry still in the map stays
    // for purgeIdle.
    if (entry->useCount <= 0 && orphans.erase(entry))
        delete entry;
}

void TimedCache::purgeIdle(qint64 limitMs)
{
    std::lock_guard<std::mutex> lock(section);
    const qint64 now = TickClock::now();
    lastPurgeTime = now;
    for (auto it = entries.begin(); it != entries.end();) {
        TimedCacheEntry* entry = it->second;
        if (entry->useCount == 0 && now - entry->lastUse >= limitMs) {
            delete entry;
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void TimedCache::removeUnder(const QString& path)
{
    std::lock_guard<std::mutex> lock(section);
    for (auto it = entries.lower_bound(path); it != entries.end() && it->first.startsWith(path);) {
        // A key equal to the path sorts before the longer ones, so finding it limits the removal
        // to that entry.
        const bool exact = it->first == path;
        if (it->second->useCount > 0)
            orphans[it->second] = true;
        else
            delete it->second;
        it = entries.erase(it);
        if (exact)
            break;
    }
}

size_t TimedCache::size() const
{
    std::lock_guard<std::mutex> lock(section);
    return entries.size();
}

qint64 TimedCache::lastPurge() const
{
    std::lock_guard<std::mutex> lock(section);
    return lastPurgeTime;
}
