/*
 * Renders one voice one sample at a time, adding into the output buffers, as the reference for the
 * engine's lanes. Each side's signal is two unison oscillators plus a shared mono sum of sub and
 * noise, sent through that side's filter and scaled by the amp envelope. Pitch, LFO, increments,
 * pulse widths and the filter coefficient are updated only every `controlInterval` samples and
 * held between updates. Levels, resonance and drive are read from the control buffers at every
 * sample. The voice becomes inactive once its amp envelope reaches idle.
 */
#pragma once

#include "processor/engine/Envelope.h"
#include "processor/engine/MathLanes.h"
#include "processor/engine/Oscillators.h"
#include "processor/engine/Random.h"
#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"
#include "processor/engine/VoiceFilter.h"

#include <algorithm>
#include <cmath>

namespace corvane::testing
{
// A voice computed the plain way, one voice and one sample at a time with nothing side by side:
// the measure for the engine's lanes, which must give exactly these bits.
inline void renderPlainVoice(SynthVoice& voice, const SynthParams& p, const ControlBuffers& c, float rate,
                             float* outLeft, float* outRight, int count)
{
    // Note 69 gives 440 Hz and note 81 gives 880 Hz.
    const auto frequency = [](float note) { return 440.0f * engineExp2((note - 69.0f) / 12.0f); };
    // A source is on if its level exceeds the threshold at the first or the last sample of the
    // call. When it is off it is skipped, and its oscillator phases do not move.
    const auto on = [&](int buffer) { return c[buffer][0] > 0.00001f || c[buffer][count - 1] > 0.00001f; };
    const auto offset = [](const OscParams& o) {
        // Octave 1, semitone 2 and fine 50 give 14.5 semitones.
        return 12.0f * static_cast<float>(o.octave) + static_cast<float>(o.semitone) + 0.01f * o.fine;
    };

    setUnisonTable(voice.osc1, p.osc1);
    setUnisonTable(voice.osc2, p.osc2);
    prepareEnvelope(voice.ampEnv, p.ampEnv, rate);
    prepareEnvelope(voice.filterEnv, p.filterEnv, rate);
    // A glide at or under 0.001 makes the coefficient 1, so the pitch jumps straight to its
    // target.
    const float glideC = p.glide > 0.001f ? 1.0f - engineExp(-1.0f / (p.glide * rate * 0.25f)) : 1.0f;
    const float rest = 1.0f - glideC;
    // Applying this once equals four successive steps of `glideC`. For example, c = 0.1 gives 1 -
    // 0.9⁴ = 0.3439.
    const float glide = 1.0f - rest * rest * rest * rest;
    const bool osc1On = on(controlOsc1Level), osc2On = on(controlOsc2Level);
    const bool subOn = on(controlSubLevel), noiseOn = on(controlNoiseLevel);
    const float filterOffset = p.keyTrack * (static_cast<float>(voice.note) - 60.0f)
                             + p.velocityToCutoff * voice.velocity;
    // The phase moves four samples' worth at each control update.
    const float lfoStep = 4.0f * p.lfoRate / rate;
    // Velocity 0.8 with a velocity-to-amp of 0.5 gives 0.35 × (0.5 + 0.4) = 0.315.
    const float voiceGain = 0.35f * (1.0f - p.velocityToAmp + p.velocityToAmp * voice.velocity);
    // The filter cutoff is capped at 0.45 of the rate and floored at 10 Hz.
    const float highest = 0.45f * rate;

    float pw1 = 0.0f, pw2 = 0.0f, subIncrement = 0.0f, g = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        if (i % controlInterval == 0)
        {
            voice.currentPitch = voice.currentPitch + (voice.targetPitch - voice.currentPitch) * glide;
            float lfo = c[controlGlobalLfo][i];
            // With retrigger the voice runs its own LFO; otherwise it takes the global LFO buffer
            // at this sample.
            if (p.lfoRetrigger)
            {
                lfo = lfoShapeValue(p.lfoShape, voice.lfoPhase, voice.lfoHeld);
                voice.lfoPhase += lfoStep;
                if (voice.lfoPhase >= 1.0f)
                {
                    // Each wrap draws a new held value in the range -1 to 1 from the voice's own
                    // random state.
                    voice.lfoHeld = 2.0f * randomUnit(voice.randomState) - 1.0f;
                    voice.lfoPhase -= 1.0f;
                }
            }
            const float pitch = voice.currentPitch + c[controlBend][i]
                              + (0.5f * c[controlModWheel][i] + p.lfoToPitch) * lfo;
            const float f1 = frequency(pitch + offset(p.osc1));
            const float f2 = frequency(pitch + offset(p.osc2));
            for (int k = 0; k < voice.osc1.count; ++k)
                voice.osc1.increment[k] = std::min(0.49f, voice.osc1.ratio[k] * f1 / rate);
            for (int k = 0; k < voice.osc2.count; ++k)
                voice.osc2.increment[k] = std::min(0.49f, voice.osc2.ratio[k] * f2 / rate);
            // The sub runs at half of osc1's base frequency, without detune.
            subIncrement = 0.5f * f1 / rate;
            pw1 = std::clamp(c[controlOsc1PulseWidth][i] + p.lfoToPulseWidth * lfo, 0.05f, 0.95f);
            pw2 = std::clamp(c[controlOsc2PulseWidth][i] + p.lfoToPulseWidth * lfo, 0.05f, 0.95f);
            const float fc = frequency(c[controlCutoffNote][i] + filterOffset
                                       + voice.filterEnv.level * p.filterEnvAmount + lfo * p.lfoToCutoff);
            g = engineTanHalfTurns((fc > highest ? highest : std::max(10.0f, fc)) / rate);
        }
        float left = 0.0f, right = 0.0f;
        if (osc1On)
        {
            const StereoSample s = oscillatorSample(voice.osc1, p.osc1.wave, pw1);
            left = left + s.left * c[controlOsc1Level][i];
            right = right + s.right * c[controlOsc1Level][i];
        }
        if (osc2On)
        {
            const StereoSample s = oscillatorSample(voice.osc2, p.osc2.wave, pw2);
            left = left + s.left * c[controlOsc2Level][i];
            right = right + s.right * c[controlOsc2Level][i];
        }
        // The sub is read before it advances. Its phase moves even when it is off.
        float mono = subOn ? parabolicSine(voice.subPhase) * c[controlSubLevel][i] : 0.0f;
        voice.subPhase += subIncrement;
        if (voice.subPhase > 1.0f)
            voice.subPhase -= 1.0f;
        // A phase still above 1 after one subtraction loses its whole part.
        if (voice.subPhase > 1.0f)
            voice.subPhase -= std::floor(voice.subPhase);
        // The random state advances only while noise is on. Noise spans plus or minus half its
        // level.
        if (noiseOn)
            mono = mono + 0.5f * (2.0f * randomUnit(voice.randomState) - 1.0f) * c[controlNoiseLevel][i];
        // The filter envelope level stepped here is what the next control update reads.
        stepEnvelope(voice.filterEnv);
        stepEnvelope(voice.ampEnv);
        const float a = voice.ampEnv.level;
        const float yl = filterSample(voice.filterLeft, p.filterType, left + mono, g, c[controlResonance][i],
                                      c[controlDriveGain][i]);
        const float yr = filterSample(voice.filterRight, p.filterType, right + mono, g, c[controlResonance][i],
                                      c[controlDriveGain][i]);
        // The output is added with `+=`, so the caller clears the buffers, and several voices sum
        // into them.
        outLeft[i] += yl * a * voiceGain;
        outRight[i] += yr * a * voiceGain;
    }
    // Once the amp envelope is idle, the gate, sustain and active flags are all cleared.
    if (voice.ampEnv.stage == stageIdle)
        voice.active = voice.gate = voice.sustained = false;
}
} // namespace corvane::testing
