#include "processor/engine/Oscillators.h"

#include "processor/engine/Random.h"

#include <algorithm>
#include <array>
#include <utility>

namespace corvane
{
namespace
{
constexpr float pi = 3.14159265358979323846f;
constexpr float sqrtTwo = 1.41421356237309504880f;

void silence(float*, const float*, const float*, const float*, float, int, float* left, float* right)
{
    std::fill_n(left, 4, 0.0f);
    std::fill_n(right, 4, 0.0f);
}

template <int32_t Wave, int... Lanes>
constexpr std::array<OscillatorKernel, maxUnison> kernelsForWave(std::integer_sequence<int, Lanes...>)
{
    return { &unisonStep<Wave, Lanes + 1>... };
}

constexpr auto laneCounts = std::make_integer_sequence<int, maxUnison> {};
constexpr std::array<std::array<OscillatorKernel, maxUnison>, 4> kernels { kernelsForWave<waveSaw>(laneCounts),
                                                                           kernelsForWave<waveSquare>(laneCounts),
                                                                           kernelsForWave<waveTriangle>(laneCounts),
                                                                           kernelsForWave<waveSine>(laneCounts) };
} // namespace

OscillatorKernel oscillatorKernel(int32_t wave, int32_t count)
{
    if (wave < waveSaw || wave > waveSine)
        return &silence;
    return kernels[static_cast<size_t>(wave)][static_cast<size_t>(std::clamp(count, 1, maxUnison) - 1)];
}

StereoSample oscillatorSample(UnisonOscillator& unison, int32_t wave, float pulseWidth)
{
    float left[4], right[4];
    oscillatorKernel(wave, unison.count)(unison.phase, unison.increment, unison.gainLeft, unison.gainRight, pulseWidth,
                                         1, left, right);
    return { left[0], right[0] };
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
            unison.ratio[i] = std::exp2(osc.detune * x * 0.5f / 1200.0f);
            const float angle = (osc.spread * x + 1.0f) * pi / 4.0f;
            unison.gainLeft[i] = std::cos(angle) * sqrtTwo * s;
            unison.gainRight[i] = std::sin(angle) * sqrtTwo * s;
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
