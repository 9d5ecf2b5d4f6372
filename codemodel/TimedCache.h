#pragma once

#include "foundation/String.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>

// An object kept in a TimedCache; its users keep the counters up to date under the
// cache's mutex.
class TimedCacheEntry
{
public:
    virtual ~TimedCacheEntry() = default;
    int useCount = 0;
    qint64 lastUse = 0;
};

// Cached objects by file path, dropped after a time without use. An entry in use is never
// destroyed under its user: a removal while it is used is deferred to its last release.
class TimedCache
{
public:
    TimedCache() = default;
    ~TimedCache();
    TimedCache(const TimedCache&) = delete;
    TimedCache& operator=(const TimedCache&) = delete;

    void insert(const QString& key, TimedCacheEntry* entry);
    // The entry of the key with its use count raised, or none.
    TimedCacheEntry* acquire(const QString& key);
    void release(TimedCacheEntry* entry);
    void purgeIdle(qint64 limitMs);
    void removeUnder(const QString& path);
    size_t size() const;
    qint64 lastPurge() const;

private:
    mutable std::mutex section;
    std::map<QString, TimedCacheEntry*> entries;
    std::map<TimedCacheEntry*, bool> orphans; // removed while in use
    qint64 lastPurgeTime = 0;
};
