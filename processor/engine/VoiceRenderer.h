#pragma once

#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"
#include "processor/engine/VoiceLanes.h"

namespace corvane
{
// Renders `count` oversampled samples of an active voice and adds them into outLeft/outRight;
// ends the voice when its amplifier release has finished.
void renderVoice(SynthVoice& voice, const SynthParams& params, const ControlBuffers& controls, float rate,
                 float* outLeft, float* outRight, int count);

// renderVoice for each of `numVoices` voices in turn, with the same result, sample for sample, as
// calling it for them in that order; `lanes` is scratch for up to `numGroups` groups of four
// voices at a time. It runs in three phases: each voice's sources into its lane of a group
// (VoiceSources.h), the groups' filters lane-wide (VoiceFilterLanes.h), then the sum into the mix.
void renderVoices(SynthVoice* const* voices, int numVoices, const SynthParams& params, const ControlBuffers& controls,
                  float rate, float* outLeft, float* outRight, int count, VoiceLaneGroup* lanes, int numGroups);
} // namespace corvane
