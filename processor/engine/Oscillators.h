#pragma once

#include "processor/engine/SynthParams.h"

#include <cmath>
#include <cstdint>

namespace corvane
{
inline constexpr int maxUnison = 8;

// cos(pi/4) * sqrt(2) in single precision: a centred copy at unity power.
inline constexpr float centreGain = 0.99999994f;

// The unison copies sit side by side in arrays so that the loops over them vectorise.
struct UnisonOscillator
{
    float phase[maxUnison] {};
    float ratio[maxUnison] { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    float increment[maxUnison] {};
    float gainLeft[maxUnison] { centreGain };
    float gainRight[maxUnison] { centreGain };
    int32_t count = 1;
};

enum OscillatorWave : int32_t
{
    waveSaw,
    waveSquare,
    waveTriangle,
    waveSine
};

struct StereoSample
{
    float left = 0.0f;
    float right = 0.0f;
};

// Polynomial band-limited step residual for a discontinuity at phase 0 (t in 0..1, dt the phase
// step). One division serves both edges: the condition only chooses its numerator, so the
// vectoriser can run the whole thing as selects.
inline float polyBlep(float t, float dt)
{
    const float x = (t - (t < dt ? 0.0f : 1.0f)) / dt;
    const float rising = 2.0f * x - x * x - 1.0f;
    const float falling = x * x + 2.0f * x + 1.0f;
    return t < dt ? rising : (t > 1.0f - dt ? falling : 0.0f);
}

// One sample of an oscillator's unison set with the full record semantics: only the first
// count copies sound and move; any other wave gives silence and moves nothing. The plain form of
// what the engine computes lane by lane (OscillatorLanes.h), which gives the same bits.
StereoSample oscillatorSample(UnisonOscillator& unison, int32_t wave, float pulseWidth);

// Count, ratios and pan gains of the copies for the oscillator's unison, detune and spread.
void setUnisonTable(UnisonOscillator& unison, const OscParams& osc);
// Start phases of one oscillator's copies for a note that starts on an idle voice.
void initUnisonPhases(float (&phases)[maxUnison], uint32_t& randomState, int32_t unison);
} // namespace corvane
