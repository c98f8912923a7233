#pragma once

#include "processor/engine/EnvelopeLanes.h"
#include "processor/engine/LaneTarget.h"
#include "processor/engine/OscillatorLanes.h"
#include "processor/engine/SimdLanes.h"
#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"
#include "processor/engine/VoiceLanes.h"
#include "processor/engine/VoiceSetup.h"

#include <cmath>
#include <cstdint>

// The first phase of rendering voices: for a group of voices side by side, one voice per lane,
// the control steps (glide, LFO, pitch, unison increments, pulse widths, filter coefficient),
// envelopes, oscillators, sub and noise of one sub-block, up to the filters' inputs. Each lane
// runs the operations the plain one-voice code runs, in the same order, so each voice gets the
// same bits whichever lane and group it lands in. The mathematics library's functions (exp2,
// tan, sin) are called once per sounding voice, as the plain code calls them.
namespace corvane::CORVANE_LANE_TARGET
{
constexpr float pi = 3.14159265358979323846f;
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

// f(x) in each of the first `live` lanes, zero in the others.
template <typename V, typename F>
CORVANE_LANE_INLINE V perLane(V x, int live, F f)
{
    V y = splat<V>(0.0f);
    for (int l = 0; l < live; ++l)
        y[l] = f(x[l]);
    return y;
}

template <typename V>
CORVANE_LANE_INLINE V noteToFrequencyLanes(V note, int live)
{
    return 440.0f * perLane((note - 69.0f) / 12.0f, live, [](float x) { return std::exp2(x); });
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

template <typename V>
CORVANE_LANE_INLINE V clampLanes(V x, float lo, float hi)
{
    const V low = splat<V>(lo), high = splat<V>(hi);
    return x < low ? low : (high < x ? high : x);
}

// What the voices of a group carry from step to step, one voice per lane. A lane without a voice
// holds zeros and an idle envelope; nothing of it is ever stored.
template <int Width>
struct SourceLanes
{
    using V = FloatLanesOf<Width>;
    using U = UintLanesOf<Width>;
    V pitch, targetPitch, lfoPhase, lfoHeld, subPhase, filterOffset;
    U random;
    EnvelopeLanes<V> ampEnv, filterEnv;
    // The oscillators' phases, when the voices' copies run side by side; otherwise each voice's
    // copies run on the phases in its own record.
    bool phasesInLanes;
    V phase1[maxUnison], phase2[maxUnison];

    SourceLanes(SynthVoice* const* voices, int live, const SynthParams& params, bool phasesInLanes)
        : pitch(),
          targetPitch(),
          lfoPhase(),
          lfoHeld(),
          subPhase(),
          filterOffset(),
          random(),
          ampEnv(),
          filterEnv(),
          phasesInLanes(phasesInLanes),
          phase1(),
          phase2()
    {
        for (int l = 0; l < live; ++l)
        {
            const SynthVoice& voice = *voices[l];
            pitch[l] = voice.currentPitch;
            targetPitch[l] = voice.targetPitch;
            lfoPhase[l] = voice.lfoPhase;
            lfoHeld[l] = voice.lfoHeld;
            subPhase[l] = voice.subPhase;
            filterOffset[l] = filterOffsetOf(voice, params);
            random[l] = voice.randomState;
            ampEnv.stage[l] = voice.ampEnv.stage;
            ampEnv.level[l] = voice.ampEnv.level;
            filterEnv.stage[l] = voice.filterEnv.stage;
            filterEnv.level[l] = voice.filterEnv.level;
            for (int k = 0; k < maxUnison && phasesInLanes; ++k)
            {
                phase1[k][l] = voice.osc1.phase[k];
                phase2[k][l] = voice.osc2.phase[k];
            }
        }
    }

    void storeInto(SynthVoice* const* voices, int live) const
    {
        for (int l = 0; l < live; ++l)
        {
            SynthVoice& voice = *voices[l];
            voice.currentPitch = pitch[l];
            voice.lfoPhase = lfoPhase[l];
            voice.lfoHeld = lfoHeld[l];
            voice.subPhase = subPhase[l];
            voice.randomState = random[l];
            voice.ampEnv.stage = ampEnv.stage[l];
            voice.ampEnv.level = ampEnv.level[l];
            voice.filterEnv.stage = filterEnv.stage[l];
            voice.filterEnv.level = filterEnv.level[l];
            for (int k = 0; k < maxUnison && phasesInLanes; ++k)
            {
                voice.osc1.phase[k] = phase1[k][l];
                voice.osc2.phase[k] = phase2[k][l];
            }
        }
    }
};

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
                      const ControlBuffers& controls, float rate, int i, int live, ControlStepLanes<Width>& step,
                      typename VoiceLaneGroup<Width>::Step& filterStep)
{
    using V = FloatLanesOf<Width>;
    s.pitch = s.pitch + (s.targetPitch - s.pitch) * setup.glideFactor;
    const V lfo = params.lfoRetrigger ? voiceLfoLanes(s.lfoPhase, s.lfoHeld, s.random, params, setup.lfoStep)
                                      : splat<V>(controls[controlGlobalLfo][i]);

    // The mod wheel adds up to half a semitone of vibrato depth.
    const V pitch = s.pitch + controls[controlBend][i]
                  + (0.5f * controls[controlModWheel][i] + params.lfoToPitch) * lfo;
    const V f1 = noteToFrequencyLanes(pitch + setup.osc1Offset, live);
    const V f2 = noteToFrequencyLanes(pitch + setup.osc2Offset, live);
    unisonIncrementLanes(setup.osc1, f1, rate, step.increment1);
    unisonIncrementLanes(setup.osc2, f2, rate, step.increment2);
    // The sub sits one octave below oscillator 1, with all of its tuning.
    step.subIncrement = 0.5f * f1 / rate;

    step.pulseWidth1 = clampLanes(controls[controlOsc1PulseWidth][i] + params.lfoToPulseWidth * lfo, 0.05f, 0.95f);
    step.pulseWidth2 = clampLanes(controls[controlOsc2PulseWidth][i] + params.lfoToPulseWidth * lfo, 0.05f, 0.95f);

    const V cutoffNote = controls[controlCutoffNote][i] + s.filterOffset + s.filterEnv.level * params.filterEnvAmount
                       + lfo * params.lfoToCutoff;
    const V fc = noteToFrequencyLanes(cutoffNote, live);
    const V highest = splat<V>(setup.highestCutoff);
    const V limited = fc > highest ? highest : (lowestCutoff < fc ? fc : splat<V>(lowestCutoff));
    const V g = perLane(pi * limited / rate, live, [](float x) { return std::tan(x); });
    filterStep.g = g;
    filterStep.onePlusG = 1.0f + g;
    filterStep.G = g / filterStep.onePlusG;
    filterStep.G2 = filterStep.G * filterStep.G;
    filterStep.G3 = filterStep.G2 * filterStep.G;
    filterStep.G4 = filterStep.G2 * filterStep.G2;
}

// The parts of a control step's samples that do not depend on the audio: the noise (drawn after
// the step's LFO draw, as both use the voice's generator) and both envelopes.
template <int Width>
CORVANE_LANE_INLINE void advanceSignalLanes(SourceLanes<Width>& s, const VoiceSetup& setup,
                                            const ControlBuffers& controls, int i0, int length,
                                            FloatLanesOf<Width> (&noise)[controlInterval],
                                            FloatLanesOf<Width> (&amp)[controlInterval])
{
    if (setup.noiseOn)
        for (int j = 0; j < length; ++j)
        {
            s.random = xorshiftLanes(s.random);
            noise[j] = 0.5f * (2.0f * unitLanes<FloatLanesOf<Width>>(s.random) - 1.0f)
                     * controls[controlNoiseLevel][i0 + j];
        }
    if (!envelopeLanesStill(s.filterEnv, setup.filterEnv))
        for (int j = 0; j < length; ++j)
            stepEnvelopeLanes(s.filterEnv, setup.filterEnv);
    if (envelopeLanesStill(s.ampEnv, setup.ampEnv))
        for (int j = 0; j < length; ++j)
            amp[j] = s.ampEnv.level;
    else
        for (int j = 0; j < length; ++j)
        {
            stepEnvelopeLanes(s.ampEnv, setup.ampEnv);
            amp[j] = s.ampEnv.level;
        }
}

// Unlike the oscillators' steps, the sub's is not limited: at a high pitch and a low rate it can
// exceed a cycle, and one dropped cycle would leave the phase growing without bound. Out of line:
// it is rare, and speculating it would cost every step.
template <typename V>
[[gnu::noinline, gnu::cold]] void dropWholeCycles(V& phase)
{
    for (int l = 0; l < laneCount<V>; ++l)
        if (phase[l] > 1.0f)
            phase[l] -= std::floor(phase[l]);
}

// The sub's phases at the step's samples, advancing it past them.
template <typename V>
CORVANE_LANE_INLINE void subPhaseLanes(V& phase, V increment, int length, V (&at)[controlInterval])
{
    for (int j = 0; j < length; ++j)
    {
        at[j] = phase;
        phase = advancePhase(phase, increment);
        if (anyLane(phase > splat<V>(1.0f)))
            dropWholeCycles(phase);
    }
}

// One oscillator's sums of a control step with each voice's copies on their own, four samples side
// by side, on the phases in the voice's record: for groups with too few voices to fill the lanes.
template <int Width>
void oscillatorByVoice(VoiceOscillator kernel, SynthVoice* const* voices, UnisonOscillator SynthVoice::*oscillator,
                       const FloatLanesOf<Width> (&increment)[maxUnison], const UnisonOscillator& table,
                       FloatLanesOf<Width> pulseWidth, int length, int live,
                       FloatLanesOf<Width> (&left)[controlInterval], FloatLanesOf<Width> (&right)[controlInterval])
{
    for (int l = 0; l < live; ++l)
    {
        alignas(16) float dt[maxUnison], sumLeft[controlInterval], sumRight[controlInterval];
        for (int k = 0; k < maxUnison; ++k)
            dt[k] = increment[k][l];
        kernel((voices[l]->*oscillator).phase, dt, table.gainLeft, table.gainRight, pulseWidth[l], length, sumLeft,
               sumRight);
        for (int j = 0; j < length; ++j)
        {
            left[j][l] = sumLeft[j];
            right[j][l] = sumRight[j];
        }
    }
}

// The group's voices for `count` (1..64) oversampled samples, up to the filters' inputs.
template <int Width>
void renderSourceLanes(SynthVoice* const* voices, int live, const VoiceSetup& setup, const SynthParams& params,
                       const ControlBuffers& controls, float rate, int count, VoiceLaneGroup<Width>& group)
{
    using V = FloatLanesOf<Width>;
    // Voices side by side fill the lanes once there are a few; a lone voice runs its four samples
    // side by side instead.
    const bool byLane = live >= 4;
    SourceLanes<Width> s(voices, live, params, byLane);
    V voiceGain = splat<V>(0.0f);
    for (int l = 0; l < live; ++l)
        voiceGain[l] = voiceGainOf(*voices[l], params);
    group.voiceGain = voiceGain;

    struct Oscillator
    {
        bool on;
        LaneOscillator<V> byLane;
        VoiceOscillator byVoice;
        const UnisonOscillator& table;
        V (&phase)[maxUnison];
        UnisonOscillator SynthVoice::*ofVoice;
        int level; // control buffer
    } oscillators[] {
        { setup.osc1On, laneOscillator<V>(params.osc1.wave), voiceOscillator(params.osc1.wave, setup.osc1.count),
          setup.osc1, s.phase1, &SynthVoice::osc1, controlOsc1Level },
        { setup.osc2On, laneOscillator<V>(params.osc2.wave), voiceOscillator(params.osc2.wave, setup.osc2.count),
          setup.osc2, s.phase2, &SynthVoice::osc2, controlOsc2Level },
    };

    ControlStepLanes<Width> step {};
    for (int i0 = 0; i0 < count; i0 += controlInterval)
    {
        const int length = count - i0 < controlInterval ? count - i0 : controlInterval;
        controlStepLanes(s, setup, params, controls, rate, i0, live, step, group.steps[i0 / controlInterval]);
        V noise[controlInterval], amp[controlInterval];
        advanceSignalLanes(s, setup, controls, i0, length, noise, amp);

        V left[controlInterval], right[controlInterval];
        for (int j = 0; j < length; ++j)
            left[j] = right[j] = splat<V>(0.0f);
        for (int o = 0; o < 2; ++o)
        {
            const Oscillator& osc = oscillators[o];
            if (!osc.on)
                continue;
            const V(&increment)[maxUnison] = o == 0 ? step.increment1 : step.increment2;
            const V pulseWidth = o == 0 ? step.pulseWidth1 : step.pulseWidth2;
            V sumLeft[controlInterval], sumRight[controlInterval];
            if (byLane)
                osc.byLane(osc.phase, increment, osc.table, pulseWidth, length, sumLeft, sumRight);
            else
                oscillatorByVoice<Width>(osc.byVoice, voices, osc.ofVoice, increment, osc.table, pulseWidth, length,
                                         live, sumLeft, sumRight);
            for (int j = 0; j < length; ++j)
            {
                left[j] = left[j] + sumLeft[j] * controls[osc.level][i0 + j];
                right[j] = right[j] + sumRight[j] * controls[osc.level][i0 + j];
            }
        }

        // Sub and noise are mono and feed both channels' filters.
        V subPhases[controlInterval];
        subPhaseLanes(s.subPhase, step.subIncrement, length, subPhases);
        for (int j = 0; j < length; ++j)
        {
            V mono = setup.subOn ? parabolicSineLanes(subPhases[j]) * controls[controlSubLevel][i0 + j]
                                 : splat<V>(0.0f);
            if (setup.noiseOn)
                mono = mono + noise[j];
            group.left[i0 + j] = left[j] + mono;
            group.right[i0 + j] = right[j] + mono;
            group.amp[i0 + j] = amp[j];
        }
    }
    s.storeInto(voices, live);
    for (int l = 0; l < live; ++l)
        for (int k = 0; k < maxUnison; ++k)
        {
            if (k < setup.osc1.count)
                voices[l]->osc1.increment[k] = step.increment1[k][l];
            if (k < setup.osc2.count)
                voices[l]->osc2.increment[k] = step.increment2[k][l];
        }
}
} // namespace corvane::CORVANE_LANE_TARGET
