#pragma once

#include "processor/engine/Envelope.h"
#include "processor/engine/Oscillators.h"
#include "processor/engine/SynthParams.h"
#include "processor/engine/VoiceFilter.h"

#include <cmath>
#include <cstdint>

namespace corvane
{
inline constexpr int numControlBuffers = 12;
inline constexpr int controlBufferSize = 64;
// Pitch, LFO and filter coefficient are recomputed every this many oversampled samples.
inline constexpr int controlInterval = 4;
inline constexpr int maxControlSteps = controlBufferSize / controlInterval;

// Per-sample control values of one sub-block at the oversampled rate, indexed as below.
using ControlBuffers = float[numControlBuffers][controlBufferSize];

enum ControlIndex : int
{
    controlCutoffNote,
    controlResonance,
    controlDriveGain,
    controlOsc1Level,
    controlOsc2Level,
    controlSubLevel,
    controlNoiseLevel,
    controlOsc1PulseWidth,
    controlOsc2PulseWidth,
    controlBend,
    controlModWheel,
    controlGlobalLfo
};

// One voice. Default-constructed it is a fresh voice apart from its random seed.
struct SynthVoice
{
    bool active = false;
    uint8_t note = 0;
    float velocity = 0.0f;
    uint64_t age = 0;
    bool gate = false;
    bool sustained = false;
    float currentPitch = 60.0f; // note numbers, fractional while gliding
    float targetPitch = 60.0f;
    UnisonOscillator osc1, osc2;
    float subPhase = 0.0f;
    FilterState filterLeft, filterRight;
    Envelope ampEnv, filterEnv;
    float lfoPhase = 0.0f;
    float lfoHeld = 0.0f;
    uint32_t randomState = 0;
};

// A parabola pair with a correction term; exact at the quarter periods.
inline float parabolicSine(float p)
{
    const float x = p < 0.5f ? p : p - 1.0f;
    const float y = 8.0f * x - 16.0f * x * std::fabs(x);
    return y + 0.225f * (y * std::fabs(y) - y);
}

// LFO output for a shape index (0 Sine, 1 Triangle, 2 Saw, 3 Square, 4 Sample & Hold).
inline float lfoShapeValue(int32_t shape, float phase, float held)
{
    switch (shape)
    {
        case 0: return parabolicSine(phase);
        case 1: return 1.0f - 4.0f * std::fabs(phase - 0.5f);
        case 2: return 1.0f - 2.0f * phase;
        case 3: return phase < 0.5f ? 1.0f : -1.0f;
        case 4: return held;
        default: return 0.0f;
    }
}

} // namespace corvane
