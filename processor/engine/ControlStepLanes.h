#pragma once

#include "processor/engine/LaneTarget.h"
#include "processor/engine/MathLanes.h"
#include "processor/engine/OscillatorLanes.h"
#include "processor/engine/SimdLanes.h"
#include "processor/engine/SourceStateLanes.h"
#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"
#include "processor/engine/VoiceFilter.h"
#include "processor/engine/VoiceLanes.h"
#include "processor/engine/VoiceSetup.h"

#include <cstdint>

// The control steps of voices side by side, one voice per lane: glide, LFO, pitch, unison
// increments, pulse widths and the filter coefficient, every fourth sample. The exponentials and
// the tangent run for all lanes at once (MathLanes.h), as the plain one-voice code runs them on one.
namespace corvane::CORVANE_LANE_TARGET
{
constexpr float lowestCutoff = 10.0f;

// xorshift32 in every lane, returning the new states.
template <typename U>
CORVANE_LANE_INLINE U xorshiftLanes(U x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// A generator state read as u in [0, 1), as randomUnit does: the top 24 bits are exact in a float.
template <typename V, typename U>
CORVANE_LANE_INLINE V unitLanes(U state)
{
    using Int = decltype(V {} < V {});
    return __builtin_convertvector(reinterpret_cast<Int>(state >> 8), V) * (1.0f / 16777216.0f);
}

template <typename V>
CORVANE_LANE_INLINE V noteToFrequencyLanes(V note)
{
    return 440.0f * exp2Lanes((note - 69.0f) / 12.0f);
}

// lfoShapeValue, lane by lane.
template <typename V>
CORVANE_LANE_INLINE V lfoShapeLanes(int32_t shape, V phase, V held)
{
    switch (shape)
    {
        case 0: return parabolicSineLanes(phase);
        case 1: return 1.0f - 4.0f * absLanes(phase - 0.5f);
        case 2: return 1.0f - 2.0f * phase;
        case 3: return phase < splat<V>(0.5f) ? splat<V>(1.0f) : splat<V>(-1.0f);
        case 4: return held;
        default: return splat<V>(0.0f);
    }
}

// What one control step fixes for its four samples, one voice per lane.
template <int Width>
struct ControlStepLanes
{
    using V = FloatLanesOf<Width>;
    V increment1[maxUnison], increment2[maxUnison];
    V pulseWidth1, pulseWidth2, subIncrement;
};

template <typename V, typename U>
CORVANE_LANE_INLINE V voiceLfoLanes(V& phase, V& held, U& random, const SynthParams& params, float step)
{
    const V value = lfoShapeLanes(params.lfoShape, phase, held);
    phase = phase + step;
    const auto wrapped = phase >= splat<V>(1.0f);
    if (anyLane(wrapped))
    {
        const U next = xorshiftLanes(random);
        random = wrapped ? next : random;
        held = wrapped ? 2.0f * unitLanes<V>(next) - 1.0f : held;
        phase = wrapped ? phase - 1.0f : phase;
    }
    return value;
}

// Unison increments min(0.49, ratio[k] * f / rate) of the copies in use.
template <typename V>
CORVANE_LANE_INLINE void unisonIncrementLanes(const UnisonOscillator& table, V frequency, float rate,
                                              V (&increment)[maxUnison])
{
    for (int k = 0; k < table.count; ++k)
    {
        const V x = table.ratio[k] * frequency / rate;
        increment[k] = x < splat<V>(0.49f) ? x : splat<V>(0.49f);
    }
}

template <int Width>
void controlStepLanes(SourceLanes<Width>& s, const VoiceSetup& setup, const SynthParams& params,
                      const ControlBuffers& controls, float rate, int i, ControlStepLanes<Width>& step,
                      typename VoiceLaneGroup<Width>::Step& filterStep)
{
    using V = FloatLanesOf<Width>;
    s.pitch = s.pitch + (s.targetPitch - s.pitch) * setup.glideFactor;
    const V lfo = params.lfoRetrigger ? voiceLfoLanes(s.lfoPhase, s.lfoHeld, s.random, params, setup.lfoStep)
                                      : splat<V>(controls[controlGlobalLfo][i]);

    // The mod wheel adds up to half a semitone of vibrato depth.
    const V pitch = s.pitch + controls[controlBend][i]
                  + (0.5f * controls[controlModWheel][i] + params.lfoToPitch) * lfo;
    const V f1 = noteToFrequencyLanes(pitch + setup.osc1Offset);
    const V f2 = noteToFrequencyLanes(pitch + setup.osc2Offset);
    unisonIncrementLanes(setup.osc1, f1, rate, step.increment1);
    unisonIncrementLanes(setup.osc2, f2, rate, step.increment2);
    // The sub sits one octave below oscillator 1, with all of its tuning.
    step.subIncrement = 0.5f * f1 / rate;

    step.pulseWidth1 = clampLanes(controls[controlOsc1PulseWidth][i] + params.lfoToPulseWidth * lfo, 0.05f, 0.95f);
    step.pulseWidth2 = clampLanes(controls[controlOsc2PulseWidth][i] + params.lfoToPulseWidth * lfo, 0.05f, 0.95f);

    const V cutoffNote = controls[controlCutoffNote][i] + s.filterOffset + s.filterEnv.level * params.filterEnvAmount
                       + lfo * params.lfoToCutoff;
    const V fc = noteToFrequencyLanes(cutoffNote);
    const V highest = splat<V>(setup.highestCutoff);
    const V limited = fc > highest ? highest : (lowestCutoff < fc ? fc : splat<V>(lowestCutoff));
    // g = tan(pi fc / rate), with fc / rate in half turns: below 0.45, clear of the pole at 1/2.
    const V g = tanHalfTurnsLanes(limited / rate);
    filterStep.g = g;
    setLadderCoefficients(filterStep, g);
}
} // namespace corvane::CORVANE_LANE_TARGET
