#pragma once

#include "processor/engine/SynthEngine.h"

namespace corvane
{
// Renders n (1..32) host samples into outLeft/outRight, overwriting them: smoothed controls and
// the global LFO at the oversampled rate, the active voices, 2:1 decimation, then the effects.
void renderBlock(SynthEngine& engine, float* outLeft, float* outRight, int n);
} // namespace corvane
