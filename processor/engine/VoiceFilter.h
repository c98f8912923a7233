#pragma once

#include "processor/engine/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace corvane
{
enum FilterType : int32_t
{
    filterLadder,
    filterLowpass12,
    filterBandpass12,
    filterHighpass12
};

// A Pade approximation of tanh on -3..3 that reaches exactly 1 at 3; odd and monotonic. The clamp
// compiles to min/max: a branch on |u| >= 3 would be mispredicted all the time on driven noise.
inline float saturate(float u)
{
    u = std::clamp(u, -3.0f, 3.0f);
    const float u2 = u * u;
    return u * (27.0f + u2) / (27.0f + 9.0f * u2);
}

// The ladder's coefficients depend on g alone, so the voice computes them once per control step.
struct LadderCoefficients
{
    float G = 0.0f, G2 = 0.0f, G3 = 0.0f, G4 = 0.0f;
    float onePlusG = 1.0f;
};

inline LadderCoefficients ladderCoefficients(float g)
{
    LadderCoefficients c;
    c.onePlusG = 1.0f + g;
    c.G = g / c.onePlusG;
    c.G2 = c.G * c.G;
    c.G3 = c.G2 * c.G;
    c.G4 = c.G2 * c.G2;
    return c;
}

// One trapezoidal one-pole stage of the ladder.
inline float ladderStage(float input, float& state, float G)
{
    const float v = (input - state) * G;
    const float y = state + v;
    state = y + v;
    return y;
}

// One sample of the four-pole ladder before the output is scaled back by 1 / sqrt(drive).
// The input gain 1 + k/2 makes up for the pass-band loss that feedback causes.
inline float ladderSample(FilterState& s, float x, float resonance, float drive, const LadderCoefficients& c)
{
    const float k = 4.0f * resonance;
    const float driven = (1.0f + 0.5f * k) * x * drive;
    const float denominator = 1.0f + k * c.G4;
    const float predicted = (c.G3 * s.s0 + c.G2 * s.s1 + c.G * s.s2 + s.s3) / c.onePlusG;
    const float u = saturate((driven - k * predicted) / denominator);

    return ladderStage(ladderStage(ladderStage(ladderStage(u, s.s0, c.G), s.s1, c.G), s.s2, c.G), s.s3, c.G);
}

// One sample of the state-variable filter. The types share the integrators, so switching type
// continues from the same state.
inline float stateVariableSample(FilterState& s, int32_t type, float x, float g, float resonance, float drive,
                                 float rootDrive)
{
    const float input = saturate(x * drive) / rootDrive;
    const float k = 2.0f - 1.96f * resonance;
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;

    const float delta = input - s.ic2;
    const float band = a1 * s.ic1 + a2 * delta;
    const float low = s.ic2 + a2 * s.ic1 + a3 * delta;
    s.ic1 = 2.0f * band - s.ic1;
    s.ic2 = 2.0f * low - s.ic2;

    switch (type)
    {
        case filterBandpass12: return k * band; // unity gain at the centre frequency
        case filterHighpass12: return input - k * band - low;
        default: return low;
    }
}

// One sample of the voice filter: type 0 the ladder low-pass, 1/2/3 the state-variable low-,
// band- and high-pass. g = tan(pi * fc / rate); drive is the linear gain (>= 1).
float filterSample(FilterState& state, int32_t type, float x, float g, float resonance, float drive);
} // namespace corvane
