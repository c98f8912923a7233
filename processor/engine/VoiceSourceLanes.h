#pragma once

#include "processor/engine/ControlStepLanes.h"
#include "processor/engine/EnvelopeLanes.h"
#include "processor/engine/LaneTarget.h"
#include "processor/engine/OscillatorLanes.h"
#include "processor/engine/SimdLanes.h"
#include "processor/engine/SourceStateLanes.h"
#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"
#include "processor/engine/VoiceLanes.h"
#include "processor/engine/VoiceSetup.h"

#include <cmath>

// The first phase of rendering voices: for a group of voices side by side, one voice per lane,
// the control steps (ControlStepLanes.h), envelopes, oscillators, sub and noise of one sub-block,
// up to the filters' inputs. Each lane runs the operations the plain one-voice code runs, in the
// same order, so each voice gets the same bits whichever lane and group it lands in.
namespace corvane::CORVANE_LANE_TARGET
{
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
        controlStepLanes(s, setup, params, controls, rate, i0, step, group.steps[i0 / controlInterval]);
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
