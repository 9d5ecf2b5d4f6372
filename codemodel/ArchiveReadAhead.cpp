#include "codemodel/ArchiveReadAhead.h"

#include <QThread>

#include <algorithm>
#include <system_error>
#include <utility>

ArchiveReadAhead::ArchiveReadAhead(const String& archivePath, int walks, Choice choose, std::size_t window)
    : windowBytes(std::max<std::size_t>(window, 1))
{
    // On one processor the worker would only take turns with the taker.
    if (QThread::idealThreadCount() < 2 || !choose)
        return;
    try {
        worker = std::thread([this, archivePath, walks, choose = std::move(choose)] { work(archivePath, walks, choose); });
    } catch (const std::system_error&) {
        // No thread: the taker reads every entry itself.
    }
}

ArchiveReadAhead::~ArchiveReadAhead()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    roomMade.notify_all();
    if (worker.joinable())
        worker.join();
}

bool ArchiveReadAhead::before(const Inflated& item, int walk, uint64_t centralOffset)
{
    return item.walk < walk || (item.walk == walk && item.stamp.centralOffset < centralOffset);
}

bool ArchiveReadAhead::waitForRoom()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping && (bytesAhead >= windowBytes || queue.size() >= WindowEntries)) {
        workerWaits = true;
        roomMade.wait(lock);
        workerWaits = false;
    }
    return !stopping;
}

void ArchiveReadAhead::publish(Inflated&& item)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        bytesAhead += item.bytes.size();
        queue.push_back(std::move(item));
        wake = takerWaits;
    }
    if (wake)
        published.notify_one();
}

void ArchiveReadAhead::work(const String& archivePath, int walks, const Choice& choose)
{
    try {
        JarReader reader(archivePath);
        // Its failures are the taker's to meet and report: the taker reads such an entry itself.
        reader.setQuiet(true);
        if (reader.open()) {
            bool stop = false;
            for (int walk = 1; walk <= walks && !stop; ++walk) {
                reader.setFlags(0);
                reader.goToFirstFile();
                while (reader.getFlags() == 0) {
                    std::string name = reader.getCurrentNameBytes();
                    if (choose(walk, name)) {
                        if (!waitForRoom()) {
                            stop = true;
                            break;
                        }
                        Inflated item;
                        item.walk = walk;
                        item.stamp = reader.getCurrentStamp();
                        item.name = std::move(name);
                        item.ok = reader.readCurrentEntry(item.bytes) && reader.getFlags() == 0;
                        if (!item.ok) {
                            item.bytes = std::vector<uint8_t>();
                            reader.setFlags(0); // the walk goes on past an entry it could not read
                        }
                        publish(std::move(item));
                    }
                    reader.goToNextFile();
                }
            }
        }
    } catch (...) {
        // A worker never ends by an exception: what it did not publish the taker reads itself.
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    published.notify_all();
}

bool ArchiveReadAhead::take(int walk, const JarReader& reader, std::vector<uint8_t>& bytes)
{
    if (!worker.joinable())
        return false;
    const JarEntryStamp stamp = reader.getCurrentStamp();
    std::vector<Inflated> dropped; // freed after the lock is given back
    bool found = false;
    bool wake = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            while (!queue.empty() && before(queue.front(), walk, stamp.centralOffset)) {
                bytesAhead -= queue.front().bytes.size();
                dropped.push_back(std::move(queue.front()));
                queue.pop_front();
            }
            if (!queue.empty() || finished)
                break;
            // Entries dropped above may have made the room the worker waits for.
            if (workerWaits)
                roomMade.notify_one();
            takerWaits = true;
            published.wait(lock);
            takerWaits = false;
        }
        if (!queue.empty() && queue.front().walk == walk && queue.front().stamp.centralOffset == stamp.centralOffset) {
            Inflated& front = queue.front();
            bytesAhead -= front.bytes.size();
            found = front.ok && front.stamp == stamp && front.name == reader.getCurrentNameView();
            if (found)
                bytes = std::move(front.bytes);
            else
                dropped.push_back(std::move(front));
            queue.pop_front();
        }
        // The worker goes on once half the window is free, not at every entry taken.
        wake = workerWaits && bytesAhead <= windowBytes / 2 && queue.size() <= WindowEntries / 2;
    }
    if (wake)
        roomMade.notify_one();
    return found;
}
