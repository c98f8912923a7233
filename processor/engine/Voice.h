#pragma once

#include "processor/engine/SynthParams.h"

#include <cmath>
#include <cstdint>

namespace corvane
{
inline constexpr int maxUnison = 8;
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

// cos(pi/4) * sqrt(2) in single precision: a centred copy at unity power.
inline constexpr float centreGain = 0.99999994f;

// The unison copies sit side by side in arrays so the per-sample loop over them vectorises.
struct UnisonOscillator
{
    float phase[maxUnison] {};
    float ratio[maxUnison] { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    float increment[maxUnison] {};
    float gainLeft[maxUnison] { centreGain };
    float gainRight[maxUnison] { centreGain };
    int32_t count = 1;
};

struct FilterState
{
    float ic1 = 0.0f, ic2 = 0.0f;                     // state-variable integrators
    float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f; // ladder stages
};

enum EnvelopeStage : int32_t
{
    stageIdle,
    stageAttack,
    stageDecay,
    stageSustain,
    stageRelease
};

// Only stage and level carry state; the rest is rebuilt from the parameters every sub-block.
struct Envelope
{
    int32_t stage = stageIdle;
    float level = 0.0f;
    float attackCoefficient = 0.0f, attackOffset = 0.0f;
    float decayCoefficient = 0.0f, decayOffset = 0.0f;
    float releaseCoefficient = 0.0f, releaseOffset = 0.0f;
    float sustain = 1.0f;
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

// xorshift32 with shifts 13, 17, 5: one step, returning the new state.
inline uint32_t xorshift32(uint32_t& state)
{
    uint32_t x = state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
}

// One generator step read as u in [0, 1): the top 24 bits are exact in a float.
inline float randomUnit(uint32_t& state)
{
    return static_cast<float>(xorshift32(state) >> 8) * (1.0f / 16777216.0f);
}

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

// Start phases of one oscillator's copies for a note that starts on an idle voice.
void initUnisonPhases(float (&phases)[maxUnison], uint32_t& randomState, int32_t unison);

// Renders `count` oversampled samples of an active voice and adds them into outLeft/outRight;
// ends the voice when its amplifier release has finished.
void renderVoice(SynthVoice& voice, const SynthParams& params, const ControlBuffers& controls, float rate,
                 float* outLeft, float* outRight, int count);
} // namespace corvane
