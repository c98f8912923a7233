/*
 * Turns plain parameter values into the second lines of the page tiles and the voice-mode pill
 * text, looking choice values up in fixed label tables and formatting frequencies and rates with
 * the parameter-text helpers.
 */
#include "gui/TileSummaries.h"

#include "gui/look/Theme.h"
#include "processor/ParameterText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane::gui
{
namespace
{
constexpr std::array<const char*, 4> oscWaveLabels { "SAW", "PULSE", "TRI", "SINE" };
constexpr std::array<const char*, 4> filterTypeLabels { "LP 24", "LP 12", "BP 12", "HP 12" };
constexpr std::array<const char*, 5> lfoWaveLabels { "SINE", "TRI", "SAW", "SQUARE", "S&H" };

template <size_t n>
juce::String labelAt(const std::array<const char*, n>& labels, float value)
{
    // Rounds to the nearest index and clamps it, so 2.6 picks label 3 and 7 on a four-label table
    // picks the last.
    const long index = std::clamp(std::lround(value), 0L, static_cast<long>(n) - 1);
    return labels[static_cast<size_t>(index)];
}
} // namespace

juce::String oscSummary(float wave, float unison)
{
    // Singular only when the count rounds to exactly 1: 0.6 gives "1 VOICE", 2 gives "2 VOICES".
    const long voices = std::lround(unison);
    return labelAt(oscWaveLabels, wave) + wideDotSeparator + juce::String(voices)
         + (voices == 1 ? " VOICE" : " VOICES");
}

juce::String filterSummary(float type, float cutoffHz)
{
    return labelAt(filterTypeLabels, type) + wideDotSeparator + juce::String(frequencyToText(cutoffHz));
}

juce::String envelopeSummary()
{
    return "AMP" + wideDotSeparator + "FILTER";
}

juce::String lfoSummary(float wave, float rateHz)
{
    return labelAt(lfoWaveLabels, wave) + wideDotSeparator + juce::String(formatWithDecimals(rateHz, 2, " Hz"));
}

juce::String effectsSummary()
{
    return "CHO" + dotSeparator + "DLY" + dotSeparator + "VERB";
}

juce::String voiceModeText(float mode)
{
    // Any value that rounds to something other than 0, negatives included, reads MONO; -0.4 rounds
    // to 0 and reads POLY.
    return juce::String(std::lround(mode) == 0 ? "POLY" : "MONO") + arrowMark;
}
} // namespace corvane::gui
