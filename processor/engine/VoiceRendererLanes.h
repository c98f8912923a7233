#pragma once

#include "processor/engine/LaneTarget.h"
#include "processor/engine/SimdLanes.h"
#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"
#include "processor/engine/VoiceFilterLanes.h"
#include "processor/engine/VoiceLanes.h"
#include "processor/engine/VoiceSetup.h"
#include "processor/engine/VoiceSourceLanes.h"

// Rendering voices in groups of `Width`, one voice per lane: the sources of each group
// (VoiceSourceLanes.h), the groups' filters (VoiceFilterLanes.h), then the sum into the mix in
// voice order. The result is, sample for sample, that of rendering the voices one after another.
namespace corvane::CORVANE_LANE_TARGET
{
// Adds the groups' voices into the mix in voice order, four samples at a time: a transpose turns
// four samples of four lanes into four voices' registers.
template <int Width>
void mixChannel(const VoiceLaneGroup<Width>* groups,
                FloatLanesOf<Width> (VoiceLaneGroup<Width>::*channel)[controlBufferSize], int numVoices, float* out,
                int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        FloatLanes acc = loadLanes(out + i);
        for (int first = 0; first < numVoices; first += 4)
        {
            const FloatLanesOf<Width>* rows = (groups[first / Width].*channel) + i;
            FloatLanes voices[4];
            for (int r = 0; r < 4; ++r)
                voices[r] = loadLanes(reinterpret_cast<const float*>(&rows[r]) + first % Width);
            transposeLanes(voices);
            for (int v = 0; v < 4 && first + v < numVoices; ++v)
                acc = acc + voices[v];
        }
        storeLanes(out + i, acc);
    }
    for (; i < count; ++i)
        for (int v = 0; v < numVoices; ++v)
            out[i] += (groups[v / Width].*channel)[i][v % Width];
}

// A finished release ends the voice at the end of its sub-block.
inline void endIfReleased(SynthVoice& voice)
{
    if (voice.ampEnv.stage == stageIdle)
    {
        voice.active = false;
        voice.gate = false;
        voice.sustained = false;
    }
}

template <int Width>
void renderVoicesAt(SynthVoice* const* voices, int numVoices, const SynthParams& params, const ControlBuffers& controls,
                    float rate, float* outLeft, float* outRight, int count, VoiceScratch& scratch)
{
    count = count < 0 ? 0 : (count > controlBufferSize ? controlBufferSize : count);
    VoiceLaneGroup<Width>* groups = scratch.groups<Width>();
    if (count > 0 && numVoices > 0)
    {
        const VoiceSetup setup = voiceSetup(params, controls, rate, count);
        for (int first = 0; first < numVoices; first += maxVoiceLanes)
        {
            const int n = numVoices - first < maxVoiceLanes ? numVoices - first : maxVoiceLanes;
            const GroupVoices batch { voices + first, n };
            const int numGroups = (n + Width - 1) / Width;
            for (int v = 0; v < n; ++v)
                applyVoiceSetup(*batch.voices[v], setup);
            for (int q = 0; q < numGroups; ++q)
                renderSourceLanes<Width>(batch.of(q, Width), batch.liveIn(q, Width), setup, params, controls, rate,
                                         count, groups[q]);
            filterVoiceGroups<Width>(groups, numGroups, batch, params.filterType, controls, count);
            mixChannel<Width>(groups, &VoiceLaneGroup<Width>::left, n, outLeft, count);
            mixChannel<Width>(groups, &VoiceLaneGroup<Width>::right, n, outRight, count);
        }
    }
    for (int v = 0; v < numVoices; ++v)
        endIfReleased(*voices[v]);
}

// The voices at the widest register that pays off for how many of them sound: registers wider
// than the voices leave lanes idle, and a wider register's division takes longer.
template <int Widest>
void renderVoices(SynthVoice* const* voices, int numVoices, const SynthParams& params, const ControlBuffers& controls,
                  float rate, float* outLeft, float* outRight, int count, VoiceScratch& scratch)
{
    if constexpr (Widest > 4)
        if (numVoices <= 4)
            return renderVoicesAt<4>(voices, numVoices, params, controls, rate, outLeft, outRight, count, scratch);
    if constexpr (Widest > 8)
        if (numVoices <= 8)
            return renderVoicesAt<8>(voices, numVoices, params, controls, rate, outLeft, outRight, count, scratch);
    renderVoicesAt<Widest>(voices, numVoices, params, controls, rate, outLeft, outRight, count, scratch);
}
} // namespace corvane::CORVANE_LANE_TARGET
