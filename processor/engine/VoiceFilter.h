#pragma once

#include "processor/engine/SimdLanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace corvane
{
struct FilterState
{
    float ic1 = 0.0f, ic2 = 0.0f;                     // state-variable integrators
    float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f; // ladder stages
};

enum FilterType : int32_t
{
    filterLadder,
    filterLowpass12,
    filterBandpass12,
    filterHighpass12
};

// The filter arithmetic below is written once for a value type T: float for one voice, or a
// register of lanes (a vector type with the usual operators) for several voices side by side,
// which then get exactly the bits each would get alone. It is always inlined, as the lane
// helpers are (SimdLanes.h).

// The rational part of saturate, for u already clamped to -3..3.
template <typename T>
CORVANE_LANE_INLINE T saturateClamped(T u)
{
    const T u2 = u * u;
    return u * (27.0f + u2) / (27.0f + 9.0f * u2);
}

// A Pade approximation of tanh on -3..3 that reaches exactly 1 at 3; odd and monotonic. The clamp
// compiles to min/max: a branch on |u| >= 3 would be mispredicted all the time on driven noise.
inline float saturate(float u)
{
    return saturateClamped(std::clamp(u, -3.0f, 3.0f));
}

// saturate in every lane of a register: max(lo, u) then min(hi, ·) is std::clamp's choice of
// operand, NaN included.
template <typename V>
requires(sizeof(V) >= 16) CORVANE_LANE_INLINE V saturate(V u)
{
    const V low = u < splat<V>(-3.0f) ? splat<V>(-3.0f) : u;
    return saturateClamped(splat<V>(3.0f) < low ? splat<V>(3.0f) : low);
}

// The ladder's coefficients depend on g alone, so the voice computes them once per control step.
struct LadderCoefficients
{
    float G = 0.0f, G2 = 0.0f, G3 = 0.0f, G4 = 0.0f;
    float onePlusG = 1.0f;
};

// Sets the coefficients G..G4 and onePlusG of `c`, all of type T, from g.
template <typename T, typename Coefficients>
CORVANE_LANE_INLINE void setLadderCoefficients(Coefficients& c, T g)
{
    c.onePlusG = 1.0f + g;
    c.G = g / c.onePlusG;
    c.G2 = c.G * c.G;
    c.G3 = c.G2 * c.G;
    c.G4 = c.G2 * c.G2;
}

inline LadderCoefficients ladderCoefficients(float g)
{
    LadderCoefficients c;
    setLadderCoefficients(c, g);
    return c;
}

// One trapezoidal one-pole stage of the ladder.
template <typename T>
CORVANE_LANE_INLINE T ladderStage(T input, T& state, T G)
{
    const T v = (input - state) * G;
    const T y = state + v;
    state = y + v;
    return y;
}

// The ladder from its driven input on: `k` is 4 x resonance, `denominator` 1 + k G^4. The state
// has the stages s0..s3 and `c` the coefficients G..G4 and onePlusG, all of type T.
template <typename T, typename State, typename Coefficients>
CORVANE_LANE_INLINE T ladderFromDriven(State& s, T driven, T k, T denominator, const Coefficients& c)
{
    const T predicted = (c.G3 * s.s0 + c.G2 * s.s1 + c.G * s.s2 + s.s3) / c.onePlusG;
    const T u = saturate((driven - k * predicted) / denominator);
    return ladderStage(ladderStage(ladderStage(ladderStage(u, s.s0, c.G), s.s1, c.G), s.s2, c.G), s.s3, c.G);
}

// One sample of the four-pole ladder before the output is scaled back by 1 / sqrt(drive).
// The input gain 1 + k/2 makes up for the pass-band loss that feedback causes.
inline float ladderSample(FilterState& s, float x, float resonance, float drive, const LadderCoefficients& c)
{
    const float k = 4.0f * resonance;
    const float driven = (1.0f + 0.5f * k) * x * drive;
    const float denominator = 1.0f + k * c.G4;
    return ladderFromDriven(s, driven, k, denominator, c);
}

// One sample of the state-variable filter from its saturated input, with k = 2 - 1.96 resonance
// and a1 = 1 / (1 + g (g + k)), a2 = g a1, a3 = g a2. The types share the integrators ic1 and ic2,
// so switching type continues from the same state.
template <typename T, typename State>
CORVANE_LANE_INLINE T stateVariableFromInput(State& s, int32_t type, T input, T k, T a1, T a2, T a3)
{
    const T delta = input - s.ic2;
    const T band = a1 * s.ic1 + a2 * delta;
    const T low = s.ic2 + a2 * s.ic1 + a3 * delta;
    s.ic1 = 2.0f * band - s.ic1;
    s.ic2 = 2.0f * low - s.ic2;

    switch (type)
    {
        case filterBandpass12: return k * band; // unity gain at the centre frequency
        case filterHighpass12: return input - k * band - low;
        default: return low;
    }
}

inline float stateVariableSample(FilterState& s, int32_t type, float x, float g, float resonance, float drive,
                                 float rootDrive)
{
    const float input = saturate(x * drive) / rootDrive;
    const float k = 2.0f - 1.96f * resonance;
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    return stateVariableFromInput(s, type, input, k, a1, a2, a3);
}

// One sample of the voice filter: type 0 the ladder low-pass, 1/2/3 the state-variable low-,
// band- and high-pass. g = tan(pi * fc / rate); drive is the linear gain (>= 1).
float filterSample(FilterState& state, int32_t type, float x, float g, float resonance, float drive);
} // namespace corvane
