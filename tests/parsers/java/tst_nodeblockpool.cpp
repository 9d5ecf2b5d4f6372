#include "parsers/java/JavaToken.h"
#include "parsers/java/NodeBlockPool.h"
#include "parsers/java/TNode.h"
#include "parsers/java/TreeCodeUnit.h"

#include "JavaTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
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

// Tokens are born in pool blocks with their reference records, as nodes are, but in slabs of
// their own: a tree's nodes are not spread among the short-lived tokens they were made from.
TEST_F(NodeBlockPoolTest, TokensLiveInPoolBlocksOfTheirOwnSlabs)
{
    constexpr std::uintptr_t SlabBytes = std::uintptr_t(1) << 20;
    std::vector<antlr::RefToken> tokens;
    std::vector<antlr::RefAST> nodes;
    for (int i = 0; i < 20000; ++i) {
        auto* token = new JavaToken;
        token->setText("t" + std::to_string(i));
        tokens.emplace_back(token);
        nodes.emplace_back(new TNode);
    }
    std::set<std::uintptr_t> tokenSlabs;
    std::set<std::uintptr_t> nodeSlabs;
    for (const antlr::RefToken& t : tokens) {
        ASSERT_TRUE(NodeBlockPool::owns(t.get()));
        tokenSlabs.insert(reinterpret_cast<std::uintptr_t>(t.get()) / SlabBytes);
    }
    for (const antlr::RefAST& n : nodes)
        nodeSlabs.insert(reinterpret_cast<std::uintptr_t>(n.get()) / SlabBytes);
    for (std::uintptr_t slab : tokenSlabs)
        EXPECT_EQ(nodeSlabs.count(slab), 0u) << "a slab holds tokens and nodes";
    for (size_t i = 0; i < tokens.size(); i += 997)
        EXPECT_EQ(tokens[i]->getText(), "t" + std::to_string(i));
}

// A token's block (record and token) goes back to the pool with its last reference, also when
// that reference ends on another thread than the one that read the token.
TEST_F(NodeBlockPoolTest, ATokensBlockIsFreeAgainWhenItsLastReferenceEndsOnAnyThread)
{
    std::thread([] { antlr::RefToken first(new JavaToken); }).join(); // the first token slab
    const std::size_t before = NodeBlockPool::freeBlocks();
    std::vector<antlr::RefToken> tokens;
    std::thread([&] {
        for (int i = 0; i < 5000; ++i)
            tokens.emplace_back(new JavaToken);
    }).join();
    EXPECT_EQ(NodeBlockPool::freeBlocks(), before - tokens.size());
    std::vector<antlr::RefToken> copies = tokens;
    tokens.clear(); // the copies still hold every token
    EXPECT_EQ(NodeBlockPool::freeBlocks(), before - copies.size());
    std::thread([&] { copies.clear(); }).join();
    EXPECT_EQ(NodeBlockPool::freeBlocks(), before);
}

// Values kept beside blocks, over more blocks than a slab holds: each block shows its own value,
// none of its neighbours', and a cleared or never set block shows none.
TEST_F(NodeBlockPoolTest, EachBlockKeepsItsOwnSideValue)
{
    std::vector<void*> blocks = allocateBlocks(ManyBlocks);
    std::vector<int> values(blocks.size());
    auto expected = [&](std::size_t i, int round) -> void* {
        const bool set = round == 0 ? i % 3 == 0 : (i % 3 == 0) != (i % 2 == 0);
        return set ? &values[i] : nullptr;
    };
    for (std::size_t i = 0; i < blocks.size(); i += 3)
        ASSERT_TRUE(NodeBlockPool::setSideValue(static_cast<char*>(blocks[i]) + 40, &values[i]));
    for (std::size_t i = 0; i < blocks.size(); ++i)
        ASSERT_EQ(NodeBlockPool::sideValue(blocks[i]), expected(i, 0)) << "block " << i;
    // Every second block flips: set ones are cleared, the others set.
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        ASSERT_TRUE(NodeBlockPool::setSideValue(blocks[i], i % 3 == 0 ? nullptr : &values[i]));
    for (std::size_t i = 0; i < blocks.size(); ++i)
        ASSERT_EQ(NodeBlockPool::sideValue(static_cast<char*>(blocks[i]) + NodeBlockPool::BlockSize - 1), expected(i, 1))
            << "block " << i;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_TRUE(NodeBlockPool::setSideValue(blocks[i], nullptr));
        NodeBlockPool::release(blocks[i]);
    }
}

class UnitStub : public TreeCodeUnit
{
public:
    int getKind() const override { return 0; }
    TreeCodeUnit* getScopeParent() const override { return nullptr; }
};

// The code units of nodes over several slabs: each node reports its own; nodes made in the
// blocks of dead ones report none until given theirs, and the survivors keep their own.
TEST_F(NodeBlockPoolTest, NodesKeepTheirCodeUnitsWhileBlocksAreReused)
{
    constexpr int Count = 25000;
    std::vector<UnitStub> units(Count);
    std::vector<UnitStub> freshUnits(Count / 2);
    std::vector<antlr::RefAST> nodes;
    for (int i = 0; i < Count; ++i) {
        nodes.emplace_back(new TNode);
        if (i % 4 != 3)
            asTNode(nodes.back())->setCodeUnit(&units[i]);
    }
    for (int i = 0; i < Count; ++i)
        ASSERT_EQ(asTNode(nodes[i])->getCodeUnit(), i % 4 != 3 ? &units[i] : nullptr) << "node " << i;
    for (int i = 0; i < Count; i += 2)
        nodes[i] = antlr::RefAST(); // dies with its unit still set
    std::vector<antlr::RefAST> fresh;
    for (int i = 0; i < Count / 2; ++i)
        fresh.emplace_back(new TNode);
    for (int i = 0; i < Count / 2; ++i) {
        ASSERT_EQ(asTNode(fresh[i])->getCodeUnit(), nullptr);
        asTNode(fresh[i])->setCodeUnit(&freshUnits[i]);
    }
    for (int i = 0; i < Count / 2; ++i)
        ASSERT_EQ(asTNode(fresh[i])->getCodeUnit(), &freshUnits[i]) << "fresh node " << i;
    for (int i = 1; i < Count; i += 2) {
        ASSERT_EQ(asTNode(nodes[i])->getCodeUnit(), i % 4 != 3 ? &units[i] : nullptr) << "node " << i;
        asTNode(nodes[i])->setCodeUnit(nullptr);
        ASSERT_EQ(asTNode(nodes[i])->getCodeUnit(), nullptr);
    }
}

} // namespace
