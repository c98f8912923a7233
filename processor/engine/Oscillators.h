#pragma once

#include "processor/engine/SimdLanes.h"
#include "processor/engine/SynthParams.h"

#include <cmath>
#include <cstdint>

namespace corvane
{
inline constexpr int maxUnison = 8;

// cos(pi/4) * sqrt(2) in single precision: a centred copy at unity power.
inline constexpr float centreGain = 0.99999994f;

// The unison copies sit side by side in arrays so the per-sample loop over them vectorises.
struct UnisonOscillator
{
    float phase[maxUnison] {};
    float ratio[maxUnison] { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    float increment[maxUnison] {};
    float gainLeft[maxUnison] { centreGain };
    float gainRight[maxUnison] { centreGain };
    int32_t count = 1;
};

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

// parabolicSine, lane by lane.
inline FloatLanes parabolicSineLanes(FloatLanes p)
{
    const FloatLanes x = p < splatLanes(0.5f) ? p : p - splatLanes(1.0f);
    const FloatLanes y = splatLanes(8.0f) * x - splatLanes(16.0f) * x * absLanes(x);
    return y + splatLanes(0.225f) * (y * absLanes(y) - y);
}

// polyBlep, lane by lane.
inline FloatLanes polyBlepLanes(FloatLanes t, FloatLanes dt)
{
    const MaskLanes below = t < dt;
    const FloatLanes x = (t - (below ? splatLanes(0.0f) : splatLanes(1.0f))) / dt;
    const FloatLanes rising = splatLanes(2.0f) * x - x * x - splatLanes(1.0f);
    const FloatLanes falling = x * x + splatLanes(2.0f) * x + splatLanes(1.0f);
    return below ? rising : (t > splatLanes(1.0f) - dt ? falling : splatLanes(0.0f));
}

// One wave's value for one copy at four phases t with phase step dt, lane by lane.
template <int32_t Wave>
inline FloatLanes waveLanes(FloatLanes t, float dtScalar, float pulseWidth)
{
    const FloatLanes dt = splatLanes(dtScalar);
    if constexpr (Wave == waveSaw)
        return splatLanes(2.0f) * t - splatLanes(1.0f) - polyBlepLanes(t, dt);
    else if constexpr (Wave == waveSquare)
    {
        const FloatLanes pw = splatLanes(pulseWidth);
        const FloatLanes shifted = t - pw + splatLanes(1.0f);
        const FloatLanes q = shifted > splatLanes(1.0f) ? shifted - splatLanes(1.0f) : shifted;
        // The last term removes the DC of an unequal pulse.
        const FloatLanes sign = t < pw ? splatLanes(1.0f) : splatLanes(-1.0f);
        return sign + polyBlepLanes(t, dt) - polyBlepLanes(q, dt) - splatLanes(2.0f * pulseWidth - 1.0f);
    }
    else if constexpr (Wave == waveTriangle)
        return splatLanes(1.0f) - splatLanes(4.0f) * absLanes(t - splatLanes(0.5f));
    else
        return FloatLanes { std::sin(twoPi * t[0]), std::sin(twoPi * t[1]), std::sin(twoPi * t[2]),
                            std::sin(twoPi * t[3]) };
}

// Four consecutive samples (the first `length` of them count) of the first `Copies` copies of a
// unison set. The phases advance copy-wise, four copies per register; a transpose then gives
// each copy its four samples in one register, so that the sum over the copies, which runs in
// copy order as the copies are defined, is a plain add of registers. Every value is the one a
// sample-by-sample loop computes.
template <int32_t Wave, int Copies>
inline void unisonStep(float* __restrict phase, const float* __restrict increment, const float* __restrict gainLeft,
                       const float* __restrict gainRight, float pulseWidth, int length, float* __restrict left,
                       float* __restrict right)
{
    constexpr int groups = (Copies + 3) / 4;
    FloatLanes at[groups][4]; // at[g][s]: copies 4g..4g+3 at sample s; after the transpose, [g][copy][sample]
    float next[groups * 4];
    for (int g = 0; g < groups; ++g)
    {
        FloatLanes p = loadLanes(phase + 4 * g);
        const FloatLanes dt = loadLanes(increment + 4 * g);
        FloatLanes moved[5];
        for (int s = 0; s < 5; ++s)
        {
            moved[s] = p;
            if (s < 4)
                at[g][s] = p;
            const FloatLanes n = p + dt;
            p = n > splatLanes(1.0f) ? n - splatLanes(1.0f) : n;
        }
        __builtin_memcpy(next + 4 * g, &moved[length], sizeof p);
        transposeLanes(at[g]);
    }
    for (int k = 0; k < Copies; ++k)
        phase[k] = next[k];

    FloatLanes sumLeft = splatLanes(0.0f), sumRight = splatLanes(0.0f);
    for (int k = 0; k < Copies; ++k)
    {
        const FloatLanes v = waveLanes<Wave>(at[k / 4][k % 4], increment[k], pulseWidth);
        sumLeft = sumLeft + splatLanes(gainLeft[k]) * v;
        sumRight = sumRight + splatLanes(gainRight[k]) * v;
    }
    __builtin_memcpy(left, &sumLeft, sizeof sumLeft);
    __builtin_memcpy(right, &sumRight, sizeof sumRight);
}

// Four samples of a unison set, for one wave and one copy count; left and right get four values,
// of which the first `length` (1..4) count. Only those samples move the phases.
using OscillatorKernel = void (*)(float* phase, const float* increment, const float* gainLeft, const float* gainRight,
                                  float pulseWidth, int length, float* left, float* right);

// The kernel for a wave and a copy count (1..8), chosen once per sub-block so the sample loop
// neither branches on the wave nor computes copies that are not in use. Unknown waves get a
// kernel that gives silence and moves no phase.
OscillatorKernel oscillatorKernel(int32_t wave, int32_t count);

// One sample of an oscillator's unison set with the full record semantics: only the first
// count copies sound and move; any other wave gives silence and moves nothing.
StereoSample oscillatorSample(UnisonOscillator& unison, int32_t wave, float pulseWidth);

// Count, ratios and pan gains of the copies for the oscillator's unison, detune and spread.
void setUnisonTable(UnisonOscillator& unison, const OscParams& osc);
// Start phases of one oscillator's copies for a note that starts on an idle voice.
void initUnisonPhases(float (&phases)[maxUnison], uint32_t& randomState, int32_t unison);
} // namespace corvane
