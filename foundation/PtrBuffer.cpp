/*
 * Polls the stored stop flags and turns a set one into an exception.
 */
#include "foundation/PtrBuffer.h"

#include "foundation/KillThreadException.h"

void PtrBuffer::push(const std::atomic<bool>* flag)
{
    // Only the pointer is kept, so the flag must outlive later checks.
    m_items.push_back(flag);
}

bool PtrBuffer::isAnySet() const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (*it && (*it)->load(std::memory_order_relaxed))
            return true;
    return false;
}

void PtrBuffer::checkKillThread() const
{
    if (isAnySet())
        throw KillThreadException();
}
