#pragma once

#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"

namespace corvane
{
// Renders `count` oversampled samples of an active voice and adds them into outLeft/outRight;
// ends the voice when its amplifier release has finished. The engine renders all its voices at
// once through its lane path (LanePaths.h), with the same result for each voice as this.
void renderVoice(SynthVoice& voice, const SynthParams& params, const ControlBuffers& controls, float rate,
                 float* outLeft, float* outRight, int count);
} // namespace corvane
