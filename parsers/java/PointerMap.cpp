#include "parsers/java/PointerMap.h"

namespace {

const size_t InitialSlots = 64;

} // namespace

size_t PointerMap::home(const void* key) const
{
    // Fibonacci hashing of the address without its alignment bits; the table size is a power
    // of two.
    const uint64_t mixed = (uint64_t(reinterpret_cast<uintptr_t>(key)) >> 4) * 0x9E3779B97F4A7C15ull;
    return size_t(mixed >> 32) & (slots.size() - 1);
}

void* PointerMap::find(const void* key) const
{
    if (!key || count == 0)
        return nullptr;
    const size_t mask = slots.size() - 1;
    for (size_t i = home(key);; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.key == key)
            return slot.value;
        if (!slot.key)
            return nullptr;
    }
}

void PointerMap::set(const void* key, void* value)
{
    if (!key)
        return;
    if (!value) {
        erase(key);
        return;
    }
    // At most half full: probe runs stay short.
    if (2 * (count + 1) > slots.size())
        grow();
    const size_t mask = slots.size() - 1;
    for (size_t i = home(key);; i = (i + 1) & mask) {
        Slot& slot = slots[i];
        if (slot.key == key) {
            slot.value = value;
            return;
        }
        if (!slot.key) {
            slot.key = key;
            slot.value = value;
            ++count;
            return;
        }
    }
}

void PointerMap::erase(const void* key)
{
    if (!key || count == 0)
        return;
    const size_t mask = slots.size() - 1;
    size_t hole = home(key);
    while (slots[hole].key != key) {
        if (!slots[hole].key)
            return;
        hole = (hole + 1) & mask;
    }
    // Entries after the hole move back into it unless their home lies cyclically after the
    // hole (they would then be found before reaching it).
    for (size_t i = (hole + 1) & mask; slots[i].key; i = (i + 1) & mask) {
        const size_t h = home(slots[i].key);
        const bool stays = hole <= i ? (hole < h && h <= i) : (hole < h || h <= i);
        if (!stays) {
            slots[hole] = slots[i];
            hole = i;
        }
    }
    slots[hole] = Slot();
    --count;
    if (count == 0) {
        // A table emptied (all trees gone) gives its room back.
        std::vector<Slot>().swap(slots);
    }
}

void PointerMap::grow()
{
    std::vector<Slot> old;
    old.swap(slots);
    slots.assign(old.empty() ? InitialSlots : 2 * old.size(), Slot());
    count = 0;
    for (const Slot& slot : old)
        if (slot.key)
            set(slot.key, slot.value);
}
