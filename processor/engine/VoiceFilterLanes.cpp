/*
 * Runs the voice filter over groups of four voices, one SSE register per quantity, with lane k of
 * each register holding the voice in lane k of its group. Each call gathers the groups' filter
 * states into registers and filters the left and right buffers sample by sample in place, scaling
 * each result by the amp envelope and voice gain. The states are scattered back only at the end.
 * Resonance and drive come per sample from the shared control buffers, while g and the ladder
 * coefficients come per control step from the group's steps.
 */
#include "processor/engine/VoiceFilterLanes.h"

#include "processor/engine/SimdLanes.h"
#include "processor/engine/VoiceFilter.h"

#include <xmmintrin.h>

#include <cmath>

// The voice filter for four voices at once, lane k of every register belonging to the voice in
// lane k of its group, through the same filter arithmetic that filterSample runs for one voice.
namespace corvane
{
namespace
{
using sse::Lanes;
using sse::load;
using sse::splat;

struct LadderLanes
{
    Lanes s0, s1, s2, s3;
};

struct LadderStepLanes
{
    Lanes G, G2, G3, G4, onePlusG;
};

LadderLanes gatherLadder(const FilterState (&states)[voiceLanes])
{
    const auto lanes = [&](float FilterState::*field) {
        return _mm_setr_ps(states[0].*field, states[1].*field, states[2].*field, states[3].*field);
    };
    return { lanes(&FilterState::s0), lanes(&FilterState::s1), lanes(&FilterState::s2), lanes(&FilterState::s3) };
}

void scatterLadder(const LadderLanes& s, FilterState (&states)[voiceLanes])
{
    // _mm_store_ps needs 16-byte aligned memory, hence this aligned staging array that the loop
    // copies out lane by lane.
    alignas(16) float v[4][voiceLanes];
    _mm_store_ps(v[0], s.s0);
    _mm_store_ps(v[1], s.s1);
    _mm_store_ps(v[2], s.s2);
    _mm_store_ps(v[3], s.s3);
    for (int lane = 0; lane < voiceLanes; ++lane)
    {
        states[lane].s0 = v[0][lane];
        states[lane].s1 = v[1][lane];
        states[lane].s2 = v[2][lane];
        states[lane].s3 = v[3][lane];
    }
}

// All groups advance together sample by sample: their chains are independent, so the processor
// overlaps them, and with four groups it is the arithmetic rather than the chain's latency that
// sets the pace.
template <int Groups>
void ladderGroups(VoiceLaneGroup* groups, const ControlBuffers& controls, int count)
{
    // The states live in these locals for the whole call, and the groups' FilterState records stay
    // stale until the scatter after the loop.
    LadderLanes left[Groups], right[Groups];
    for (int q = 0; q < Groups; ++q)
    {
        left[q] = gatherLadder(groups[q].filterLeft);
        right[q] = gatherLadder(groups[q].filterRight);
    }
    for (int i = 0; i < count; ++i)
    {
        const float resonance = controls[controlResonance][i];
        const float driveGain = controls[controlDriveGain][i];
        // Resonance and drive are the same for every voice, so k, the input gain 1 + k/2 and
        // sqrt(drive) are formed once per sample and shared by all groups.
        const float kScalar = 4.0f * resonance;
        const Lanes k = splat(kScalar);
        const Lanes inputGain = splat(1.0f + 0.5f * kScalar);
        const Lanes drive = splat(driveGain);
        const Lanes rootDrive = splat(std::sqrt(driveGain));
        for (int q = 0; q < Groups; ++q)
        {
            VoiceLaneGroup& group = groups[q];
            // One coefficient set covers controlInterval samples: with an interval of 4, samples
            // 0..3 read step 0 and samples 4..7 read step 1.
            const VoiceLaneGroup::Step& step = group.steps[i / controlInterval];
            const LadderStepLanes c { load(step.G), load(step.G2), load(step.G3), load(step.G4), load(step.onePlusG) };
            const Lanes denominator = splat(1.0f) + k * c.G4;
            // Mirrors ladderSample followed by filterSample's division by sqrt(drive), with the
            // input gain, input and drive multiplied in the same order.
            const Lanes yl = ladderFromDriven(left[q], inputGain * load(group.left[i]) * drive, k, denominator, c)
                           / rootDrive;
            const Lanes yr = ladderFromDriven(right[q], inputGain * load(group.right[i]) * drive, k, denominator, c)
                           / rootDrive;
            const Lanes a = load(group.amp[i]);
            const Lanes gain = load(group.voiceGain);
            // The filtered sample overwrites its input in the group's buffer, already scaled by
            // the amp envelope and the voice gain.
            _mm_store_ps(group.left[i], yl * a * gain);
            _mm_store_ps(group.right[i], yr * a * gain);
        }
    }
    for (int q = 0; q < Groups; ++q)
    {
        scatterLadder(left[q], groups[q].filterLeft);
        scatterLadder(right[q], groups[q].filterRight);
    }
}

struct StateVariableLanes
{
    Lanes ic1, ic2;
};

StateVariableLanes gatherStateVariable(const FilterState (&states)[voiceLanes])
{
    return { _mm_setr_ps(states[0].ic1, states[1].ic1, states[2].ic1, states[3].ic1),
             _mm_setr_ps(states[0].ic2, states[1].ic2, states[2].ic2, states[3].ic2) };
}

void scatterStateVariable(const StateVariableLanes& s, FilterState (&states)[voiceLanes])
{
    alignas(16) float v[2][voiceLanes];
    _mm_store_ps(v[0], s.ic1);
    _mm_store_ps(v[1], s.ic2);
    for (int lane = 0; lane < voiceLanes; ++lane)
    {
        states[lane].ic1 = v[0][lane];
        states[lane].ic2 = v[1][lane];
    }
}

// The type is a template argument, so the switch in stateVariableFromInput is settled at compile
// time; one group is filtered at a time.
template <int32_t Type>
void stateVariableGroup(VoiceLaneGroup& group, const ControlBuffers& controls, int count)
{
    StateVariableLanes left = gatherStateVariable(group.filterLeft);
    StateVariableLanes right = gatherStateVariable(group.filterRight);
    for (int i = 0; i < count; ++i)
    {
        const float driveGain = controls[controlDriveGain][i];
        const Lanes drive = splat(driveGain);
        const Lanes rootDrive = splat(std::sqrt(driveGain));
        const Lanes k = splat(2.0f - 1.96f * controls[controlResonance][i]);
        const Lanes g = load(group.steps[i / controlInterval].g);
        // a1..a3 are recomputed every sample, not per step, because k follows the per-sample
        // resonance: resonance 0 gives k = 2 and resonance 1 gives k = 0.04.
        const Lanes a1 = splat(1.0f) / (splat(1.0f) + g * (g + k));
        const Lanes a2 = g * a1;
        const Lanes a3 = g * a2;
        const Lanes yl = stateVariableFromInput(left, Type, saturate(load(group.left[i]) * drive) / rootDrive, k, a1,
                                                a2, a3);
        const Lanes yr = stateVariableFromInput(right, Type, saturate(load(group.right[i]) * drive) / rootDrive, k, a1,
                                                a2, a3);
        const Lanes a = load(group.amp[i]);
        const Lanes gain = load(group.voiceGain);
        _mm_store_ps(group.left[i], yl * a * gain);
        _mm_store_ps(group.right[i], yr * a * gain);
    }
    scatterStateVariable(left, group.filterLeft);
    scatterStateVariable(right, group.filterRight);
}
} // namespace

void filterVoiceGroups(VoiceLaneGroup* groups, int numGroups, int32_t filterType, const ControlBuffers& controls,
                       int count)
{
    if (filterType == filterLadder)
    {
        // Ladder groups go in batches of up to four so their chains overlap; six groups run as one
        // batch of four, then one of two.
        for (int q = 0; q < numGroups; q += 4)
            switch (std::min(4, numGroups - q))
            {
                case 1: ladderGroups<1>(groups + q, controls, count); break;
                case 2: ladderGroups<2>(groups + q, controls, count); break;
                case 3: ladderGroups<3>(groups + q, controls, count); break;
                default: ladderGroups<4>(groups + q, controls, count); break;
            }
        return;
    }
    for (int q = 0; q < numGroups; ++q)
        switch (filterType)
        {
            case filterBandpass12: stateVariableGroup<filterBandpass12>(groups[q], controls, count); break;
            case filterHighpass12: stateVariableGroup<filterHighpass12>(groups[q], controls, count); break;
            // Any type other than band- or high-pass is filtered as filterLowpass12, as in the
            // scalar filter's default.
            default: stateVariableGroup<filterLowpass12>(groups[q], controls, count); break;
        }
}
} // namespace corvane
