#pragma once

#include <cstdint>

namespace corvane
{
// One oscillator's settings, in the order of OscParamIds.
struct OscParams
{
    int32_t wave;
    int32_t octave;
    int32_t semitone;
    float fine;       // cents
    float level;      // 0..1
    float pulseWidth; // 0.05..0.95 once read from the parameters
    int32_t unison;   // voices, 1..8
    float detune;     // cents
    float spread;     // 0..1
};

// One envelope's settings, in the order of EnvParamIds; times in seconds.
struct EnvParams
{
    float attack;
    float decay;
    float sustain;
    float release;
};

// A per-block copy of all 56 sound parameters in parameter order. Its initial values are the
// parameter defaults, so the parameter layout and the engine share one set of defaults.
struct SynthParams
{
    OscParams osc1 { 0, 0, 0, 0.0f, 0.8f, 0.5f, 5, 22.0f, 0.8f };
    OscParams osc2 { 1, -1, 0, 4.0f, 0.35f, 0.5f, 1, 0.0f, 0.0f };
    float sub = 0.2f;
    float noise = 0.0f;
    int32_t filterType = 0;
    float cutoff = 1800.0f; // Hz
    float resonance = 0.25f;
    float drive = 3.0f; // dB
    float keyTrack = 0.5f;
    float filterEnvAmount = 30.0f;  // semitones
    float velocityToCutoff = 12.0f; // semitones
    EnvParams ampEnv { 0.004f, 0.6f, 0.75f, 0.35f };
    EnvParams filterEnv { 0.002f, 0.45f, 0.25f, 0.4f };
    float velocityToAmp = 0.5f;
    int32_t lfoShape = 0;
    float lfoRate = 5.0f; // Hz
    bool lfoRetrigger = true;
    float lfoToPitch = 0.0f;  // semitones
    float lfoToCutoff = 0.0f; // semitones
    float lfoToPulseWidth = 0.0f;
    int32_t voiceMode = 0;
    float glide = 0.0f;     // seconds
    float bendRange = 2.0f; // semitones
    float chorusMix = 0.35f;
    float chorusRate = 0.6f; // Hz
    float chorusDepth = 0.5f;
    float delayMix = 0.15f;
    float delayTime = 375.0f; // milliseconds
    float delayFeedback = 0.35f;
    float reverbMix = 0.2f;
    float reverbSize = 1.0f;
    float reverbDecay = 2.5f; // seconds
    float reverbDamping = 0.5f;
    float master = 0.0f; // dB
};
} // namespace corvane
