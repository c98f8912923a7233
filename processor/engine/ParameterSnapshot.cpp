/*
 * Turns the parameter tree's current raw values into one SynthParams. Each field is read straight
 * from its atomic, whole-number choices are rounded, the pulse width is clamped and millisecond
 * times become seconds. Both oscillators share one reader keyed by an id table, and both envelopes
 * share another, so each pair converts alike.
 */
#include "processor/engine/ParameterSnapshot.h"

#include "processor/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace corvane
{
namespace
{
float raw(const juce::AudioProcessorValueTreeState& parameters, const char* id)
{
    // A relaxed load is enough because each value is read on its own, with no ordering against the
    // others, so one snapshot may mix values from before and after a concurrent change.
    return parameters.getRawParameterValue(id)->load(std::memory_order_relaxed);
}

int32_t rounded(const juce::AudioProcessorValueTreeState& parameters, const char* id)
{
    // std::lround rounds halves away from zero, so a raw 2.5 gives 3 and -1.5 gives -2.
    return static_cast<int32_t>(std::lround(raw(parameters, id)));
}

void readOscillatorParams(const juce::AudioProcessorValueTreeState& parameters, const OscParamIds& ids, OscParams& osc)
{
    osc.wave = rounded(parameters, ids.wave);
    osc.octave = rounded(parameters, ids.octave);
    osc.semitone = rounded(parameters, ids.semitone);
    osc.fine = raw(parameters, ids.fine);
    osc.level = raw(parameters, ids.level);
    // Kept inside 0.05..0.95, the range OscParams documents.
    osc.pulseWidth = std::clamp(raw(parameters, ids.pulseWidth), 0.05f, 0.95f);
    osc.unison = rounded(parameters, ids.unison);
    osc.detune = raw(parameters, ids.detune);
    osc.spread = raw(parameters, ids.spread);
}

void readEnvelopeParams(const juce::AudioProcessorValueTreeState& parameters, const EnvParamIds& ids, EnvParams& env)
{
    // Times arrive in milliseconds and are stored in seconds, so 350 becomes 0.35, while sustain
    // is a level and passes unchanged.
    env.attack = raw(parameters, ids.attack) * 0.001f;
    env.decay = raw(parameters, ids.decay) * 0.001f;
    env.sustain = raw(parameters, ids.sustain);
    env.release = raw(parameters, ids.release) * 0.001f;
}
} // namespace

void readParameterSnapshot(const juce::AudioProcessorValueTreeState& parameters, SynthParams& p)
{
    readOscillatorParams(parameters, osc1ParamIds, p.osc1);
    readOscillatorParams(parameters, osc2ParamIds, p.osc2);
    p.sub = raw(parameters, "sub");
    p.noise = raw(parameters, "noise");
    p.filterType = rounded(parameters, "f_type");
    p.cutoff = raw(parameters, "cutoff");
    p.resonance = raw(parameters, "res");
    p.drive = raw(parameters, "drive");
    p.keyTrack = raw(parameters, "keytrk");
    p.filterEnvAmount = raw(parameters, "f_env");
    p.velocityToCutoff = raw(parameters, "vel_cut");
    readEnvelopeParams(parameters, ampEnvParamIds, p.ampEnv);
    readEnvelopeParams(parameters, filterEnvParamIds, p.filterEnv);
    p.velocityToAmp = raw(parameters, "vel_amp");
    p.lfoShape = rounded(parameters, "lfo_wave");
    p.lfoRate = raw(parameters, "lfo_rate");
    // Read as a switch: any raw value from 0.5 up turns retrigger on.
    p.lfoRetrigger = raw(parameters, "lfo_retrig") >= 0.5f;
    p.lfoToPitch = raw(parameters, "lfo_pitch");
    p.lfoToCutoff = raw(parameters, "lfo_cut");
    p.lfoToPulseWidth = raw(parameters, "lfo_pw");
    p.voiceMode = rounded(parameters, "mode");
    p.glide = raw(parameters, "glide") * 0.001f;
    // Rounded to whole semitones before it becomes a float.
    p.bendRange = static_cast<float>(rounded(parameters, "bend"));
    p.chorusMix = raw(parameters, "ch_mix");
    p.chorusRate = raw(parameters, "ch_rate");
    p.chorusDepth = raw(parameters, "ch_depth");
    p.delayMix = raw(parameters, "dl_mix");
    p.delayTime = raw(parameters, "dl_time");
    p.delayFeedback = raw(parameters, "dl_fb");
    p.reverbMix = raw(parameters, "rv_mix");
    p.reverbSize = raw(parameters, "rv_size");
    p.reverbDecay = raw(parameters, "rv_decay");
    p.reverbDamping = raw(parameters, "rv_damp");
    p.master = raw(parameters, "master");
}
} // namespace corvane
