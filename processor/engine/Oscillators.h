#pragma once

#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"

#include <cmath>
#include <cstdint>

namespace corvane
{
enum OscillatorWave : int32_t
{
    waveSaw,
    waveSquare,
    waveTriangle,
    waveSine
};

inline constexpr float twoPi = 6.28318530717958647692f;

struct StereoSample
{
    float left = 0.0f;
    float right = 0.0f;
};

// Polynomial band-limited step residual for a discontinuity at phase 0 (t in 0..1, dt the phase
// step). One division serves both edges: the condition only chooses its numerator, so the
// vectoriser can run the whole thing as selects.
inline float polyBlep(float t, float dt)
{
    const float x = (t - (t < dt ? 0.0f : 1.0f)) / dt;
    const float rising = 2.0f * x - x * x - 1.0f;
    const float falling = x * x + 2.0f * x + 1.0f;
    return t < dt ? rising : (t > 1.0f - dt ? falling : 0.0f);
}

// One sample of the first `Lanes` copies of a unison set, laid side by side so the loop over them
// vectorises; the sum then runs in copy order, as the copies are defined.
template <int32_t Wave, int Lanes>
inline StereoSample unisonLanes(float* __restrict phase, const float* __restrict increment,
                                const float* __restrict gainLeft, const float* __restrict gainRight, float pulseWidth)
{
    float partLeft[Lanes], partRight[Lanes];
    for (int k = 0; k < Lanes; ++k)
    {
        const float t = phase[k];
        const float dt = increment[k];
        float v;
        if constexpr (Wave == waveSaw)
        {
            v = 2.0f * t - 1.0f - polyBlep(t, dt);
        }
        else if constexpr (Wave == waveSquare)
        {
            const float shifted = t - pulseWidth + 1.0f;
            const float q = shifted > 1.0f ? shifted - 1.0f : shifted;
            // The last term removes the DC of an unequal pulse.
            v = (t < pulseWidth ? 1.0f : -1.0f) + polyBlep(t, dt) - polyBlep(q, dt) - (2.0f * pulseWidth - 1.0f);
        }
        else if constexpr (Wave == waveTriangle)
        {
            v = 1.0f - 4.0f * std::fabs(t - 0.5f);
        }
        else
        {
            v = std::sin(twoPi * t);
        }
        const float next = t + dt;
        phase[k] = next > 1.0f ? next - 1.0f : next;
        partLeft[k] = gainLeft[k] * v;
        partRight[k] = gainRight[k] * v;
    }
    StereoSample out;
    for (int k = 0; k < Lanes; ++k)
    {
        out.left += partLeft[k];
        out.right += partRight[k];
    }
    return out;
}

// One sample of a unison set, for one wave and one copy count.
using OscillatorKernel = StereoSample (*)(float* phase, const float* increment, const float* gainLeft,
                                          const float* gainRight, float pulseWidth);

// The kernel for a wave and a copy count (1..8), chosen once per sub-block so the sample loop
// neither branches on the wave nor computes copies that are not in use. Unknown waves get a
// kernel that returns silence and moves no phase.
OscillatorKernel oscillatorKernel(int32_t wave, int32_t count);

// One sample of an oscillator's unison set with the full record semantics: only the first
// count copies sound and move; any other wave gives silence and moves nothing.
StereoSample oscillatorSample(UnisonOscillator& unison, int32_t wave, float pulseWidth);

// Count, ratios and pan gains of the copies for the oscillator's unison, detune and spread.
void setUnisonTable(UnisonOscillator& unison, const OscParams& osc);
} // namespace corvane
