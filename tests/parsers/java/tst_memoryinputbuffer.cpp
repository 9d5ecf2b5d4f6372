// The in-memory character buffer reads as the library's character buffer does, through look-ahead,
// consumption, marks, rewinds and commits in any order, past the end and after a reset; its
// unread rest is what has not been consumed.

#include "parsers/java/MemoryInputBuffer.h"

#include <antlr/CharInputBuffer.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of a script: 'l' looks ahead n, 'c' consumes n, 'm' marks, 'r' rewinds to the last
// mark, 'k' commits the last mark, 'x' resets.
struct Step
{
    char op;
    unsigned int n;
};

std::string run(antlr::InputBuffer& buffer, const std::vector<Step>& steps)
{
    std::string out;
    std::vector<unsigned int> marks;
    for (const Step& s : steps) {
        switch (s.op) {
        case 'l':
            for (unsigned int i = 1; i <= s.n; ++i)
                out += std::to_string(buffer.LA(i)) + ",";
            break;
        case 'c':
            for (unsigned int i = 0; i < s.n; ++i) {
                buffer.LA(1); // as the scanners do before they consume
                buffer.consume();
            }
            break;
        case 'm':
            marks.push_back(buffer.mark());
            break;
        case 'r':
            buffer.rewind(marks.back());
            marks.pop_back();
            break;
        case 'k':
            buffer.commit();
            marks.pop_back();
            break;
        case 'x':
            buffer.reset();
            marks.clear();
            break;
        }
        out += "|";
    }
    return out;
}

} // namespace

TEST(MemoryInputBuffer, ReadsAsTheCharacterBuffer)
{
    const std::string text = "<p a=\"1\">text\n<% x %>\xc3\xa9";
    const std::vector<std::vector<Step>> scripts = {
        {{'l', 3}, {'c', 2}, {'l', 4}, {'c', 30}, {'l', 2}},
        {{'c', 3}, {'m', 0}, {'l', 5}, {'c', 4}, {'r', 0}, {'l', 6}, {'c', 2}, {'l', 3}},
        {{'m', 0}, {'c', 2}, {'m', 0}, {'c', 3}, {'r', 0}, {'l', 2}, {'k', 0}, {'c', 1}, {'l', 4}, {'c', 5}, {'l', 1}},
        {{'l', 9}, {'c', 1}, {'m', 0}, {'c', 8}, {'k', 0}, {'l', 3}, {'c', 2}, {'l', 2}},
        {{'c', 20}, {'l', 40}, {'x', 0}, {'l', 3}, {'c', 1}, {'m', 0}, {'c', 2}, {'r', 0}, {'l', 2}},
    };
    for (size_t i = 0; i < scripts.size(); ++i) {
        antlr::CharInputBuffer plain(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
        MemoryInputBuffer memory(text.data(), text.size());
        EXPECT_EQ(run(memory, scripts[i]), run(plain, scripts[i])) << "script " << i;
    }
}

TEST(MemoryInputBuffer, UnreadRestIsWhatIsNotConsumed)
{
    const std::string text = "abcdefgh";
    MemoryInputBuffer memory(text.data(), text.size());
    const char* rest = nullptr;
    size_t size = 0;
    memory.LA(1);
    memory.consume();
    memory.mark();
    memory.LA(4); // look-ahead held for the mark
    memory.consume();
    EXPECT_FALSE(memory.unreadRest(rest, size));
    memory.commit();
    ASSERT_TRUE(memory.unreadRest(rest, size));
    EXPECT_EQ(std::string(rest, size), "cdefgh");
    memory.LA(20); // looks past the end
    ASSERT_TRUE(memory.unreadRest(rest, size));
    EXPECT_EQ(std::string(rest, size), "cdefgh");
    memory.consumeAll();
    EXPECT_EQ(memory.LA(1), EOF);
}
