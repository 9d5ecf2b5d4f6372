#include "codemodel/Crc32.h"

#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUENDRAIL_CLMUL_CRC 1
#endif

#ifdef QUENDRAIL_CLMUL_CRC
namespace {
// The bit-reflected CRC-32 by folding: four 128-bit lanes fold 64 bytes per step, then
// one lane takes the rest in 16-byte steps, then 128 bits are reduced to 32 (a fold to
// 64 bits, one to 32, and a Barrett reduction). The constants are x^n mod P(x),
// bit-reflected: n = 4*128+32 and 4*128-32 (the 64-byte fold), 128+32 and 128-32 (the
// 16-byte fold), 64; then P(x) and floor(x^64 / P(x)).
#define CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

CLMUL_TARGET inline __m128i load(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

CLMUL_TARGET inline __m128i fold(__m128i lane, __m128i constants, __m128i next)
{
    const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// The register after the whole 16-byte blocks of at least 64 bytes, from register crc
// (not inverted); size is left with the bytes not taken (fewer than 16).
CLMUL_TARGET uint32_t foldBlocks(const uint8_t*& p, size_t& size, uint32_t crc)
{
    const __m128i by64 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i by16 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i to32 = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);

    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(int(crc)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    size -= 64;
    for (; size >= 64; p += 64, size -= 64) {
        x1 = fold(x1, by64, load(p));
        x2 = fold(x2, by64, load(p + 16));
        x3 = fold(x3, by64, load(p + 32));
        x4 = fold(x4, by64, load(p + 48));
    }
    x1 = fold(x1, by16, x2);
    x1 = fold(x1, by16, x3);
    x1 = fold(x1, by16, x4);
    for (; size >= 16; p += 16, size -= 16)
        x1 = fold(x1, by16, load(p));

    __m128i t = _mm_clmulepi64_si128(x1, by16, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), t);
    t = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), to32, 0x00), t);
    t = x1;
    x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}

bool hasCarrylessMultiply()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}
}
#endif

uint32_t Crc32::of(const uint8_t* data, size_t size)
{
#ifdef QUENDRAIL_CLMUL_CRC
    if (size >= 64 && hasCarrylessMultiply()) {
        const uint32_t folded = foldBlocks(data, size, 0xFFFFFFFFu);
        // zlib's value so far is the register inverted; it goes on over the last bytes.
        return uint32_t(crc32_z(~folded, data, size));
    }
#endif
    return uint32_t(crc32_z(0, data, size));
}
