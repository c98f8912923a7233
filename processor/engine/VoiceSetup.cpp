/*
 * Computes what a render call fixes for all voices alike: unison tables, prepared envelopes, pitch
 * offsets, LFO and glide steps, and which sources sound. applyVoiceSetup then copies the tables
 * and coefficients into each voice, keeping the voice's own envelope stage and level. The file
 * also gives a voice's filter offset and output gain from its note and velocity.
 */
#include "processor/engine/VoiceSetup.h"

#include "processor/engine/MathLanes.h"

#include <algorithm>

namespace corvane
{
namespace
{
constexpr float sourceThreshold = 0.00001f;

// A source plays when its level is audible at either end of the sub-block.
bool sourceOn(const float* level, int count)
{
    // Reads level[count - 1], so count must be at least 1; only the two ends are checked.
    return level[0] > sourceThreshold || level[count - 1] > sourceThreshold;
}

// Pitch glides once per control step; its per-step factor is four samples of the glide.
float glideStepFactor(float glideSeconds, float rate)
{
    // c is the one-sample glide coefficient; 0.001 seconds or less gives c = 1, an immediate jump.
    const float c = glideSeconds > 0.001f ? 1.0f - engineExp(-1.0f / (glideSeconds * rate * 0.25f)) : 1.0f;
    const float rest = 1.0f - c;
    // Four one-sample steps folded into one: rest 0.5 gives 1 - 0.0625 = 0.9375.
    return 1.0f - rest * rest * rest * rest;
}

float oscillatorOffset(const OscParams& osc)
{
    // Fine is in hundredths of a semitone: octave 1, semitone 2, fine 50 gives 14.5 semitones.
    return 12.0f * static_cast<float>(osc.octave) + static_cast<float>(osc.semitone) + 0.01f * osc.fine;
}

void copyTable(const UnisonOscillator& from, UnisonOscillator& to)
{
    to.count = from.count;
    // Only the first `count` entries are copied; the voice's entries beyond them are left as they
    // were.
    std::copy_n(from.ratio, from.count, to.ratio);
    std::copy_n(from.gainLeft, from.count, to.gainLeft);
    std::copy_n(from.gainRight, from.count, to.gainRight);
}

void copyCoefficients(const Envelope& from, Envelope& to)
{
    // Saved before the whole-record assignment overwrites them, then restored.
    const int32_t stage = to.stage;
    const float level = to.level;
    to = from;
    to.stage = stage;
    to.level = level;
}
} // namespace

VoiceSetup voiceSetup(const SynthParams& params, const ControlBuffers& controls, float rate, int count)
{
    VoiceSetup s;
    setUnisonTable(s.osc1, params.osc1);
    setUnisonTable(s.osc2, params.osc2);
    prepareEnvelope(s.ampEnv, params.ampEnv, rate);
    prepareEnvelope(s.filterEnv, params.filterEnv, rate);
    s.osc1Offset = oscillatorOffset(params.osc1);
    s.osc2Offset = oscillatorOffset(params.osc2);
    s.lfoStep = 4.0f * params.lfoRate / rate;
    s.highestCutoff = 0.45f * rate;
    s.glideFactor = glideStepFactor(params.glide, rate);
    s.osc1On = sourceOn(controls[controlOsc1Level], count);
    s.osc2On = sourceOn(controls[controlOsc2Level], count);
    s.subOn = sourceOn(controls[controlSubLevel], count);
    s.noiseOn = sourceOn(controls[controlNoiseLevel], count);
    return s;
}

void applyVoiceSetup(SynthVoice& voice, const VoiceSetup& setup)
{
    copyTable(setup.osc1, voice.osc1);
    copyTable(setup.osc2, voice.osc2);
    copyCoefficients(setup.ampEnv, voice.ampEnv);
    copyCoefficients(setup.filterEnv, voice.filterEnv);
}

float filterOffsetOf(const SynthVoice& voice, const SynthParams& params)
{
    // Note 72 with keyTrack 0.5 gives 6 semitones before the velocity term.
    return params.keyTrack * (static_cast<float>(voice.note) - 60.0f) + params.velocityToCutoff * voice.velocity;
}

float voiceGainOf(const SynthVoice& voice, const SynthParams& params)
{
    // velocityToAmp 0 gives 0.35 at any velocity; 1 gives 0.35 times velocity.
    return 0.35f * (1.0f - params.velocityToAmp + params.velocityToAmp * voice.velocity);
}
} // namespace corvane
