/*
 * Turns the parameter tree's atomic values into a SynthParams in engine units. readInOrder is the
 * one list of reads. resolveParameterSources runs it with a lookup by ID that records each value
 * cell in call order. readParameterSnapshot runs it again with a lambda that just takes the next
 * cell. Both depend on readInOrder asking for the same 56 IDs in the same order every time.
 */
#include "processor/ParameterSnapshot.h"

#include "processor/engine/SynthParams.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace corvane
{
namespace
{
// `value(id)` yields a parameter's raw value; every parameter is asked for exactly once, always in
// the same order, which is the order of the resolved table.
template <typename Value>
int32_t rounded(Value& value, const char* id)
{
    // lround rounds halves away from zero, so a stored 2.5 becomes 3.
    return static_cast<int32_t>(std::lround(value(id)));
}

template <typename Value>
void readOscillatorParams(Value& value, const OscParamIds& ids, OscParams& osc)
{
    osc.wave = rounded(value, ids.wave);
    osc.octave = rounded(value, ids.octave);
    osc.semitone = rounded(value, ids.semitone);
    osc.fine = value(ids.fine);
    osc.level = value(ids.level);
    // Pulse width is held to 0.05..0.95 although its parameter spans 0..1; a stored 0 reaches the
    // engine as 0.05.
    osc.pulseWidth = std::clamp(value(ids.pulseWidth), 0.05f, 0.95f);
    osc.unison = rounded(value, ids.unison);
    osc.detune = value(ids.detune);
    osc.spread = value(ids.spread);
}

template <typename Value>
void readEnvelopeParams(Value& value, const EnvParamIds& ids, EnvParams& env)
{
    // Times are stored in milliseconds and the engine takes seconds: 250 ms becomes 0.25.
    env.attack = value(ids.attack) * 0.001f;
    env.decay = value(ids.decay) * 0.001f;
    env.sustain = value(ids.sustain);
    env.release = value(ids.release) * 0.001f;
}

template <typename Value>
void readInOrder(Value&& value, SynthParams& p)
{
    readOscillatorParams(value, osc1ParamIds, p.osc1);
    readOscillatorParams(value, osc2ParamIds, p.osc2);
    p.sub = value("sub");
    p.noise = value("noise");
    p.filterType = rounded(value, "f_type");
    p.cutoff = value("cutoff");
    p.resonance = value("res");
    p.drive = value("drive");
    p.keyTrack = value("keytrk");
    p.filterEnvAmount = value("f_env");
    p.velocityToCutoff = value("vel_cut");
    readEnvelopeParams(value, ampEnvParamIds, p.ampEnv);
    readEnvelopeParams(value, filterEnvParamIds, p.filterEnv);
    p.velocityToAmp = value("vel_amp");
    p.lfoShape = rounded(value, "lfo_wave");
    p.lfoRate = value("lfo_rate");
    p.lfoRetrigger = value("lfo_retrig") >= 0.5f;
    p.lfoToPitch = value("lfo_pitch");
    p.lfoToCutoff = value("lfo_cut");
    p.lfoToPulseWidth = value("lfo_pw");
    p.voiceMode = rounded(value, "mode");
    p.glide = value("glide") * 0.001f;
    p.bendRange = static_cast<float>(rounded(value, "bend"));
    p.chorusMix = value("ch_mix");
    p.chorusRate = value("ch_rate");
    p.chorusDepth = value("ch_depth");
    p.delayMix = value("dl_mix");
    p.delayTime = value("dl_time");
    p.delayFeedback = value("dl_fb");
    p.reverbMix = value("rv_mix");
    p.reverbSize = value("rv_size");
    p.reverbDecay = value("rv_decay");
    p.reverbDamping = value("rv_damp");
    p.master = value("master");
}
} // namespace

ParameterSources resolveParameterSources(const juce::AudioProcessorValueTreeState& parameters)
{
    ParameterSources sources;
    size_t next = 0;
    // The resolution pass must write its reads somewhere; those values are thrown away.
    SynthParams unused;
    readInOrder(
        [&](const char* id) {
            const std::atomic<float>* cell = parameters.getRawParameterValue(id);
            // Debug builds stop here on an unknown ID or on a read beyond the table's 56 slots.
            jassert(cell != nullptr && next < sources.values.size());
            sources.values[next++] = cell;
            return cell->load(std::memory_order_relaxed);
        },
        unused);
    // Checks that every table slot was filled, catching a read list shorter than numParameters.
    jassert(next == sources.values.size());
    return sources;
}

void readParameterSnapshot(const ParameterSources& sources, SynthParams& p)
{
    size_t next = 0;
    // The ID is ignored: position alone ties each read to the cell resolved for it.
    readInOrder([&](const char*) { return sources.values[next++]->load(std::memory_order_relaxed); }, p);
}

void readParameterSnapshot(const juce::AudioProcessorValueTreeState& parameters, SynthParams& p)
{
    // This form repeats all 56 look-ups by ID on each call.
    readParameterSnapshot(resolveParameterSources(parameters), p);
}
} // namespace corvane
