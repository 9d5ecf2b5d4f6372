#pragma once

#include "codemodel/JarReader.h"
#include "foundation/String.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Inflates the entries of an archive that a choice picks on a thread of its own, in the
// archive's order, a bounded number of bytes ahead of the one thread that takes them.
// Inflating needs nothing of the code model, so it runs while the taking thread parses the
// classes before it, and the two no longer push each other's data out of one core's caches.
//
// The worker walks the archive with a reader of its own (a reader serves one thread) in one
// or more walks, as the taker does. The taker gets bytes only for the entry its own reader
// is on, and only when the worker read that very entry cleanly (same central record,
// checksum, sizes and name); otherwise take() says no and the taker reads the entry itself,
// meeting any error and writing any report as it would have without the worker. So an
// archive replaced between the two opens, or a choice that missed an entry, costs time but
// never changes what is read.
class ArchiveReadAhead
{
public:
    // Whether the worker reads an entry in the given walk (1, 2, ...), by the entry's
    // stored name. Called on the worker thread: it must not touch the code model.
    using Choice = std::function<bool(int walk, const std::string& name)>;

    static constexpr std::size_t DefaultWindowBytes = std::size_t(4) << 20;
    static constexpr std::size_t WindowEntries = 512;

    // With one processor, or when no thread can be started, nothing is read ahead.
    ArchiveReadAhead(const String& archivePath, int walks, Choice choose, std::size_t windowBytes = DefaultWindowBytes);
    // Stops and joins the worker; entries not taken are dropped.
    ~ArchiveReadAhead();
    ArchiveReadAhead(const ArchiveReadAhead&) = delete;
    ArchiveReadAhead& operator=(const ArchiveReadAhead&) = delete;

    // The bytes of the entry reader is on, in the given walk, when the worker has them; the
    // entries before it that were read ahead and not taken are dropped. Walks and entries
    // must be asked for in the archive's order. False: the caller reads the entry itself.
    bool take(int walk, const JarReader& reader, std::vector<uint8_t>& bytes);

    bool isReadingAhead() const { return worker.joinable(); }

private:
    struct Inflated
    {
        int walk = 0;
        JarEntryStamp stamp;
        std::string name;
        bool ok = false;
        std::vector<uint8_t> bytes;
    };

    void work(const String& archivePath, int walks, const Choice& choose);
    bool waitForRoom();
    void publish(Inflated&& item);
    static bool before(const Inflated& item, int walk, uint64_t centralOffset);

    const std::size_t windowBytes;
    std::mutex mutex;
    std::condition_variable roomMade;
    std::condition_variable published;
    std::deque<Inflated> queue;
    std::size_t bytesAhead = 0;
    bool finished = false;
    bool stopping = false;
    bool workerWaits = false;
    bool takerWaits = false;
    std::thread worker;
};
