#pragma once

#include "processor/engine/SynthEngine.h"
#include "processor/engine/SynthParams.h"

#include <memory>

namespace corvane
{
// Builds a complete engine for a sample rate: lines allocated, taps designed, smoothers settled
// on the parameter defaults. The only place where the engine allocates.
std::unique_ptr<SynthEngine> createEngine(double sampleRate);

// Runs the engine's voices and decimator at a lane path from now on; false, changing nothing, when
// the processor lacks it. A new engine runs at the widest path the processor supports.
bool useLanePath(SynthEngine& engine, LanePath path);

// Silences the engine in place, keeping the parameters, the counters and the reverb tuning.
void resetEngine(SynthEngine& engine);

// Points the 16 parameter-driven smoothers at the values of `params`.
void setSmootherTargets(SynthEngine& engine, const SynthParams& params);

// 1 - exp(-1 / max(1, seconds * rate)): the per-sample factor of a glide with that time constant.
float smootherCoefficient(float seconds, float rate);
} // namespace corvane
