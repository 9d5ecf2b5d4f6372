/*
 * Lets handles learn that a model object has gone without touching its memory. admLiveFlag gives
 * out one shared flag for each watched address; the destructor has admExpireHandles set it to
 * false and drop the table's entry, while the handles keep the flag itself alive. One mutex guards
 * the table.
 */
#include "project/AdmBase.h"

#include "project/AdmRef.h"

#include "foundation/PathUtils.h"

#include <mutex>
#include <unordered_map>

namespace {

// The live flags of the objects that some handle watches; an object leaves it when it goes.
struct LiveFlags {
    std::mutex mutex;
    std::unordered_map<const AdmBase*, std::shared_ptr<std::atomic<bool>>> flags;
};

LiveFlags& liveFlags()
{
    static LiveFlags* table = new LiveFlags; // outlives every static model object
    return *table;
}

} // namespace

std::shared_ptr<const std::atomic<bool>> admLiveFlag(const AdmBase* object)
{
    LiveFlags& table = liveFlags();
    std::lock_guard<std::mutex> lock(table.mutex);
    // The first request adds an empty entry, filled just below; later requests for the same object
    // share its flag.
    auto& flag = table.flags[object];
    if (!flag)
        flag = std::make_shared<std::atomic<bool>>(true);
    return flag;
}

void admExpireHandles(const AdmBase* object)
{
    LiveFlags& table = liveFlags();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.flags.find(object);
    if (it == table.flags.end())
        return;
    it->second->store(false, std::memory_order_release);
    // The address can be used again: a new object there has to get a fresh flag, not the expired
    // one.
    table.flags.erase(it);
}

AdmBase::AdmBase() : m_name(QStringLiteral("Untitled")) {}

AdmBase::~AdmBase()
{
    admExpireHandles(this);
}

void AdmBase::setPath(const QString& path)
{
    m_path = path;
    m_name = GetFileTitle(path);
    m_fileName = GetFileName(path);
}
