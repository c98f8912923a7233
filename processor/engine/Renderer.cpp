#include "processor/engine/Renderer.h"

#include "processor/engine/Decimator.h"
#include "processor/engine/Effects.h"
#include "processor/engine/Random.h"
#include "processor/engine/VoiceRenderer.h"

#include <algorithm>
#include <iterator>

namespace corvane
{
namespace
{
void fillControls(SynthEngine& engine, int m)
{
    // Smoother k feeds control buffer k. A smoother whose step leaves it unchanged (settled on
    // its target, or closer than a rounding step can bring it) stays so: its buffer is a constant.
    // The moving ones step side by side, each with its own recursion.
    float current[numControlSmoothers], target[numControlSmoothers], coefficient[numControlSmoothers];
    int moving[numControlSmoothers];
    int numMoving = 0;
    for (int k = 0; k < numControlSmoothers; ++k)
    {
        const Smoother& s = engine.controlSmoothers[k];
        if (s.current + (s.target - s.current) * s.coefficient == s.current)
        {
            std::fill_n(engine.controls[k], m, s.current);
            continue;
        }
        current[numMoving] = s.current;
        target[numMoving] = s.target;
        coefficient[numMoving] = s.coefficient;
        moving[numMoving++] = k;
    }
    for (int j = 0; j < m; ++j)
        for (int q = 0; q < numMoving; ++q)
        {
            current[q] = current[q] + (target[q] - current[q]) * coefficient[q];
            engine.controls[moving[q]][j] = current[q];
        }
    for (int q = 0; q < numMoving; ++q)
        engine.controlSmoothers[moving[q]].current = current[q];
}

// The free-running LFO that voices without key retrigger share.
void fillGlobalLfo(SynthEngine& engine, int m)
{
    const int32_t shape = engine.params.lfoShape;
    const float step = engine.params.lfoRate / engine.oversampledRate;
    float* out = engine.controls[controlGlobalLfo];
    for (int j = 0; j < m; ++j)
    {
        out[j] = lfoShapeValue(shape, engine.globalLfoPhase, engine.globalLfoHeld);
        engine.globalLfoPhase += step;
        if (engine.globalLfoPhase >= 1.0f)
        {
            engine.globalLfoHeld = 2.0f * randomUnit(engine.globalLfoRandom) - 1.0f;
            engine.globalLfoPhase -= 1.0f;
        }
    }
}
} // namespace

void renderBlock(SynthEngine& engine, float* outLeft, float* outRight, int n)
{
    const int m = 2 * n;
    fillControls(engine, m);
    fillGlobalLfo(engine, m);

    std::fill_n(engine.mixLeft, m, 0.0f);
    std::fill_n(engine.mixRight, m, 0.0f);
    SynthVoice* active[numVoices];
    int numActive = 0;
    for (SynthVoice& voice : engine.voices)
        if (voice.active)
            active[numActive++] = &voice;
    const bool anyVoice = numActive > 0;
    renderVoices(active, numActive, engine.params, engine.controls, engine.oversampledRate, engine.mixLeft,
                 engine.mixRight, m, engine.laneGroups, static_cast<int>(std::size(engine.laneGroups)));

    // Once the voices have gone and the filter has run dry, decimating zeros gives exact zeros:
    // the tails then cost only the effects.
    if (!anyVoice && isSilent(engine.decimatorLeft) && isSilent(engine.decimatorRight))
    {
        skipSilence(engine.decimatorLeft, n);
        skipSilence(engine.decimatorRight, n);
        std::fill_n(outLeft, n, 0.0f);
        std::fill_n(outRight, n, 0.0f);
    }
    else
    {
        decimate(engine.decimatorLeft, engine.decimatorRight, engine.mixLeft, engine.mixRight, outLeft, outRight, n);
    }
    applyEffects(engine, outLeft, outRight, n);
}
} // namespace corvane
