// The node list of the reference index against a plain ordered set: nodes added in address
// order, in reverse order (reused blocks of the node allocator) and at random, with repeats,
// single and bulk removals between the additions, across the sizes at which new nodes are
// merged into the main array.

#include "codemodel/NodeReferenceList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

enum class Order { Ascending, Descending, Random };

struct ListCase
{
    const char* name;
    Order order;
    int count;
};

void expectSame(const NodeReferenceList& list, const std::set<const void*>& expected, const char* when)
{
    SCOPED_TRACE(when);
    EXPECT_EQ(list.toVector(), std::vector<const void*>(expected.begin(), expected.end()));
    EXPECT_EQ(list.size(), expected.size());
    EXPECT_EQ(list.isEmpty(), expected.empty());
}

TEST(NodeReferenceList, KeepsTheNodesOfAnOrderedSet)
{
    const ListCase cases[] = {
        {"ascending", Order::Ascending, 5000},
        {"descending", Order::Descending, 5000},
        {"random", Order::Random, 5000},
        {"few random", Order::Random, 40},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> block(size_t(c.count));
        std::vector<const void*> nodes;
        for (const char& b : block)
            nodes.push_back(&b);
        std::mt19937 random(41);
        if (c.order == Order::Descending)
            std::reverse(nodes.begin(), nodes.end());
        else if (c.order == Order::Random)
            std::shuffle(nodes.begin(), nodes.end(), random);

        NodeReferenceList list;
        std::set<const void*> expected;
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(list.insert(nodes[i]), expected.insert(nodes[i]).second);
            // A repeat of a node added a little earlier (in either array by now).
            const void* again = nodes[i / 2];
            EXPECT_EQ(list.insert(again), expected.insert(again).second);
            if (i % 7 == 3) {
                const void* gone = nodes[random() % (i + 1)];
                EXPECT_EQ(list.remove(gone), expected.erase(gone) == 1);
            }
        }
        expectSame(list, expected, "after the additions");
        for (const void* node : nodes)
            ASSERT_EQ(list.contains(node), expected.count(node) == 1);
        const char outside = 0;
        EXPECT_FALSE(list.contains(&outside));

        // Every third node, a node never listed and a repeat leave in one call.
        std::vector<const void*> some;
        for (size_t i = 0; i < nodes.size(); i += 3)
            some.push_back(nodes[i]);
        some.push_back(nodes[0]);
        some.push_back(&outside);
        std::sort(some.begin(), some.end());
        list.removeSorted(some);
        for (const void* node : some)
            expected.erase(node);
        expectSame(list, expected, "after the bulk removal");

        for (const void* node : nodes) {
            EXPECT_EQ(list.remove(node), expected.erase(node) == 1);
        }
        expectSame(list, expected, "after removing every node");
        EXPECT_FALSE(list.remove(nodes[0]));
    }
}

} // namespace
