#pragma once

#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"
#include "processor/engine/VoiceLanes.h"

namespace corvane
{
// The first phase of rendering voices: a voice's sources, envelopes and filter coefficients for
// `count` (1..64) oversampled samples into lane `lane` of a group, ready for the filters.
void renderVoiceSources(SynthVoice& voice, const SynthParams& params, const ControlBuffers& controls, float rate,
                        int count, VoiceLaneGroup& group, int lane);
} // namespace corvane
