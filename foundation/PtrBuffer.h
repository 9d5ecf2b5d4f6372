#pragma once

#include <atomic>
#include <vector>

// The stop flags a background job hands to a parse. The parsers look at them between tokens,
// without a lock, from the last to the first, and end the parse with KillThreadException as
// soon as one is set.
class PtrBuffer
{
public:
    void push(const std::atomic<bool>* flag);

    int count() const { return static_cast<int>(m_items.size()); }
    const std::atomic<bool>* at(int index) const { return m_items[static_cast<size_t>(index)]; }

    bool isAnySet() const;
    // Throws KillThreadException (by value) when a flag is set.
    void checkKillThread() const;

private:
    std::vector<const std::atomic<bool>*> m_items;
};
