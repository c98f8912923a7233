#include "processor/ParameterLayout.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

namespace corvane
{
namespace
{
struct Row
{
    const char* id;
    const char* name;
    const char* defaultText;
};

// Host order, display names and default texts as a host shows them.
const Row table[] {
    { "o1_wave", "Osc 1 Wave", "Saw" },           { "o1_oct", "Osc 1 Octave", "0" },
    { "o1_semi", "Osc 1 Semitone", "0 st" },      { "o1_fine", "Osc 1 Fine", "0.0 ct" },
    { "o1_level", "Osc 1 Level", "80%" },         { "o1_pw", "Osc 1 Pulse Width", "50%" },
    { "o1_uni", "Osc 1 Unison", "5" },            { "o1_detune", "Osc 1 Detune", "22.0 ct" },
    { "o1_spread", "Osc 1 Spread", "80%" },       { "o2_wave", "Osc 2 Wave", "Square" },
    { "o2_oct", "Osc 2 Octave", "-1" },           { "o2_semi", "Osc 2 Semitone", "0 st" },
    { "o2_fine", "Osc 2 Fine", "4.0 ct" },        { "o2_level", "Osc 2 Level", "35%" },
    { "o2_pw", "Osc 2 Pulse Width", "50%" },      { "o2_uni", "Osc 2 Unison", "1" },
    { "o2_detune", "Osc 2 Detune", "0.0 ct" },    { "o2_spread", "Osc 2 Spread", "0%" },
    { "sub", "Sub", "20%" },                      { "noise", "Noise", "0%" },
    { "f_type", "Filter Type", "LP 24 (Ladder)" }, { "cutoff", "Cutoff", "1.8 kHz" },
    { "res", "Resonance", "25%" },                { "drive", "Drive", "3.0 dB" },
    { "keytrk", "Key Track", "50%" },             { "f_env", "Filter Env Amount", "30.0 st" },
    { "vel_cut", "Velocity > Cutoff", "12.0 st" }, { "aenv_a", "Amp Attack", "4.0 ms" },
    { "aenv_d", "Amp Decay", "600.0 ms" },        { "aenv_s", "Amp Sustain", "75%" },
    { "aenv_r", "Amp Release", "350.0 ms" },      { "fenv_a", "Filter Attack", "2.0 ms" },
    { "fenv_d", "Filter Decay", "450.0 ms" },     { "fenv_s", "Filter Sustain", "25%" },
    { "fenv_r", "Filter Release", "400.0 ms" },   { "vel_amp", "Velocity > Amp", "50%" },
    { "lfo_wave", "LFO Shape", "Sine" },          { "lfo_rate", "LFO Rate", "5.00 Hz" },
    { "lfo_retrig", "LFO Key Retrigger", "On" },  { "lfo_pitch", "LFO > Pitch", "0.00 st" },
    { "lfo_cut", "LFO > Cutoff", "0.0 st" },      { "lfo_pw", "LFO > Pulse Width", "0.00" },
    { "mode", "Voice Mode", "Poly" },             { "glide", "Glide", "0 ms" },
    { "bend", "Bend Range", "2 st" },             { "ch_mix", "Chorus Mix", "35%" },
    { "ch_rate", "Chorus Rate", "0.60 Hz" },      { "ch_depth", "Chorus Depth", "50%" },
    { "dl_mix", "Delay Mix", "15%" },             { "dl_time", "Delay Time", "375 ms" },
    { "dl_fb", "Delay Feedback", "35%" },         { "rv_mix", "Reverb Mix", "20%" },
    { "rv_size", "Reverb Size", "1.00x" },        { "rv_decay", "Reverb Decay", "2.50 s" },
    { "rv_damp", "Reverb Damping", "50%" },       { "master", "Master", "0.0 dB" },
};

class ParameterLayout : public ::testing::Test
{
protected:
    testing::TestProcessor processor;

    float plainAfterTyping(const char* id, const char* text)
    {
        auto& p = processor.parameter(id);
        return p.convertFrom0to1(p.getValueForText(text));
    }
};

TEST_F(ParameterLayout, HostSeesTheTableInOrderWithDefaultTexts)
{
    const auto& parameters = processor->getParameters();
    ASSERT_EQ(parameters.size(), static_cast<int>(std::size(table)));
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto* p = dynamic_cast<juce::RangedAudioParameter*>(parameters[i]);
        ASSERT_NE(p, nullptr) << i;
        const auto& row = table[i];
        EXPECT_EQ(p->paramID, row.id) << i;
        EXPECT_EQ(p->getName(100), row.name) << row.id;
        EXPECT_EQ(p->getText(p->getDefaultValue(), 100), juce::String::fromUTF8(row.defaultText)) << row.id;
        EXPECT_EQ(p->getText(p->getValue(), 100), juce::String::fromUTF8(row.defaultText)) << row.id;
        EXPECT_EQ(p->getVersionHint(), 1) << row.id;
        EXPECT_TRUE(p->isAutomatable()) << row.id;
    }
}

TEST_F(ParameterLayout, TextsAreNeverCutToTheHostsMaximumLength)
{
    EXPECT_EQ(processor.parameter("cutoff").getText(processor.parameter("cutoff").getValue(), 2), "1.8 kHz");
    EXPECT_EQ(processor.parameter("bend").getText(processor.parameter("bend").getValue(), 1), "2 st");
}

TEST_F(ParameterLayout, SkewedRangeMapsEndsExactlyAndPutsCutoffMidTravelAt1268Hz)
{
    const auto range = skewedRange(20.0f, 20000.0f);
    EXPECT_EQ(range.convertFrom0to1(0.0f), 20.0f);
    EXPECT_EQ(range.convertFrom0to1(1.0f), 20000.0f);
    EXPECT_EQ(range.convertFrom0to1(0.5f), 1268.75f);
    EXPECT_NEAR(range.convertTo0to1(1800.0f), 0.546331f, 1e-6f);
    EXPECT_EQ(range.convertTo0to1(5.0f), 0.0f);
    EXPECT_EQ(range.convertTo0to1(30000.0f), 1.0f);
    EXPECT_EQ(range.snapToLegalValue(1234.5678f), 1234.5678f);

    // The length is taken in double, so the top end is exact even where the float difference is not.
    const auto rate = skewedRange(0.02f, 30.0f);
    EXPECT_EQ(rate.convertFrom0to1(1.0f), 30.0f);
    EXPECT_EQ(rate.convertFrom0to1(0.0f), 0.02f);

    const float roundTrip = range.convertFrom0to1(range.convertTo0to1(1800.0f));
    EXPECT_NEAR(roundTrip, 1800.0f, 0.001f);
    EXPECT_EQ(processor.parameter("cutoff").getText(range.convertTo0to1(1800.0f), 0), "1.8 kHz");
}

TEST_F(ParameterLayout, TypedTextBecomesThePlainValue)
{
    struct Case
    {
        const char* id;
        const char* text;
        float expected;
    };
    const Case cases[] {
        { "o1_level", "35", 0.35f },   { "o1_level", "35%", 0.35f }, { "o1_level", "", 0.8f },
        { "o1_level", "abc", 0.8f },   { "o1_level", "150", 1.0f },  { "o1_semi", "2.5", 3.0f },
        { "o1_semi", "-2.5", -3.0f },  { "bend", "x", 0.0f },        { "o1_uni", "x", 1.0f },
        { "cutoff", "kHz", 1800.0f },  { "cutoff", "30k", 20000.0f }, { "cutoff", "5k", 5000.0f },
        { "aenv_a", "12.5 ms", 12.5f }, { "master", "-6", -6.0f },   { "dl_fb", "99", 0.95f },
        { "f_type", "HP 12", 3.0f },   { "lfo_retrig", "Off", 0.0f }, { "mode", "Mono (Legato)", 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(plainAfterTyping(c.id, c.text), c.expected, std::abs(c.expected) * 1e-5f + 1e-6f)
            << c.id << " '" << c.text << "'";
}
} // namespace
} // namespace corvane
