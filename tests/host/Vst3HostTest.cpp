/*
 * Checks what a VST3 host learns from the bundle: the scanned description, the bus layout and MIDI
 * flags, and the parameters' names, default texts and parsing of typed text. Only the first test
 * works from the shared description without an instance. Parameter rows are compared against the
 * shared parameter table by index.
 */
#include "tests/host/Vst3HostFixture.h"

#include <gtest/gtest.h>

namespace
{
using Vst3Host = corvane::testing::Vst3HostFixture;

// Reads only the description found when the suite was set up, so no instance is created here.
TEST_F(Vst3Host, DescribesAnInstrumentFromCorvaneAudio)
{
    EXPECT_EQ(description.name, "Corvane Tessel");
    EXPECT_EQ(description.manufacturerName, "Corvane Audio");
    EXPECT_EQ(description.version, "0.2.14");
    EXPECT_TRUE(description.isInstrument);
    EXPECT_EQ(description.category, "Instrument|Synth");
    EXPECT_EQ(description.numInputChannels, 0);
    EXPECT_EQ(description.numOutputChannels, 2);
}

TEST_F(Vst3Host, ShowsNoInputAndOneStereoOutput)
{
    auto plugin = instantiate();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getBusCount(true), 0);
    ASSERT_EQ(plugin->getBusCount(false), 1);
    EXPECT_EQ(plugin->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(plugin->getBus(false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE(plugin->acceptsMidi());
    EXPECT_FALSE(plugin->producesMidi());
}

TEST_F(Vst3Host, ShowsTheParametersWithTheirNamesAndDefaultTexts)
{
    auto plugin = instantiate();
    ASSERT_NE(plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    // The table's row count is how many parameters the plug-in itself declares, and they come
    // first in the host's list.
    const int expected = static_cast<int>(std::size(corvane::testing::parameterTable));
    // After ours the VST3 client adds its bypass parameter, then its MIDI-controller parameters.
    ASSERT_GT(parameters.size(), expected);
    for (int i = 0; i < expected; ++i)
    {
        const auto& row = corvane::testing::parameterTable[i];
        auto* p = parameters[i];
        EXPECT_EQ(p->getName(100), row.name) << i;
        // The text for the current value and the current-value text must both match the table's
        // default, so both host paths are checked.
        EXPECT_EQ(p->getText(p->getValue(), 100), juce::String::fromUTF8(row.defaultText)) << row.id;
        EXPECT_EQ(p->getCurrentValueAsText(), juce::String::fromUTF8(row.defaultText)) << row.id;
    }
    // The parameter right after the plug-in's own ones must be the client's bypass.
    EXPECT_EQ(parameters[expected]->getName(100), "Bypass");
}

TEST_F(Vst3Host, TextTypedThroughTheHostBecomesTheParametersValue)
{
    auto plugin = instantiate();
    ASSERT_NE(plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    struct Case
    {
        int index;
        const char* typed;
        const char* shown;
    };
    // Cases with the same index run in order on one parameter. After "35", the text "abc" gives
    // "80%", not the 35% that was set. "30k" is limited to "20.0 kHz", a text with no number
    // ("kHz") gives "1.8 kHz", and "-2.5" is shown as "-3 st".
    const Case cases[] {
        { 4, "35", "35%" },       { 4, "abc", "80%" },       { 21, "2.5 kHz", "2.5 kHz" }, { 21, "30k", "20.0 kHz" },
        { 21, "kHz", "1.8 kHz" }, { 2, "-2.5", "-3 st" },    { 44, "x", "0 st" },          { 27, "12.5 ms", "12.5 ms" },
        { 20, "HP 12", "HP 12" }, { 55, "-0.04", "0.0 dB" },
    };
    for (const auto& c : cases)
    {
        auto* p = parameters[c.index];
        // Parses the text and sets the value the way a host's text field does, telling the host of
        // the change.
        p->setValueNotifyingHost(p->getValueForText(c.typed));
        EXPECT_EQ(p->getCurrentValueAsText(), c.shown) << p->getName(100) << " '" << c.typed << "'";
    }
}
} // namespace
