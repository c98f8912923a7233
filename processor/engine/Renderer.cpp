#include "processor/engine/Renderer.h"

#include "processor/engine/Decimator.h"
#include "processor/engine/Effects.h"

#include <algorithm>

namespace corvane
{
namespace
{
void fillControls(SynthEngine& engine, int m)
{
    // Smoother k feeds control buffer k; each recursion is independent of the others.
    for (int k = 0; k < numControlSmoothers; ++k)
    {
        Smoother& s = engine.controlSmoothers[k];
        float* out = engine.controls[k];
        for (int j = 0; j < m; ++j)
            out[j] = stepSmoother(s);
    }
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
    for (SynthVoice& voice : engine.voices)
        if (voice.active)
            renderVoice(voice, engine.params, engine.controls, engine.oversampledRate, engine.mixLeft, engine.mixRight, m);

    decimate(engine.decimatorLeft, engine.mixLeft, outLeft, n);
    decimate(engine.decimatorRight, engine.mixRight, outRight, n);
    applyEffects(engine, outLeft, outRight, n);
}
} // namespace corvane
