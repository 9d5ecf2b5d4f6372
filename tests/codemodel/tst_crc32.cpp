// The zip checksum against zlib's: every way a buffer divides into 64-byte steps,
// 16-byte steps and a rest, at every alignment.

#include "codemodel/Crc32.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(Crc32, EqualsZlibAtEveryLengthAndAlignment)
{
    std::mt19937 random(16);
    std::vector<uint8_t> bytes(200000);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 300; ++n)
        lengths.push_back(n);
    for (size_t n : {1023u, 1024u, 4096u + 15u, 65536u + 48u, 199990u})
        lengths.push_back(n);
    for (size_t offset = 0; offset < 8; ++offset)
        for (size_t n : lengths) {
            const uint8_t* p = bytes.data() + offset;
            ASSERT_EQ(Crc32::of(p, n), uint32_t(crc32_z(0, p, n))) << "offset " << offset << ", length " << n;
        }
}

TEST(Crc32, StandardCheckValue)
{
    const char* text = "123456789";
    EXPECT_EQ(Crc32::of(reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);
}

} // namespace
