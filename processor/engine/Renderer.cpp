#include "processor/engine/Renderer.h"

#include "processor/engine/Decimator.h"
#include "processor/engine/Effects.h"
#include "processor/engine/Random.h"

#include <algorithm>

namespace corvane
{
namespace
{
// Steps the control smoothers m times; with `fill`, smoother k's values go to control buffer k.
void advanceControls(SynthEngine& engine, int m, bool fill)
{
    // A settled smoother's buffer is a constant. The moving ones step side by side, each with its
    // own recursion.
    float current[numControlSmoothers], target[numControlSmoothers], coefficient[numControlSmoothers];
    int moving[numControlSmoothers];
    int numMoving = 0;
    for (int k = 0; k < numControlSmoothers; ++k)
    {
        const Smoother& s = engine.controlSmoothers[k];
        if (smootherSettled(s))
        {
            if (fill)
                std::fill_n(engine.controls[k], m, s.current);
            continue;
        }
        current[numMoving] = s.current;
        target[numMoving] = s.target;
        coefficient[numMoving] = s.coefficient;
        moving[numMoving++] = k;
    }
    for (int j = 0; j < m && numMoving > 0; ++j)
        for (int q = 0; q < numMoving; ++q)
        {
            current[q] = current[q] + (target[q] - current[q]) * coefficient[q];
            if (fill)
                engine.controls[moving[q]][j] = current[q];
        }
    for (int q = 0; q < numMoving; ++q)
        engine.controlSmoothers[moving[q]].current = current[q];
}

// The free-running LFO that voices without key retrigger share, m steps; with `fill`, its values
// go to the last control buffer.
void advanceGlobalLfo(SynthEngine& engine, int m, bool fill)
{
    const int32_t shape = engine.params.lfoShape;
    const float step = engine.params.lfoRate / engine.oversampledRate;
    float* out = engine.controls[controlGlobalLfo];
    float phase = engine.globalLfoPhase;
    float held = engine.globalLfoHeld;
    const auto advance = [&] {
        phase += step;
        if (phase >= 1.0f)
        {
            held = 2.0f * randomUnit(engine.globalLfoRandom) - 1.0f;
            phase -= 1.0f;
        }
    };
    if (fill)
        for (int j = 0; j < m; ++j)
        {
            out[j] = lfoShapeValue(shape, phase, held);
            advance();
        }
    else
        for (int j = 0; j < m; ++j)
            advance();
    engine.globalLfoPhase = phase;
    engine.globalLfoHeld = held;
}

// No voice sounds and the decimators' histories are zero: what reaches the effects is exact zeros.
bool voicesRunDry(const SynthEngine& engine)
{
    for (const SynthVoice& voice : engine.voices)
        if (voice.active)
            return false;
    return isSilent(engine.decimatorLeft) && isSilent(engine.decimatorRight);
}
} // namespace

bool holdsOnlySilence(const SynthEngine& engine)
{
    return voicesRunDry(engine) && effectsHoldOnlyZeros(engine);
}

void renderBlock(SynthEngine& engine, float* outLeft, float* outRight, int n)
{
    const int m = 2 * n;
    // Once the voices have gone and the filter has run dry, decimating zeros gives exact zeros:
    // the tails then cost only the effects. When the effects hold only zeros as well, they too
    // only move on, and so do the smoothers and the LFO, without filling the control buffers.
    const bool dry = voicesRunDry(engine);
    const bool silent = engine.skipWhenSilent && dry && effectsHoldOnlyZeros(engine);
    advanceControls(engine, m, !silent);
    advanceGlobalLfo(engine, m, !silent);
    if (dry)
    {
        skipSilence(engine.decimatorLeft, n);
        skipSilence(engine.decimatorRight, n);
        std::fill_n(outLeft, n, 0.0f);
        std::fill_n(outRight, n, 0.0f);
    }
    else
    {
        std::fill_n(engine.mixLeft, m, 0.0f);
        std::fill_n(engine.mixRight, m, 0.0f);
        SynthVoice* active[numVoices];
        int numActive = 0;
        for (SynthVoice& voice : engine.voices)
            if (voice.active)
                active[numActive++] = &voice;
        const LaneKernels& kernels = laneKernels(engine.lanePath);
        kernels.renderVoices(active, numActive, engine.params, engine.controls, engine.oversampledRate, engine.mixLeft,
                             engine.mixRight, m, engine.voiceScratch);
        kernels.decimate(engine.decimatorLeft, engine.decimatorRight, engine.mixLeft, engine.mixRight, outLeft,
                         outRight, n);
    }
    if (silent)
        applyEffectsToSilence(engine, outLeft, outRight, n);
    else
        applyEffects(engine, outLeft, outRight, n);
}
} // namespace corvane
