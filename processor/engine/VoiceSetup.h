#pragma once

#include "processor/engine/Envelope.h"
#include "processor/engine/Oscillators.h"
#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"

namespace corvane
{
// What the set-up of a render call fixes for all of its voices alike: it comes from the
// parameters and the control buffers alone, so it is computed once for the call rather than once
// per voice, with the same result.
struct VoiceSetup
{
    UnisonOscillator osc1, osc2;                // count, ratios and pan gains; the phases are the voices' own
    Envelope ampEnv, filterEnv;                 // coefficients and sustain; stage and level are the voices' own
    float osc1Offset = 0.0f, osc2Offset = 0.0f; // semitones
    float lfoStep = 0.0f;                       // the retriggered LFO's phase step per control step
    float highestCutoff = 0.0f;
    float glideFactor = 1.0f; // per control step
    bool osc1On = false, osc2On = false, subOn = false, noiseOn = false;
};

// The set-up of a call of `count` (1..64) oversampled samples at `rate`.
VoiceSetup voiceSetup(const SynthParams& params, const ControlBuffers& controls, float rate, int count);

// Gives a voice's records the call's unison tables and envelope coefficients.
void applyVoiceSetup(SynthVoice& voice, const VoiceSetup& setup);

// The filter's offset in semitones: key tracking follows the played note, not the gliding pitch.
float filterOffsetOf(const SynthVoice& voice, const SynthParams& params);

// The voice's output gain from its velocity.
float voiceGainOf(const SynthVoice& voice, const SynthParams& params);
} // namespace corvane
