#pragma once

#include "project/AdmBase.h"

#include <atomic>
#include <memory>

// The flag that stays true while the object lives; its destruction clears it.
std::shared_ptr<const std::atomic<bool>> admLiveFlag(const AdmBase* object);
// Clears the object's flag now: a destructor calls it before it tears the object's parts down,
// so that nothing reaches a half-destroyed object through a handle.
void admExpireHandles(const AdmBase* object);

// A handle on a model object that its destruction clears: windows, panes, sessions, tasks and
// posted messages hold one in place of a raw pointer and read the object through get(), which
// answers null once it is gone.
template <class T>
class AdmRef {
public:
    AdmRef() = default;
    AdmRef(T* object) : m_object(object), m_live(object ? admLiveFlag(object) : nullptr) {}
    T* get() const { return m_live && m_live->load(std::memory_order_acquire) ? m_object : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when it held an object that is gone since.
    bool expired() const { return m_live && !m_live->load(std::memory_order_acquire); }
    void reset() { *this = AdmRef(); }

private:
    T* m_object = nullptr;
    std::shared_ptr<const std::atomic<bool>> m_live;
};
