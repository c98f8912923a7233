#include "processor/engine/VoiceSources.h"

#include "processor/engine/Envelope.h"
#include "processor/engine/Oscillators.h"
#include "processor/engine/Random.h"
#include "processor/engine/SimdLanes.h"
#include "processor/engine/VoiceFilter.h"

#include <algorithm>
#include <cmath>

namespace corvane
{
namespace
{
constexpr float pi = 3.14159265358979323846f;
constexpr float sourceThreshold = 0.00001f;
constexpr float lowestCutoff = 10.0f;

float noteToFrequency(float note)
{
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// A source plays when its level is audible at either end of the sub-block.
bool sourceOn(const float* level, int count)
{
    return level[0] > sourceThreshold || level[count - 1] > sourceThreshold;
}

// Pitch glides once per control step; its per-step factor is four samples of the glide.
float glideStepFactor(float glideSeconds, float rate)
{
    const float c = glideSeconds > 0.001f ? 1.0f - std::exp(-1.0f / (glideSeconds * rate * 0.25f)) : 1.0f;
    const float rest = 1.0f - c;
    return 1.0f - rest * rest * rest * rest;
}

// increment[k] = min(0.49, ratio[k] * f / rate). All eight copies are computed, being one or two
// vector operations either way; only the copies in use are ever read.
void unisonIncrements(const UnisonOscillator& osc, float frequency, float rate, float* increment)
{
    for (int k = 0; k < maxUnison; k += 4)
    {
        const FloatLanes x = loadLanes(osc.ratio + k) * splatLanes(frequency) / splatLanes(rate);
        const FloatLanes limited = x < splatLanes(0.49f) ? x : splatLanes(0.49f); // std::min(0.49f, x)
        __builtin_memcpy(increment + k, &limited, sizeof limited);
    }
}

// What one control step fixes for its four samples.
struct ControlStep
{
    alignas(16) float increment1[maxUnison];
    alignas(16) float increment2[maxUnison];
    float pulseWidth1 = 0.5f, pulseWidth2 = 0.5f;
    float subIncrement = 0.0f;
    float g = 0.0f;
    LadderCoefficients ladder;
};

// What the set-up of a call fixes for all of its samples.
struct VoiceConstants
{
    float osc1Offset, osc2Offset, filterOffset;
    float lfoStep, highestCutoff, glideFactor, voiceGain;
    bool osc1On, osc2On, subOn, noiseOn;
    OscillatorKernel osc1Kernel, osc2Kernel;
};

float voiceLfoValue(SynthVoice& voice, const SynthParams& params, const ControlBuffers& controls, float lfoStep, int i)
{
    if (!params.lfoRetrigger)
        return controls[controlGlobalLfo][i];
    const float value = lfoShapeValue(params.lfoShape, voice.lfoPhase, voice.lfoHeld);
    voice.lfoPhase += lfoStep;
    if (voice.lfoPhase >= 1.0f)
    {
        voice.lfoHeld = 2.0f * randomUnit(voice.randomState) - 1.0f;
        voice.lfoPhase -= 1.0f;
    }
    return value;
}

void computeControlStep(SynthVoice& voice, float filterEnvLevel, const SynthParams& params,
                        const ControlBuffers& controls, float rate, const VoiceConstants& k, int i, ControlStep& step)
{
    voice.currentPitch = voice.currentPitch + (voice.targetPitch - voice.currentPitch) * k.glideFactor;
    const float lfo = voiceLfoValue(voice, params, controls, k.lfoStep, i);

    // The mod wheel adds up to half a semitone of vibrato depth.
    const float pitch = voice.currentPitch + controls[controlBend][i]
                      + (0.5f * controls[controlModWheel][i] + params.lfoToPitch) * lfo;
    const float f1 = noteToFrequency(pitch + k.osc1Offset);
    const float f2 = noteToFrequency(pitch + k.osc2Offset);
    unisonIncrements(voice.osc1, f1, rate, step.increment1);
    unisonIncrements(voice.osc2, f2, rate, step.increment2);
    // The sub sits one octave below oscillator 1, with all of its tuning.
    step.subIncrement = 0.5f * f1 / rate;

    step.pulseWidth1 = std::clamp(controls[controlOsc1PulseWidth][i] + params.lfoToPulseWidth * lfo, 0.05f, 0.95f);
    step.pulseWidth2 = std::clamp(controls[controlOsc2PulseWidth][i] + params.lfoToPulseWidth * lfo, 0.05f, 0.95f);

    const float cutoffNote = controls[controlCutoffNote][i] + k.filterOffset + filterEnvLevel * params.filterEnvAmount
                           + lfo * params.lfoToCutoff;
    const float fc = noteToFrequency(cutoffNote);
    const float limited = fc > k.highestCutoff ? k.highestCutoff : std::max(lowestCutoff, fc);
    step.g = std::tan(pi * limited / rate);
    step.ladder = ladderCoefficients(step.g);
}

VoiceConstants voiceConstants(const SynthVoice& voice, const SynthParams& params, const ControlBuffers& controls,
                              float rate, int count)
{
    const auto oscOffset = [](const OscParams& osc) {
        return 12.0f * static_cast<float>(osc.octave) + static_cast<float>(osc.semitone) + 0.01f * osc.fine;
    };
    VoiceConstants k {};
    k.osc1Offset = oscOffset(params.osc1);
    k.osc2Offset = oscOffset(params.osc2);
    // Key tracking follows the played note, not the gliding pitch.
    k.filterOffset = params.keyTrack * (static_cast<float>(voice.note) - 60.0f)
                   + params.velocityToCutoff * voice.velocity;
    k.lfoStep = 4.0f * params.lfoRate / rate;
    k.highestCutoff = 0.45f * rate;
    k.glideFactor = glideStepFactor(params.glide, rate);
    k.voiceGain = 0.35f * (1.0f - params.velocityToAmp + params.velocityToAmp * voice.velocity);
    k.osc1On = sourceOn(controls[controlOsc1Level], count);
    k.osc2On = sourceOn(controls[controlOsc2Level], count);
    k.subOn = sourceOn(controls[controlSubLevel], count);
    k.noiseOn = sourceOn(controls[controlNoiseLevel], count);
    k.osc1Kernel = oscillatorKernel(params.osc1.wave, voice.osc1.count);
    k.osc2Kernel = oscillatorKernel(params.osc2.wave, voice.osc2.count);
    return k;
}

// The state a call carries from sample to sample, held locally so that it stays in registers:
// the output buffers could alias the voice record as far as the compiler knows.
struct RunningVoice
{
    alignas(16) float phase1[maxUnison];
    alignas(16) float phase2[maxUnison];
    float subPhase;
    Envelope ampEnv, filterEnv;

    explicit RunningVoice(const SynthVoice& voice)
        : subPhase(voice.subPhase), ampEnv(voice.ampEnv), filterEnv(voice.filterEnv)
    {
        std::copy(voice.osc1.phase, voice.osc1.phase + maxUnison, phase1);
        std::copy(voice.osc2.phase, voice.osc2.phase + maxUnison, phase2);
    }

    void storeInto(SynthVoice& voice) const
    {
        std::copy(phase1, phase1 + maxUnison, voice.osc1.phase);
        std::copy(phase2, phase2 + maxUnison, voice.osc2.phase);
        voice.subPhase = subPhase;
        voice.ampEnv = ampEnv;
        voice.filterEnv = filterEnv;
    }
};

// The parts of one control step's samples that do not depend on the audio: the noise (drawn
// after the step's LFO draw, as both use the voice's generator; zero when off) and both envelopes.
struct StepSignals
{
    float noise[controlInterval];
    float amp[controlInterval];
};

// A settled sustain does not move, so its steps can be skipped.
bool settled(const Envelope& env)
{
    return env.stage == stageSustain && env.level == env.sustain;
}

void advanceSignals(SynthVoice& voice, RunningVoice& run, const ControlBuffers& controls, const VoiceConstants& k,
                    int i0, int length, StepSignals& signals)
{
    if (k.noiseOn)
        for (int j = 0; j < length; ++j)
            signals.noise[j] = 0.5f * (2.0f * randomUnit(voice.randomState) - 1.0f)
                             * controls[controlNoiseLevel][i0 + j];
    if (!settled(run.filterEnv))
        for (int j = 0; j < length; ++j)
            stepEnvelope(run.filterEnv);
    if (settled(run.ampEnv))
        std::fill_n(signals.amp, length, run.ampEnv.level);
    else
        for (int j = 0; j < length; ++j)
        {
            stepEnvelope(run.ampEnv);
            signals.amp[j] = run.ampEnv.level;
        }
}

// Adds one oscillator's samples of a control step, times its level, into left and right.
inline void addOscillator(OscillatorKernel kernel, float* phase, const float* increment, const UnisonOscillator& osc,
                          float pulseWidth, const float* level, int length, FloatLanes& left, FloatLanes& right)
{
    alignas(16) float l[controlInterval], r[controlInterval];
    kernel(phase, increment, osc.gainLeft, osc.gainRight, pulseWidth, length, l, r);
    const FloatLanes gain = loadLanes(level);
    left = left + loadLanes(l) * gain;
    right = right + loadLanes(r) * gain;
}

// The samples of one control step, up to the filters' inputs, into the voice's lane. The four
// samples of the step are computed side by side; only the first `length` count.
inline void renderStep(const SynthVoice& voice, RunningVoice& run, const ControlStep& step,
                       const ControlBuffers& controls, const VoiceConstants& k, int i0, int length,
                       const StepSignals& signals, VoiceLaneGroup& group, int lane)
{
    FloatLanes left = splatLanes(0.0f), right = splatLanes(0.0f);
    if (k.osc1On)
        addOscillator(k.osc1Kernel, run.phase1, step.increment1, voice.osc1, step.pulseWidth1,
                      controls[controlOsc1Level] + i0, length, left, right);
    if (k.osc2On)
        addOscillator(k.osc2Kernel, run.phase2, step.increment2, voice.osc2, step.pulseWidth2,
                      controls[controlOsc2Level] + i0, length, left, right);

    // Sub and noise are mono and feed both channels' filters.
    alignas(16) float subPhases[controlInterval] {};
    for (int j = 0; j < length; ++j)
    {
        subPhases[j] = run.subPhase;
        run.subPhase += step.subIncrement;
        if (run.subPhase > 1.0f)
            run.subPhase -= 1.0f;
        // Unlike the oscillators' steps, the sub's is not limited: at a high pitch and a low rate it
        // can exceed a cycle, and one dropped cycle would leave the phase growing without bound.
        if (run.subPhase > 1.0f)
            run.subPhase -= std::floor(run.subPhase);
    }
    FloatLanes mono = k.subOn ? parabolicSineLanes(loadLanes(subPhases)) * loadLanes(controls[controlSubLevel] + i0)
                              : splatLanes(0.0f);
    if (k.noiseOn)
        mono = mono + loadLanes(signals.noise);
    const FloatLanes inLeft = left + mono;
    const FloatLanes inRight = right + mono;
    for (int j = 0; j < length; ++j)
    {
        group.left[i0 + j][lane] = inLeft[j];
        group.right[i0 + j][lane] = inRight[j];
        group.amp[i0 + j][lane] = signals.amp[j];
    }
}

void storeStep(const ControlStep& step, VoiceLaneGroup::Step& lanes, int lane)
{
    lanes.g[lane] = step.g;
    lanes.G[lane] = step.ladder.G;
    lanes.G2[lane] = step.ladder.G2;
    lanes.G3[lane] = step.ladder.G3;
    lanes.G4[lane] = step.ladder.G4;
    lanes.onePlusG[lane] = step.ladder.onePlusG;
}
} // namespace

void renderVoiceSources(SynthVoice& voice, const SynthParams& params, const ControlBuffers& controls, float rate,
                        int count, VoiceLaneGroup& group, int lane)
{
    setUnisonTable(voice.osc1, params.osc1);
    setUnisonTable(voice.osc2, params.osc2);
    prepareEnvelope(voice.ampEnv, params.ampEnv, rate);
    prepareEnvelope(voice.filterEnv, params.filterEnv, rate);
    const VoiceConstants k = voiceConstants(voice, params, controls, rate, count);
    group.voiceGain[lane] = k.voiceGain;

    RunningVoice run(voice);
    ControlStep step;
    for (int i0 = 0; i0 < count; i0 += controlInterval)
    {
        const int length = std::min(controlInterval, count - i0);
        computeControlStep(voice, run.filterEnv.level, params, controls, rate, k, i0, step);
        storeStep(step, group.steps[i0 / controlInterval], lane);
        StepSignals signals {};
        advanceSignals(voice, run, controls, k, i0, length, signals);
        renderStep(voice, run, step, controls, k, i0, length, signals, group, lane);
    }
    run.storeInto(voice);
    std::copy(step.increment1, step.increment1 + voice.osc1.count, voice.osc1.increment);
    std::copy(step.increment2, step.increment2 + voice.osc2.count, voice.osc2.increment);
}
} // namespace corvane
