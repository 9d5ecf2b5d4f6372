#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A map from addresses to addresses in one open-addressed array (linear probing, erasure by
// shifting the following entries back): a look-up reads one or two neighbouring slots where a
// node-based hash map follows a bucket to a separate heap node. Null keys and values are not
// stored. Not synchronised.
class PointerMap
{
public:
    // The value stored for key, or null.
    void* find(const void* key) const;
    // Stores value for key (null: erases the key).
    void set(const void* key, void* value);
    void erase(const void* key);
    size_t size() const { return count; }

private:
    struct Slot
    {
        const void* key = nullptr;
        void* value = nullptr;
    };

    size_t home(const void* key) const;
    void grow();

    std::vector<Slot> slots;
    size_t count = 0;
};
