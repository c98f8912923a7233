/*
 * Draws the LFO's waveform, sampling lfoShape at 601 evenly spaced points across the plot. The
 * number of cycles comes from lfoCycles. The display takes no clicks. The shape and rate are read
 * afresh on each paint.
 */
#include "gui/displays/LfoDisplay.h"

#include "gui/displays/DisplayPainting.h"
#include "processor/ParameterText.h"

#include <algorithm>
#include <cmath>

namespace corvane::gui
{
namespace
{
constexpr float twoPi = 6.2831855f;
constexpr int segments = 600;
} // namespace

LfoDisplay::LfoDisplay(juce::AudioProcessorValueTreeState& tree, const ThemeSource& themeSource)
    : ParamView(tree, themeSource, { "lfo_wave", "lfo_rate", "lfo_retrig" })
{
    // Clicks pass through to whatever lies beneath.
    setInterceptsMouseClicks(false, false);
}

float lfoCycles(float rateHz)
{
    // Cycles drawn across the plot: the rate in cycles per second, held within 0.75..30.
    return std::clamp(rateHz, 0.75f, 30.0f);
}

float lfoHold(std::int32_t cycle)
{
    // The voices' xorshift generator (13, 17, 5), seeded from the cycle index instead of run on.
    std::uint32_t x = static_cast<std::uint32_t>(cycle) * 7919u + 7u;
    // A zero xorshift state would stay zero forever.
    if (x == 0)
        x = 1;
    for (int pass = 0; pass < 2; ++pass)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
    }
    // The top 24 bits over 2^24 give a value in 0..1, which is then mapped to -1..1.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f) * 2.0f - 1.0f;
}

float lfoShape(int shape, std::int32_t cycle, float p)
{
    switch (shape)
    {
        case 0: return std::sin(twoPi * p);
        // The triangle peaks at p = 0.5, the saw falls from 1 to -1, and the square flips at
        // mid-cycle.
        case 1: return 1.0f - 4.0f * std::abs(p - 0.5f);
        case 2: return 1.0f - 2.0f * p;
        case 3: return p < 0.5f ? 1.0f : -1.0f;
        // Sample-and-hold is constant across a whole cycle and new at each cycle index.
        case 4: return lfoHold(cycle);
        default: return 0.0f;
    }
}

juce::String lfoTitle(int shape)
{
    static const char* const labels[] { "SINE", "TRIANGLE", "SAW", "SQUARE", "SAMPLE & HOLD" };
    const juce::String label = shape >= 0 && shape < 5 ? labels[shape] : "";
    return "LFO" + wideDotSeparator + label;
}

juce::String lfoValueText(float rateHz)
{
    return juce::String(formatWithDecimals(rateHz, 2, " Hz")) + wideDotSeparator + "1 s";
}

void LfoDisplay::paint(juce::Graphics& g)
{
    const int shape = whole("lfo_wave");
    const float rate = value("lfo_rate");

    drawDisplayHeader(g, getWidth(), getHeight(), lfoTitle(shape), lfoValueText(rate), Role::Lfo);

    const auto plot = wavePlot(getWidth(), getHeight());
    drawRule(g, plot.left, plot.left + plot.width, plot.centre);

    const float cycles = lfoCycles(rate);
    const float amplitude = 0.45f * plot.height;
    std::vector<juce::Point<float>> curve;
    curve.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i)
    {
        const float t = static_cast<float>(i) / segments;
        const float phase = t * cycles;
        // n is the cycle index and phase - n is the position within that cycle, in 0..1.
        const float n = std::floor(phase);
        const float v = lfoShape(shape, static_cast<std::int32_t>(n), phase - n);
        curve.push_back({ plot.left + plot.width * t, plot.centre - amplitude * v });
    }
    strokeCurve(g, curve, plot.centre, palette.accents[3], 0.14f);
}
} // namespace corvane::gui
