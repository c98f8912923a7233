#pragma once

#include "processor/engine/LaneTarget.h"
#include "processor/engine/MathLanes.h"
#include "processor/engine/Oscillators.h"
#include "processor/engine/SimdLanes.h"
#include "processor/engine/Voice.h"

#include <cstdint>

// The oscillators' unison copies, lane by lane, in two layouts: voices side by side (one voice
// per lane, the copies one after another), or one voice's four samples of a control step side
// by side, for when too few voices sound to fill the lanes. Every lane gets the bits that
// oscillatorSample gives for its voice and sample.
namespace corvane::CORVANE_LANE_TARGET
{
// parabolicSine, lane by lane.
template <typename V>
CORVANE_LANE_INLINE V parabolicSineLanes(V p)
{
    const V x = p < splat<V>(0.5f) ? p : p - 1.0f;
    const V y = 8.0f * x - 16.0f * x * absLanes(x);
    return y + 0.225f * (y * absLanes(y) - y);
}

// polyBlep, lane by lane.
template <typename V>
CORVANE_LANE_INLINE V polyBlepLanes(V t, V dt)
{
    const auto below = t < dt;
    const V x = (t - (below ? splat<V>(0.0f) : splat<V>(1.0f))) / dt;
    const V rising = 2.0f * x - x * x - 1.0f;
    const V falling = x * x + 2.0f * x + 1.0f;
    return below ? rising : (t > 1.0f - dt ? falling : splat<V>(0.0f));
}

// One wave's value at phases t with phase steps dt and pulse widths pw, lane by lane.
template <int32_t Wave, typename V>
CORVANE_LANE_INLINE V waveLanes(V t, V dt, V pw)
{
    if constexpr (Wave == waveSaw)
        return 2.0f * t - 1.0f - polyBlepLanes(t, dt);
    else if constexpr (Wave == waveSquare)
    {
        const V shifted = t - pw + 1.0f;
        const V q = shifted > splat<V>(1.0f) ? shifted - 1.0f : shifted;
        // The last term removes the DC of an unequal pulse.
        const V sign = t < pw ? splat<V>(1.0f) : splat<V>(-1.0f);
        return sign + polyBlepLanes(t, dt) - polyBlepLanes(q, dt) - (2.0f * pw - 1.0f);
    }
    else if constexpr (Wave == waveTriangle)
        return 1.0f - 4.0f * absLanes(t - 0.5f);
    else
        return sinTurnsLanes(t);
}

// phase + increment, less one when above one. Subtracting a zero instead leaves the sum as it is
// (bit for bit), so no select is needed.
template <typename V>
CORVANE_LANE_INLINE V advancePhase(V phase, V increment)
{
    const V next = phase + increment;
    using Int = decltype(next < next);
    return next - reinterpret_cast<V>((next > splat<V>(1.0f)) & reinterpret_cast<Int>(splat<V>(1.0f)));
}

// One control step's `length` (1..4) samples of one oscillator for voices side by side: phase
// and increment hold copy k of every voice at [k], and the sums over the copies, in copy order,
// go to left[j] and right[j] for sample j.
template <typename V>
using LaneOscillator = void (*)(V (&phase)[maxUnison], const V (&increment)[maxUnison], const UnisonOscillator& table,
                                V pulseWidth, int length, V (&left)[controlInterval], V (&right)[controlInterval]);

template <int32_t Wave, typename V>
void oscillatorLanes(V (&phase)[maxUnison], const V (&increment)[maxUnison], const UnisonOscillator& table,
                     V pulseWidth, int length, V (&left)[controlInterval], V (&right)[controlInterval])
{
    for (int j = 0; j < length; ++j)
        left[j] = right[j] = splat<V>(0.0f);
    for (int k = 0; k < table.count; ++k)
    {
        V p = phase[k];
        const V dt = increment[k];
        for (int j = 0; j < length; ++j)
        {
            const V v = waveLanes<Wave>(p, dt, pulseWidth);
            left[j] = left[j] + table.gainLeft[k] * v;
            right[j] = right[j] + table.gainRight[k] * v;
            p = advancePhase(p, dt);
        }
        phase[k] = p;
    }
}

// An unknown wave gives silence and moves no phase.
template <typename V>
void silentLanes(V (&)[maxUnison], const V (&)[maxUnison], const UnisonOscillator&, V, int length,
                 V (&left)[controlInterval], V (&right)[controlInterval])
{
    for (int j = 0; j < length; ++j)
        left[j] = right[j] = splat<V>(0.0f);
}

template <typename V>
LaneOscillator<V> laneOscillator(int32_t wave)
{
    switch (wave)
    {
        case waveSaw: return &oscillatorLanes<waveSaw, V>;
        case waveSquare: return &oscillatorLanes<waveSquare, V>;
        case waveTriangle: return &oscillatorLanes<waveTriangle, V>;
        case waveSine: return &oscillatorLanes<waveSine, V>;
        default: return &silentLanes<V>;
    }
}

// Four consecutive samples (the first `length` of them count) of the first `Copies` copies of
// one voice's unison set. The phases advance copy-wise, four copies per register; a transpose
// then gives each copy its four samples in one register, so that the sum over the copies, which
// runs in copy order, is a plain add of registers.
template <int32_t Wave, int Copies>
void unisonStep(float* __restrict phase, const float* __restrict increment, const float* __restrict gainLeft,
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
            p = advancePhase(p, dt);
        }
        storeLanes(next + 4 * g, moved[length]);
        transposeLanes(at[g]);
    }
    for (int k = 0; k < Copies; ++k)
        phase[k] = next[k];

    const FloatLanes pw = splatLanes(pulseWidth);
    FloatLanes sumLeft = splatLanes(0.0f), sumRight = splatLanes(0.0f);
    for (int k = 0; k < Copies; ++k)
    {
        const FloatLanes v = waveLanes<Wave>(at[k / 4][k % 4], splatLanes(increment[k]), pw);
        sumLeft = sumLeft + gainLeft[k] * v;
        sumRight = sumRight + gainRight[k] * v;
    }
    storeLanes(left, sumLeft);
    storeLanes(right, sumRight);
}

// Four samples of one voice's unison set, for one wave and one copy count.
using VoiceOscillator = void (*)(float* phase, const float* increment, const float* gainLeft, const float* gainRight,
                                 float pulseWidth, int length, float* left, float* right);

inline void silentVoice(float*, const float*, const float*, const float*, float, int, float* left, float* right)
{
    for (int j = 0; j < controlInterval; ++j)
        left[j] = right[j] = 0.0f;
}

template <int32_t Wave>
VoiceOscillator voiceOscillatorFor(int32_t count)
{
    switch (count)
    {
        case 1: return &unisonStep<Wave, 1>;
        case 2: return &unisonStep<Wave, 2>;
        case 3: return &unisonStep<Wave, 3>;
        case 4: return &unisonStep<Wave, 4>;
        case 5: return &unisonStep<Wave, 5>;
        case 6: return &unisonStep<Wave, 6>;
        case 7: return &unisonStep<Wave, 7>;
        default: return &unisonStep<Wave, 8>;
    }
}

// The kernel for a wave and a copy count (1..8), chosen once per sub-block so the sample loop
// neither branches on the wave nor computes copies that are not in use.
inline VoiceOscillator voiceOscillator(int32_t wave, int32_t count)
{
    switch (wave)
    {
        case waveSaw: return voiceOscillatorFor<waveSaw>(count);
        case waveSquare: return voiceOscillatorFor<waveSquare>(count);
        case waveTriangle: return voiceOscillatorFor<waveTriangle>(count);
        case waveSine: return voiceOscillatorFor<waveSine>(count);
        default: return &silentVoice;
    }
}
} // namespace corvane::CORVANE_LANE_TARGET
