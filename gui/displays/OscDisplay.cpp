/*
 * Draws one oscillator panel: a header naming the wave, its pitch shift and voice count, a centre
 * rule, and two cycles of the wave across the plot. When there are two or more unison voices, each
 * one is stroked faintly behind the main curve. paint reads every parameter afresh through
 * ParamView, maps the level to an amplitude and samples oscShape at segments + 1 evenly spaced
 * points. The free functions hold the wave formula and the header text outside the component.
 */
#include "gui/displays/OscDisplay.h"

#include "gui/displays/DisplayPainting.h"

#include <algorithm>
#include <cmath>

namespace corvane::gui
{
namespace
{
constexpr float twoPi = 6.2831855f;
// Straight segments per curve; each curve has segments + 1 points, from t = 0 to t = 1.
constexpr int segments = 400;

// Only positive numbers get a plus, since juce::String already writes the minus: 3 gives "+3", 0
// gives "0", -5 gives "-5".
juce::String signedNumber(int n)
{
    return (n > 0 ? "+" : "") + juce::String(n);
}
} // namespace

OscDisplay::OscDisplay(juce::AudioProcessorValueTreeState& tree, const ThemeSource& themeSource, const OscParamIds& ids,
                       int index)
    : ParamView(tree, themeSource,
                { ids.wave, ids.pulseWidth, ids.unison, ids.detune, ids.spread, ids.level, ids.octave, ids.semitone }),
      paramIds(ids),
      oscIndex(index)
{
    // A pure display: neither it nor any child takes clicks.
    setInterceptsMouseClicks(false, false);
}

// Each wave maps p in [0, 1) to [-1, 1]. Wave 0 is a ramp rising from -1, 1 is a pulse that stays
// high until pulseWidth, 2 is a triangle (-1 at p = 0, 1 at p = 0.5), and 3 is a sine. Any other
// index is flat at 0.
float oscShape(int wave, float p, float pulseWidth)
{
    switch (wave)
    {
        case 0: return 2.0f * p - 1.0f;
        case 1: return p < pulseWidth ? 1.0f : -1.0f;
        case 2: return 1.0f - 4.0f * std::abs(p - 0.5f);
        case 3: return std::sin(twoPi * p);
        default: return 0.0f;
    }
}

juce::String oscTitle(int oscIndex, int wave)
{
    static const char* const labels[] { "SAW", "PULSE", "TRIANGLE", "SINE" };
    // An out-of-range wave gets an empty label instead of a read past the table; the index is
    // shown one-based, so oscIndex 0 reads "OSC 1".
    const juce::String label = wave >= 0 && wave < 4 ? labels[wave] : "";
    return "OSC " + juce::String(oscIndex + 1) + wideDotSeparator + label;
}

juce::String oscValueText(int octave, int semitone, int unison)
{
    // Singular only for exactly one voice.
    const auto voices = juce::String(unison) + (unison == 1 ? " VOICE" : " VOICES");
    if (octave == 0 && semitone == 0)
        return voices;
    // Once either value is shifted, both are shown, so octave 0 with semitone 7 gives "0 OCT  +7
    // ST" before the voices.
    return signedNumber(octave) + " OCT  " + signedNumber(semitone) + " ST" + wideDotSeparator + voices;
}

void OscDisplay::paint(juce::Graphics& g)
{
    const int wave = whole(paramIds.wave);
    const float pw = value(paramIds.pulseWidth);
    const int uni = whole(paramIds.unison);
    const float detune = value(paramIds.detune);
    const float level = value(paramIds.level);

    drawDisplayHeader(g, getWidth(), getHeight(), oscTitle(oscIndex, wave),
                      oscValueText(whole(paramIds.octave), whole(paramIds.semitone), uni), Role::Osc);

    const auto plot = wavePlot(getWidth(), getHeight());
    drawRule(g, plot.left, plot.left + plot.width, plot.centre);

    // Keeps each part of the pulse at least 5% of a cycle wide on screen.
    const float pulseWidth = std::clamp(pw, 0.05f, 0.95f);
    // Level 0 gives a quarter of the half-height and level 1 the full half-height, so a silent
    // oscillator still shows its shape.
    const float amplitude = (level * 0.75f + 0.25f) * plot.height * 0.5f;
    // The floor wraps any phase, including the negative ones that voice offsets give, into [0, 1),
    // so the wave repeats. Screen y grows downward, which is why the shape is subtracted from the
    // centre.
    const auto pointAt = [&](float t, float phase) {
        const float p = phase - std::floor(phase);
        return juce::Point<float>(plot.left + plot.width * t, plot.centre - oscShape(wave, p, pulseWidth) * amplitude);
    };

    // With one voice there is nothing to spread, and uni - 1 below would be zero.
    if (uni >= 2)
    {
        g.setColour(toColour(palette.accents[0], 0x38));
        const juce::PathStrokeType stroke(1.2f);
        for (int w = 0; w < uni; ++w)
        {
            // Spreads the voices evenly over [-1, 1]: with 3 voices, w = 0, 1 and 2 give -1, 0 and
            // 1.
            const float position = 2.0f * static_cast<float>(w) / static_cast<float>(uni - 1) - 1.0f;
            // Outer voices run a little faster or slower as detune grows, so they drift apart
            // across the cycles. The centre voice keeps rate 1; detune 50 at position 1 gives
            // 1.075.
            const float rate = 1.0f + detune * position * 0.0015f;
            // Also shifts each voice's starting phase. Detune 50 at position 1 gives 0.04 * 2 =
            // 0.08 of a cycle.
            const float offset = position * 0.04f * (detune / 50.0f + 1.0f);
            juce::Path voice;
            voice.preallocateSpace(3 * (segments + 1));
            for (int j = 0; j <= segments; ++j)
            {
                const float t = static_cast<float>(j) / segments;
                const auto point = pointAt(t, 2.0f * t * rate + offset);
                if (j == 0)
                    voice.startNewSubPath(point);
                else
                    voice.lineTo(point);
            }
            g.strokePath(voice, stroke);
        }
    }

    // The main curve is drawn after the voices so it lies over them; phase 2t makes exactly two
    // cycles across the plot.
    std::vector<juce::Point<float>> curve;
    curve.reserve(segments + 1);
    for (int j = 0; j <= segments; ++j)
    {
        const float t = static_cast<float>(j) / segments;
        curve.push_back(pointAt(t, 2.0f * t));
    }
    strokeCurve(g, curve, plot.centre, palette.accents[0], 0.16f);
}
} // namespace corvane::gui
