#pragma once
// Exact integer forms of the sample arithmetic shared by the 8-bit kernels and
// resampling.
//
// The conversions are defined as halves and quarters taken in floating point
// and rounded to the nearest integer, halves to even. For 8- and 16-bit
// samples every such intermediate value is exact, so the same results come
// from integer arithmetic on the doubled or quadrupled value; these helpers
// do that without a libm call per sample, which keeps the block loops
// vectorisable. The tests compare them with the floating-point definitions
// over every input that occurs.

#include <bit>
#include <cstdint>
#include <cstring>

namespace engine::math {

// t / 2 rounded to the nearest integer, halves to even (t may be negative;
// >> on a negative int is an arithmetic shift in C++20).
inline constexpr int32_t halfEven2(int32_t t)
{
    const int32_t k = t >> 1;
    return k + (t & k & 1);
}

// t / 4 rounded to the nearest integer, halves to even.
inline constexpr int32_t halfEven4(int32_t t)
{
    const int32_t k = t >> 2;
    const int32_t r = t & 3;
    return k + ((r + (k & 1)) > 2 ? 1 : 0);
}

// floor(h / 257) for 0 <= h < 65792, without a division (which keeps the
// loops vectorisable: vector units have no integer divide).
inline constexpr int32_t floorDiv257(int32_t h)
{
    return (h - (h >> 8)) >> 8;
}

// num / 514 rounded to the nearest integer, halves to even, for
// 0 <= num <= 131071. floor(num / 514) = floor(floor(num / 2) / 257).
inline constexpr int32_t halfEven514(int32_t num)
{
    const int32_t q = floorDiv257(num >> 1);
    const int32_t r = num - q * 514;
    return q + ((r + (q & 1)) > 257 ? 1 : 0);
}

// num / 257 rounded to the nearest integer, for 0 <= num <= 65535 (257 is
// odd, so an integer numerator never gives an exact half).
inline constexpr int32_t nearest257(int32_t num)
{
    return floorDiv257(num + 128);
}

// Little-endian 16-bit samples in byte buffers.
inline int16_t loadS16(const uint8_t *p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    if constexpr (std::endian::native == std::endian::big)
        v = uint16_t((v >> 8) | (v << 8));
    return int16_t(v);
}

inline void storeS16(uint8_t *p, int32_t s)
{
    auto v = uint16_t(int16_t(s));
    if constexpr (std::endian::native == std::endian::big)
        v = uint16_t((v >> 8) | (v << 8));
    std::memcpy(p, &v, 2);
}

} // namespace engine::math
