/*
 * Builds an engine for a sample rate, aims its smoothers at the parameters, and silences it in
 * place. createEngine allocates the effect lines through buildEffects, designs the decimator taps,
 * and sets smoother coefficients: the oversampled rate for control smoothers, the host rate for
 * effect smoothers. It then calls setSmootherTargets and copies each target into current, so a new
 * engine starts at its parameter values without a glide. resetEngine clears voices, decimators and
 * effects and makes the same copy; setSmootherTargets on its own leaves the smoothers gliding from
 * where they are.
 */
#include "processor/engine/EngineLifecycle.h"

#include "processor/engine/Decimator.h"
#include "processor/engine/EffectLines.h"
#include "processor/engine/MathLanes.h"

#include <algorithm>

// Building an engine for a sample rate, silencing it, and pointing its smoothers at parameters.
namespace corvane
{
namespace
{
// Control smoothers step at the oversampled rate, so this spans 2 × 0.008 × sr samples: 705.6 at
// 44.1 kHz.
constexpr float controlSmoothingSeconds = 0.008f;
// Indexed by effect smoother index in createEngine, so the entries must stay in the order of those
// indices.
constexpr float effectSmoothingSeconds[numEffectSmoothers] {
    0.015f, // master gain
    0.015f, // chorus mix
    0.015f, // delay mix
    0.120f, // delay time: slow enough that a changing time glides in pitch instead of clicking
    0.015f, // reverb mix
    0.200f, // reverb size: comb lengths move by fractions of a sample per sub-block
};

// Golden-ratio multiples spread the voices' generators over the 32-bit state space.
uint32_t voiceSeed(int index)
{
    // The constant is odd, so any index + 1 from 1 to 2^32 - 1 gives a nonzero seed.
    return 0x9E3779B9u * static_cast<uint32_t>(index + 1);
}

float decibelsToGain(float db)
{
    return enginePow10(0.05f * db);
}
} // namespace

float smootherCoefficient(float seconds, float rate)
{
    // Example: 0.015 s at 48 kHz is 720 samples, giving 1 - exp(-1/720) ≈ 0.00139. The max keeps a
    // zero or tiny time from dividing by zero and caps the factor at 1 - exp(-1) ≈ 0.632.
    return 1.0f - engineExp(-1.0f / std::max(1.0f, seconds * rate));
}

std::unique_ptr<SynthEngine> createEngine(double sampleRate)
{
    auto engine = std::make_unique<SynthEngine>();
    const float sr = static_cast<float>(sampleRate);
    engine->sampleRate = sr;
    engine->oversampledRate = 2.0f * sr;
    useLanePath(*engine, widestLanePath());
    for (int i = 0; i < numVoices; ++i)
        engine->voices[i].randomState = voiceSeed(i);
    // These control lanes start at unity drive gain and half pulse width instead of zero.
    std::fill(std::begin(engine->controls[controlDriveGain]), std::end(engine->controls[controlDriveGain]), 1.0f);
    std::fill(std::begin(engine->controls[controlOsc1PulseWidth]), std::end(engine->controls[controlOsc1PulseWidth]),
              0.5f);
    std::fill(std::begin(engine->controls[controlOsc2PulseWidth]), std::end(engine->controls[controlOsc2PulseWidth]),
              0.5f);

    designHalfbandFir(engine->decimatorLeft.taps);
    designHalfbandFir(engine->decimatorRight.taps);
    buildEffects(engine->chorus, engine->delay, engine->reverb, engine->sampleRate);

    for (Smoother& s : engine->controlSmoothers)
        s.coefficient = smootherCoefficient(controlSmoothingSeconds, engine->oversampledRate);
    for (int k = 0; k < numEffectSmoothers; ++k)
        engine->effectSmoothers[k].coefficient = smootherCoefficient(effectSmoothingSeconds[k], sr);

    setSmootherTargets(*engine, engine->params);
    for (Smoother& s : engine->controlSmoothers)
        s.current = s.target;
    for (Smoother& s : engine->effectSmoothers)
        s.current = s.target;
    return engine;
}

bool useLanePath(SynthEngine& engine, LanePath path)
{
    if (!cpuSupports(path))
        return false;
    engine.lanePath = path;
    return true;
}

void setSmootherTargets(SynthEngine& engine, const SynthParams& p)
{
    Smoother* c = engine.controlSmoothers;
    // Cutoff in Hz becomes a note number with 440 Hz at 69. The max keeps the log finite for a
    // zero or negative cutoff; 1 Hz gives about -36.4.
    c[smoothCutoffNote].target = 12.0f * engineLog2(std::max(1.0f, p.cutoff) / 440.0f) + 69.0f;
    c[smoothResonance].target = std::clamp(p.resonance, 0.0f, 1.0f);
    c[smoothDriveGain].target = decibelsToGain(p.drive);
    c[smoothOsc1Level].target = p.osc1.level;
    c[smoothOsc2Level].target = p.osc2.level;
    c[smoothSubLevel].target = p.sub;
    c[smoothNoiseLevel].target = p.noise;
    c[smoothOsc1PulseWidth].target = p.osc1.pulseWidth;
    c[smoothOsc2PulseWidth].target = p.osc2.pulseWidth;
    c[smoothBend].target = engine.bendPosition * p.bendRange;

    Smoother* fx = engine.effectSmoothers;
    fx[smoothMasterGain].target = decibelsToGain(p.master);
    fx[smoothChorusMix].target = p.chorusMix;
    fx[smoothDelayMix].target = p.delayMix;
    // Milliseconds to host-rate samples: 250 ms at 48 kHz gives 12000.
    fx[smoothDelayTime].target = p.delayTime * 0.001f * engine.sampleRate;
    fx[smoothReverbMix].target = p.reverbMix;
    fx[smoothReverbSize].target = p.reverbSize;
}

void resetEngine(SynthEngine& engine)
{
    for (SynthVoice& voice : engine.voices)
    {
        // A fresh generator per voice, yet one that differs between voices that have played.
        uint32_t seed = static_cast<uint32_t>(voice.age) ^ 0x51ED270Bu;
        voice = SynthVoice {};
        voice.randomState = seed == 0 ? 1u : seed;
    }
    engine.heldCount = 0;
    engine.sustainPedal = false;
    engine.lastNoteValid = false;
    clearDecimator(engine.decimatorLeft);
    clearDecimator(engine.decimatorRight);
    clearEffects(engine.chorus, engine.delay, engine.reverb);
    for (Smoother& s : engine.controlSmoothers)
        s.current = s.target;
    for (Smoother& s : engine.effectSmoothers)
        s.current = s.target;
}
} // namespace corvane
