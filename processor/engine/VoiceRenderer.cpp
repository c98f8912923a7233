#include "processor/engine/VoiceRenderer.h"

#include "processor/engine/VoiceFilterLanes.h"
#include "processor/engine/VoiceLanes.h"
#include "processor/engine/VoiceSources.h"

#include <algorithm>

namespace corvane
{
namespace
{
// A finished release ends the voice at the end of its sub-block.
void endIfReleased(SynthVoice& voice)
{
    if (voice.ampEnv.stage == stageIdle)
    {
        voice.active = false;
        voice.gate = false;
        voice.sustained = false;
    }
}
} // namespace

void renderVoices(SynthVoice* const* voices, int numVoices, const SynthParams& params, const ControlBuffers& controls,
                  float rate, float* outLeft, float* outRight, int count, VoiceLaneGroup* lanes, int numGroups)
{
    count = std::clamp(count, 0, controlBufferSize);
    const int batch = numGroups * voiceLanes;
    for (int first = 0; count > 0 && first < numVoices; first += batch)
    {
        const int n = std::min(batch, numVoices - first);
        const int groups = (n + voiceLanes - 1) / voiceLanes;
        for (int slot = 0; slot < groups * voiceLanes; ++slot)
        {
            VoiceLaneGroup& group = lanes[slot / voiceLanes];
            const int lane = slot % voiceLanes;
            if (slot >= n)
            {
                clearVoiceLane(group, lane, count);
                continue;
            }
            SynthVoice& voice = *voices[first + slot];
            renderVoiceSources(voice, params, controls, rate, count, group, lane);
            group.filterLeft[lane] = voice.filterLeft;
            group.filterRight[lane] = voice.filterRight;
        }

        filterVoiceGroups(lanes, groups, params.filterType, controls, count);

        // The mix adds the voices in their order, as one voice after another would.
        for (int slot = 0; slot < n; ++slot)
        {
            const VoiceLaneGroup& group = lanes[slot / voiceLanes];
            const int lane = slot % voiceLanes;
            SynthVoice& voice = *voices[first + slot];
            voice.filterLeft = group.filterLeft[lane];
            voice.filterRight = group.filterRight[lane];
            for (int i = 0; i < count; ++i)
            {
                outLeft[i] += group.left[i][lane];
                outRight[i] += group.right[i][lane];
            }
        }
    }
    for (int v = 0; v < numVoices; ++v)
        endIfReleased(*voices[v]);
}

void renderVoice(SynthVoice& voice, const SynthParams& params, const ControlBuffers& controls, float rate,
                 float* outLeft, float* outRight, int count)
{
    SynthVoice* const one[] { &voice };
    VoiceLaneGroup lanes;
    renderVoices(one, 1, params, controls, rate, outLeft, outRight, count, &lanes, 1);
}
} // namespace corvane
