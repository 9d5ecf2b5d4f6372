// The address map that links syntax nodes to their code units, against the standard hash map:
// random settings, replacements and erasures over node-like addresses (blocks of one array, so
// their probe runs meet and wrap around the table's end), down to empty and up again.

#include "parsers/java/PointerMap.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace {

struct MapCase
{
    const char* name;
    size_t keys;   // distinct addresses in play
    size_t stride; // bytes between them
    int eraseShare; // of 10 operations, how many erase
};

TEST(PointerMap, AgreesWithTheStandardMap)
{
    const MapCase cases[] = {
        {"node blocks", 3000, 112, 3},
        {"dense small objects", 3000, 16, 5},
        {"few keys, mostly erased", 40, 112, 7},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> block(c.keys * c.stride);
        std::vector<int> values(c.keys);
        std::mt19937 random(41);
        PointerMap map;
        std::unordered_map<const void*, void*> expected;
        for (int step = 0; step < 100000; ++step) {
            const size_t k = random() % c.keys;
            const void* key = &block[k * c.stride];
            if (int(random() % 10) < c.eraseShare) {
                map.erase(key);
                expected.erase(key);
            } else {
                void* value = &values[random() % c.keys];
                map.set(key, value);
                expected[key] = value;
            }
            if (step % 997 == 0) {
                for (size_t i = 0; i < c.keys; ++i) {
                    const void* probe = &block[i * c.stride];
                    auto it = expected.find(probe);
                    ASSERT_EQ(map.find(probe), it == expected.end() ? nullptr : it->second) << "step " << step;
                }
            }
            ASSERT_EQ(map.size(), expected.size());
        }
        // Emptied, then filled again.
        for (size_t i = 0; i < c.keys; ++i)
            map.set(&block[i * c.stride], nullptr);
        EXPECT_EQ(map.size(), 0u);
        EXPECT_EQ(map.find(&block[0]), nullptr);
        map.set(&block[0], &values[0]);
        EXPECT_EQ(map.find(&block[0]), &values[0]);
        EXPECT_EQ(map.find(nullptr), nullptr);
    }
}

} // namespace
