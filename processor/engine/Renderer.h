#pragma once

#include "processor/engine/SynthEngine.h"

namespace corvane
{
// Renders n (1..32) host samples into outLeft/outRight, overwriting them: smoothed controls and
// the global LFO at the oversampled rate, the active voices, 2:1 decimation, then the effects.
void renderBlock(SynthEngine& engine, float* outLeft, float* outRight, int n);

// True when no voice sounds, the decimators' histories are zero and the effects hold only zeros:
// until the next note the output is exact silence, and renderBlock then skips the voice and
// effect work, moving only the smoothers, the LFO and the lines' positions as it would have.
bool holdsOnlySilence(const SynthEngine& engine);
} // namespace corvane
