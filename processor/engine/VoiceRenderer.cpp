/*
 * Renders a single voice as a batch of one through the SSE2 lane kernels, with scratch on the
 * stack, so it shares the engine's batched arithmetic.
 */
#include "processor/engine/VoiceRenderer.h"

#include "processor/engine/LanePaths.h"
#include "processor/engine/VoiceLanes.h"

namespace corvane
{
void renderVoice(SynthVoice& voice, const SynthParams& params, const ControlBuffers& controls, float rate,
                 float* outLeft, float* outRight, int count)
{
    SynthVoice* const one[] { &voice };
    VoiceScratch scratch;
    laneKernels(LanePath::sse2).renderVoices(one, 1, params, controls, rate, outLeft, outRight, count, scratch);
}
} // namespace corvane
