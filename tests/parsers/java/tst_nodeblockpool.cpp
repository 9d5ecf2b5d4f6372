#include "parsers/java/NodeBlockPool.h"
#include "parsers/java/TNode.h"

#include "JavaTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

class NodeBlockPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!NodeBlockPool::enabled())
            GTEST_SKIP() << "nodes are plain heap blocks under the sanitizers";
    }

    static std::vector<void*> allocateBlocks(std::size_t count)
    {
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < count; ++i) {
            void* b = NodeBlockPool::allocate();
            EXPECT_NE(b, nullptr);
            if (!b)
                break;
            std::memset(b, static_cast<int>(i & 0xFF), NodeBlockPool::BlockSize);
            blocks.push_back(b);
        }
        return blocks;
    }
};

// More blocks than one slab holds, so that the test crosses slab borders.
constexpr std::size_t ManyBlocks = 30000;

TEST_F(NodeBlockPoolTest, BlocksAreAlignedOwnedAndNeverHandedOutTwice)
{
    std::vector<void*> blocks = allocateBlocks(ManyBlocks);
    std::vector<std::uintptr_t> at;
    for (void* b : blocks) {
        EXPECT_TRUE(NodeBlockPool::owns(b));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);
        at.push_back(reinterpret_cast<std::uintptr_t>(b));
    }
    std::sort(at.begin(), at.end());
    for (std::size_t i = 1; i < at.size(); ++i)
        ASSERT_GE(at[i] - at[i - 1], NodeBlockPool::BlockSize) << "blocks overlap";
    auto heapObject = std::make_unique<int>(1);
    EXPECT_FALSE(NodeBlockPool::owns(heapObject.get()));
    EXPECT_FALSE(NodeBlockPool::owns(nullptr));
    for (void* b : blocks)
        ::operator delete(b); // the global delete hands the pool's blocks back
}

TEST_F(NodeBlockPoolTest, FreedBlocksAreReusedBeforeNewSlabsAreTaken)
{
    std::vector<void*> first = allocateBlocks(ManyBlocks);
    const std::size_t slabs = NodeBlockPool::slabCount();
    for (void* b : first)
        NodeBlockPool::release(b);
    for (int round = 0; round < 5; ++round) {
        std::vector<void*> again = allocateBlocks(ManyBlocks - 64); // a thread may hold 64 back
        EXPECT_EQ(NodeBlockPool::slabCount(), slabs) << "round " << round;
        for (void* b : again)
            NodeBlockPool::release(b);
    }
}

TEST_F(NodeBlockPoolTest, BlocksFreedOnAnotherThreadAreFreeAgainAndAThreadsTakenBlocksComeBackAtItsEnd)
{
    std::thread([] { NodeBlockPool::release(NodeBlockPool::allocate()); }).join(); // the first slab
    const std::size_t before = NodeBlockPool::freeBlocks();
    std::vector<void*> blocks;
    std::thread([&] { blocks = allocateBlocks(5000); }).join();
    EXPECT_EQ(NodeBlockPool::freeBlocks(), before - blocks.size());
    std::thread([&] {
        for (void* b : blocks)
            NodeBlockPool::release(b);
    }).join();
    EXPECT_EQ(NodeBlockPool::freeBlocks(), before);
}

// Trees built on worker threads and freed on this one (as the project worker's trees are freed
// by editors): every tree comes out the same while the blocks of the earlier ones are reused.
TEST_F(NodeBlockPoolTest, TreesBuiltOnWorkersAndFreedElsewhereStayIntact)
{
    const std::string text = repeatText(
        "class A { int f(int x) { if (x > 1) { return f(x - 1) * x; } String s = \"v\" + x; return s.length(); } }\n", 200);
    std::string expected;
    for (int round = 0; round < 4; ++round) {
        JavaParseResult result;
        std::thread([&] { result = parseText(text); }).join();
        const std::string dump = dumpParse(result);
        if (round == 0)
            expected = dump;
        EXPECT_EQ(dump, expected) << "round " << round;
        EXPECT_TRUE(result.errors.empty()) << dump;
        result = JavaParseResult();
    }
    EXPECT_NE(expected.find("(LITERAL_return"), std::string::npos);
}

} // namespace
