#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Sixteen bytes of text compared at a time, with the compiler's vector types (no
// intrinsics headers): for the scans that look for one of a few bytes over long stretches
// of markup, where a byte-by-byte loop was their largest cost. Each lane of a comparison
// is 0 or 0xFF.
namespace lanes {

using Lanes = unsigned char __attribute__((vector_size(16)));
inline constexpr size_t count = sizeof(Lanes);

inline Lanes load(const char *at)
{
    Lanes lanes;
    std::memcpy(&lanes, at, count);
    return lanes;
}

// Every lane holding c.
inline Lanes all(char c)
{
    return Lanes{} + static_cast<unsigned char>(c);
}

inline Lanes equal(Lanes a, Lanes b)
{
    return reinterpret_cast<Lanes>(a == b);
}

// One bit per lane that is not 0, the first lane in memory order as the lowest bit.
inline unsigned bits(Lanes hits)
{
#if defined(__SSE2__)
    using Bytes = char __attribute__((vector_size(16)));
    return unsigned(__builtin_ia32_pmovmskb128(reinterpret_cast<Bytes>(hits)));
#else
    // Each lane keeps its own bit of a byte; summing a half's bytes by a multiplication
    // gathers them into its top byte whatever the byte order, without carries.
    const Lanes weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    const Lanes weighted = hits & weights;
    uint64_t halves[2];
    std::memcpy(halves, &weighted, sizeof halves);
    constexpr uint64_t ones = 0x0101010101010101ull;
    return unsigned((halves[0] * ones) >> 56) | unsigned((halves[1] * ones) >> 56) << 8;
#endif
}

// The first lane of bits (not 0).
inline unsigned first(unsigned bits)
{
    return unsigned(__builtin_ctz(bits));
}

} // namespace lanes
