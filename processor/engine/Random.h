#pragma once

#include <cstdint>

namespace corvane
{
// xorshift32 with shifts 13, 17, 5: one step, returning the new state.
inline uint32_t xorshift32(uint32_t& state)
{
    uint32_t x = state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
}

// One generator step read as u in [0, 1): the top 24 bits are exact in a float.
inline float randomUnit(uint32_t& state)
{
    return static_cast<float>(xorshift32(state) >> 8) * (1.0f / 16777216.0f);
}
} // namespace corvane
