/*
 * Checks the short texts the tiles show: each summary is a few parts joined by a separator, and
 * the tables pin down how wave, filter type and voice mode values are rounded and clamped to
 * names, and how voice counts, cutoffs and rates are formatted.
 */
#include "gui/TileSummaries.h"

#include "gui/look/Theme.h"

#include <gtest/gtest.h>

using namespace corvane::gui;

namespace
{
// Expected texts are built the same way for every case: each part is decoded as UTF-8, then all
// are joined with the given separator.
juce::String joined(std::initializer_list<const char*> parts, const juce::String& separator)
{
    juce::StringArray texts;
    for (const auto* p : parts)
        texts.add(juce::String::fromUTF8(p));
    return texts.joinIntoString(separator);
}
} // namespace

TEST(TileSummaries, OscillatorTilesNameTheWaveAndCountTheVoices)
{
    const struct
    {
        float wave, unison;
        const char* wavePart;
        const char* voicesPart;
    } cases[] {
        { 0.0f, 1.0f, "SAW", "1 VOICE" },  { 0.0f, 8.0f, "SAW", "8 VOICES" },  { 1.0f, 2.0f, "PULSE", "2 VOICES" },
        { 2.0f, 4.0f, "TRI", "4 VOICES" }, { 3.0f, 1.4f, "SINE", "1 VOICE" },  { 2.5f, 1.5f, "SINE", "2 VOICES" },
        { -1.0f, 1.0f, "SAW", "1 VOICE" }, { 9.0f, 0.0f, "SINE", "0 VOICES" }, { 0.49f, 7.5f, "SAW", "8 VOICES" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(oscSummary(c.wave, c.unison), joined({ c.wavePart, c.voicesPart }, wideDotSeparator))
            << c.wave << " " << c.unison;
}

TEST(TileSummaries, FilterTileNamesTheTypeAndTheCutoffAsItsParameterWritesIt)
{
    const struct
    {
        float type, cutoff;
        const char* typePart;
        const char* cutoffPart;
    } cases[] {
        { 1.0f, 440.0f, "LP 12", "440.0 Hz" }, { 1.0f, 1200.0f, "LP 12", "1.2 kHz" },
        { 0.0f, 20.0f, "LP 24", "20.0 Hz" },   { 3.0f, 20000.0f, "HP 12", "20.0 kHz" },
        { 2.0f, 999.9f, "BP 12", "999.9 Hz" }, { -2.0f, 1000.0f, "LP 24", "1.0 kHz" },
        { 7.0f, 440.0f, "HP 12", "440.0 Hz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(filterSummary(c.type, c.cutoff), joined({ c.typePart, c.cutoffPart }, wideDotSeparator))
            << c.type << " " << c.cutoff;
}

TEST(TileSummaries, LfoTileNamesTheShapeAndTheRateWithTwoDecimalsNeverMinusZero)
{
    const struct
    {
        float wave, rate;
        const char* wavePart;
        const char* ratePart;
    } cases[] {
        { 0.0f, 5.0f, "SINE", "5.00 Hz" },     { 1.0f, 0.02f, "TRI", "0.02 Hz" },  { 2.0f, 30.0f, "SAW", "30.00 Hz" },
        { 3.0f, 0.125f, "SQUARE", "0.12 Hz" }, { 4.0f, 1.999f, "S&H", "2.00 Hz" }, { 4.6f, -0.004f, "S&H", "0.00 Hz" },
        { -0.6f, 0.004f, "SINE", "0.00 Hz" },  { 3.5f, 2.5f, "S&H", "2.50 Hz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lfoSummary(c.wave, c.rate), joined({ c.wavePart, c.ratePart }, wideDotSeparator))
            << c.wave << " " << c.rate;
}

TEST(TileSummaries, EnvelopeAndEffectsTilesNeverChange)
{
    EXPECT_EQ(envelopeSummary(), joined({ "AMP", "FILTER" }, juce::String::fromUTF8("  \xc2\xb7  ")));
    EXPECT_EQ(effectsSummary(), joined({ "CHO", "DLY", "VERB" }, juce::String::fromUTF8(" \xc2\xb7 ")));
}

TEST(TileSummaries, VoiceModeShowsPolyOnlyForModeZero)
{
    const juce::String arrow = juce::String::fromUTF8(" \xe2\x96\xb8");
    const struct
    {
        float mode;
        const char* text;
    } cases[] { { 0.0f, "POLY" }, { 0.49f, "POLY" }, { 0.5f, "MONO" }, { 1.0f, "MONO" }, { -3.0f, "MONO" } };
    for (const auto& c : cases)
        EXPECT_EQ(voiceModeText(c.mode), c.text + arrow) << c.mode;
}
