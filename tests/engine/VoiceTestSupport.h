#pragma once

#include "processor/engine/MathLanes.h"
#include "processor/engine/Oscillators.h"
#include "processor/engine/Random.h"
#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"
#include "processor/engine/VoiceRenderer.h"
#include "tests/support/SignalMeasures.h"

#include <cmath>
#include <vector>

namespace corvane::testing
{
// Control buffers as the renderer fills them once its smoothers have settled on `params`.
inline void settleControls(ControlBuffers& controls, const SynthParams& params, float bend = 0.0f,
                           float modWheel = 0.0f)
{
    const float values[numControlBuffers] = {
        12.0f * engineLog2(std::max(1.0f, params.cutoff) / 440.0f) + 69.0f,
        params.resonance,
        enginePow10(0.05f * params.drive),
        params.osc1.level,
        params.osc2.level,
        params.sub,
        params.noise,
        params.osc1.pulseWidth,
        params.osc2.pulseWidth,
        bend,
        modWheel,
        0.0f,
    };
    for (int k = 0; k < numControlBuffers; ++k)
        for (float& v : controls[k])
            v = values[k];
}

// Only oscillator 1 sounds, as a sine without unison, through a wide-open filter whose cutoff
// follows neither key, velocity nor envelope.
inline SynthParams plainSineParams()
{
    SynthParams p;
    p.osc1 = { waveSine, 0, 0, 0.0f, 1.0f, 0.5f, 1, 0.0f, 0.0f };
    p.osc2.level = 0.0f;
    p.sub = 0.0f;
    p.noise = 0.0f;
    p.cutoff = 20000.0f;
    p.resonance = 0.0f;
    p.drive = 0.0f;
    p.keyTrack = 0.0f;
    p.filterEnvAmount = 0.0f;
    p.velocityToCutoff = 0.0f;
    p.ampEnv = { 0.0005f, 1.0f, 1.0f, 0.05f };
    return p;
}

// A voice started on `note` the way the note handling starts an idle voice.
inline SynthVoice startedVoice(const SynthParams& params, int note, float velocity = 1.0f, uint32_t seed = 0x9E3779B9u)
{
    SynthVoice voice;
    voice.randomState = seed;
    voice.active = true;
    voice.gate = true;
    voice.note = static_cast<uint8_t>(note);
    voice.velocity = velocity;
    voice.currentPitch = voice.targetPitch = static_cast<float>(note);
    initUnisonPhases(voice.osc1.phase, voice.randomState, params.osc1.unison);
    initUnisonPhases(voice.osc2.phase, voice.randomState, params.osc2.unison);
    if (params.lfoRetrigger)
        voice.lfoHeld = 2.0f * randomUnit(voice.randomState) - 1.0f;
    voice.ampEnv.stage = stageAttack;
    voice.filterEnv.stage = stageAttack;
    return voice;
}

struct StereoRender
{
    std::vector<float> left, right;
};

// Renders `samples` oversampled samples in sub-blocks of `block`, as the renderer does.
inline StereoRender renderFor(SynthVoice& voice, const SynthParams& params, const ControlBuffers& controls, float rate,
                              int samples, int block = controlBufferSize)
{
    StereoRender out;
    out.left.assign(static_cast<size_t>(samples), 0.0f);
    out.right.assign(static_cast<size_t>(samples), 0.0f);
    for (int start = 0; start < samples && voice.active; start += block)
    {
        const int n = std::min(block, samples - start);
        renderVoice(voice, params, controls, rate, out.left.data() + start, out.right.data() + start, n);
    }
    return out;
}
} // namespace corvane::testing
