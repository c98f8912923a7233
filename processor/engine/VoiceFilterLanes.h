#pragma once

#include "processor/engine/LaneTarget.h"
#include "processor/engine/SimdLanes.h"
#include "processor/engine/Voice.h"
#include "processor/engine/VoiceFilter.h"
#include "processor/engine/VoiceLanes.h"

#include <cmath>
#include <cstdint>

// The second phase of rendering voices: the filters of groups of voices, one voice per lane,
// through the same filter arithmetic that filterSample runs for one voice, with the results
// scaled into each voice's contribution to the mix.
namespace corvane::CORVANE_LANE_TARGET
{
// The filter states of the voices in a group's lanes; lanes without a voice hold zeros.
template <typename V>
struct FilterStateLanes
{
    V ic1 {}, ic2 {}, s0 {}, s1 {}, s2 {}, s3 {};
};

template <typename V>
FilterStateLanes<V> loadFilterLanes(SynthVoice* const* voices, int live, FilterState SynthVoice::*side)
{
    FilterStateLanes<V> s;
    for (int l = 0; l < live; ++l)
    {
        const FilterState& f = voices[l]->*side;
        s.ic1[l] = f.ic1;
        s.ic2[l] = f.ic2;
        s.s0[l] = f.s0;
        s.s1[l] = f.s1;
        s.s2[l] = f.s2;
        s.s3[l] = f.s3;
    }
    return s;
}

template <typename V>
void storeFilterLanes(const FilterStateLanes<V>& s, SynthVoice* const* voices, int live, FilterState SynthVoice::*side)
{
    for (int l = 0; l < live; ++l)
        voices[l]->*side = { s.ic1[l], s.ic2[l], s.s0[l], s.s1[l], s.s2[l], s.s3[l] };
}

// Voices [q * Width, (q + 1) * Width) of `voices` are group q's lanes.
struct GroupVoices
{
    SynthVoice* const* voices;
    int numVoices;

    SynthVoice* const* of(int q, int width) const { return voices + q * width; }
    int liveIn(int q, int width) const
    {
        const int left = numVoices - q * width;
        return left < width ? left : width;
    }
};

// All groups advance together sample by sample: their chains are independent, so the processor
// overlaps them, and with enough of them it is the arithmetic rather than the chain's latency
// that sets the pace.
template <int Width, int Groups>
void ladderGroups(VoiceLaneGroup<Width>* groups, GroupVoices voices, const ControlBuffers& controls, int count)
{
    using V = FloatLanesOf<Width>;
    FilterStateLanes<V> left[Groups], right[Groups];
    for (int q = 0; q < Groups; ++q)
    {
        left[q] = loadFilterLanes<V>(voices.of(q, Width), voices.liveIn(q, Width), &SynthVoice::filterLeft);
        right[q] = loadFilterLanes<V>(voices.of(q, Width), voices.liveIn(q, Width), &SynthVoice::filterRight);
    }
    for (int i = 0; i < count; ++i)
    {
        const float resonance = controls[controlResonance][i];
        const float driveGain = controls[controlDriveGain][i];
        const float kScalar = 4.0f * resonance;
        const V k = splat<V>(kScalar);
        const V inputGain = splat<V>(1.0f + 0.5f * kScalar);
        const V drive = splat<V>(driveGain);
        const V rootDrive = splat<V>(std::sqrt(driveGain));
        for (int q = 0; q < Groups; ++q)
        {
            VoiceLaneGroup<Width>& group = groups[q];
            const typename VoiceLaneGroup<Width>::Step& c = group.steps[i / controlInterval];
            const V denominator = 1.0f + k * c.G4;
            const V yl = ladderFromDriven(left[q], inputGain * group.left[i] * drive, k, denominator, c) / rootDrive;
            const V yr = ladderFromDriven(right[q], inputGain * group.right[i] * drive, k, denominator, c) / rootDrive;
            group.left[i] = yl * group.amp[i] * group.voiceGain;
            group.right[i] = yr * group.amp[i] * group.voiceGain;
        }
    }
    for (int q = 0; q < Groups; ++q)
    {
        storeFilterLanes(left[q], voices.of(q, Width), voices.liveIn(q, Width), &SynthVoice::filterLeft);
        storeFilterLanes(right[q], voices.of(q, Width), voices.liveIn(q, Width), &SynthVoice::filterRight);
    }
}

template <int Width, int32_t Type>
void stateVariableGroup(VoiceLaneGroup<Width>& group, SynthVoice* const* voices, int live,
                        const ControlBuffers& controls, int count)
{
    using V = FloatLanesOf<Width>;
    FilterStateLanes<V> left = loadFilterLanes<V>(voices, live, &SynthVoice::filterLeft);
    FilterStateLanes<V> right = loadFilterLanes<V>(voices, live, &SynthVoice::filterRight);
    for (int i = 0; i < count; ++i)
    {
        const float driveGain = controls[controlDriveGain][i];
        const V drive = splat<V>(driveGain);
        const V rootDrive = splat<V>(std::sqrt(driveGain));
        const V k = splat<V>(2.0f - 1.96f * controls[controlResonance][i]);
        const V g = group.steps[i / controlInterval].g;
        const V a1 = 1.0f / (1.0f + g * (g + k));
        const V a2 = g * a1;
        const V a3 = g * a2;
        const V yl = stateVariableFromInput(left, Type, saturate(group.left[i] * drive) / rootDrive, k, a1, a2, a3);
        const V yr = stateVariableFromInput(right, Type, saturate(group.right[i] * drive) / rootDrive, k, a1, a2, a3);
        group.left[i] = yl * group.amp[i] * group.voiceGain;
        group.right[i] = yr * group.amp[i] * group.voiceGain;
    }
    storeFilterLanes(left, voices, live, &SynthVoice::filterLeft);
    storeFilterLanes(right, voices, live, &SynthVoice::filterRight);
}

template <int Width, int Groups = 1>
void ladderAllGroups(VoiceLaneGroup<Width>* groups, int numGroups, GroupVoices voices, const ControlBuffers& controls,
                     int count)
{
    if constexpr (Groups * Width < maxVoiceLanes)
        if (numGroups > Groups)
            return ladderAllGroups<Width, Groups + 1>(groups, numGroups, voices, controls, count);
    ladderGroups<Width, Groups>(groups, voices, controls, count);
}

// The filters of `numGroups` groups whose lanes hold `voices`, then each voice's amplifier level
// and gain: the groups' inputs become the voices' contributions to the mix.
template <int Width>
void filterVoiceGroups(VoiceLaneGroup<Width>* groups, int numGroups, GroupVoices voices, int32_t filterType,
                       const ControlBuffers& controls, int count)
{
    if (filterType == filterLadder)
        return ladderAllGroups<Width>(groups, numGroups, voices, controls, count);
    for (int q = 0; q < numGroups; ++q)
    {
        SynthVoice* const* v = voices.of(q, Width);
        const int live = voices.liveIn(q, Width);
        switch (filterType)
        {
            case filterBandpass12:
                stateVariableGroup<Width, filterBandpass12>(groups[q], v, live, controls, count);
                break;
            case filterHighpass12:
                stateVariableGroup<Width, filterHighpass12>(groups[q], v, live, controls, count);
                break;
            default: stateVariableGroup<Width, filterLowpass12>(groups[q], v, live, controls, count); break;
        }
    }
}
} // namespace corvane::CORVANE_LANE_TARGET
