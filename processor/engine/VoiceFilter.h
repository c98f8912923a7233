#pragma once

#include "processor/engine/Voice.h"

#include <algorithm>
#include <cstdint>

namespace corvane
{
// A Pade approximation of tanh on -3..3 that reaches exactly 1 at 3; odd and monotonic.
inline float saturate(float u)
{
    u = std::clamp(u, -3.0f, 3.0f);
    const float u2 = u * u;
    return u * (27.0f + u2) / (27.0f + 9.0f * u2);
}

// One sample of the voice filter: type 0 the ladder low-pass, 1/2/3 the state-variable low-,
// band- and high-pass. g = tan(pi * fc / rate); drive is the linear gain (>= 1).
float filterSample(FilterState& state, int32_t type, float x, float g, float resonance, float drive);
} // namespace corvane
