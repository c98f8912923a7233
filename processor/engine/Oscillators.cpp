#include "processor/engine/Oscillators.h"

#include "processor/engine/MathLanes.h"
#include "processor/engine/Random.h"

#include <algorithm>
#include <cmath>

namespace corvane
{
namespace
{
constexpr float sqrtTwo = 1.41421356237309504880f;

// One copy's value at phase t with phase step dt.
float waveValue(int32_t wave, float t, float dt, float pulseWidth)
{
    switch (wave)
    {
        case waveSaw: return 2.0f * t - 1.0f - polyBlep(t, dt);
        case waveSquare:
        {
            float q = t - pulseWidth + 1.0f;
            if (q > 1.0f)
                q -= 1.0f;
            // The last term removes the DC of an unequal pulse.
            return (t < pulseWidth ? 1.0f : -1.0f) + polyBlep(t, dt) - polyBlep(q, dt) - (2.0f * pulseWidth - 1.0f);
        }
        case waveTriangle: return 1.0f - 4.0f * std::fabs(t - 0.5f);
        default: return engineSinTurns(t);
    }
}
} // namespace

StereoSample oscillatorSample(UnisonOscillator& unison, int32_t wave, float pulseWidth)
{
    StereoSample out;
    if (wave < waveSaw || wave > waveSine)
        return out;
    for (int k = 0; k < std::clamp(unison.count, 1, maxUnison); ++k)
    {
        const float t = unison.phase[k];
        const float dt = unison.increment[k];
        const float v = waveValue(wave, t, dt, pulseWidth);
        const float next = t + dt;
        unison.phase[k] = next > 1.0f ? next - 1.0f : next;
        out.left = out.left + unison.gainLeft[k] * v;
        out.right = out.right + unison.gainRight[k] * v;
    }
    return out;
}

void setUnisonTable(UnisonOscillator& unison, const OscParams& osc)
{
    const int32_t n = std::clamp(osc.unison, int32_t { 1 }, int32_t { maxUnison });
    unison.count = n;
    if (n == 1)
    {
        unison.ratio[0] = 1.0f;
        unison.gainLeft[0] = centreGain;
        unison.gainRight[0] = centreGain;
    }
    else
    {
        // sqrt(2) / sqrt(n) keeps the sum of n centred copies at unity power.
        const float s = 1.0f / std::sqrt(static_cast<float>(n));
        for (int32_t i = 0; i < n; ++i)
        {
            // Detune is the full span: the outer copies sit at +-detune / 2 cents.
            const float x = 2.0f * static_cast<float>(i) / static_cast<float>(n - 1) - 1.0f;
            unison.ratio[i] = engineExp2(osc.detune * x * 0.5f / 1200.0f);
            // The pan angle (spread x + 1) pi / 4, in turns.
            const float angle = (osc.spread * x + 1.0f) * 0.125f;
            unison.gainLeft[i] = engineCosTurns(angle) * sqrtTwo * s;
            unison.gainRight[i] = engineSinTurns(angle) * sqrtTwo * s;
        }
    }
}

void initUnisonPhases(float (&phases)[maxUnison], uint32_t& randomState, int32_t unison)
{
    // Always eight draws when unison is on, so the generator's path does not depend on the count.
    for (float& phase : phases)
        phase = unison > 1 ? randomUnit(randomState) : 0.0f;
}
} // namespace corvane
