/*
 * Plays the plug-in and round-trips its state through JUCE's VST3 hosting. Parameters are set by
 * typing texts, as a host's text field does, and audio is rendered block by block with one MIDI
 * event at the start. The sound test shapes a plain sine, plays A4 and checks its pitch and its
 * silence after release. The state test saves, changes, restores and then feeds in garbage,
 * checking each of the plug-in's own parameters and that a resave matches the saved bytes exactly.
 */
#include "tests/host/Vst3HostFixture.h"
#include "tests/support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double rate = 48000.0;
// A 480-sample block is 10 ms at 48 kHz, so 100 blocks are one second and 200 blocks are two.
constexpr int block = 480;

// Types a text into each named parameter the way a host's text field does.
void typeInto(juce::AudioPluginInstance& plugin, std::initializer_list<std::pair<int, const char*>> entries)
{
    const auto& parameters = plugin.getParameters();
    for (const auto& [index, text] : entries)
        parameters[index]->setValueNotifyingHost(parameters[index]->getValueForText(text));
}

// Renders blocks of the left channel; a note-on or note-off at the start of the first block.
std::vector<float> render(juce::AudioPluginInstance& plugin, int blocks, const juce::MidiMessage& event)
{
    std::vector<float> left;
    juce::AudioBuffer<float> buffer(2, block);
    for (int b = 0; b < blocks; ++b)
    {
        // A new MidiBuffer for each block keeps the event in the first block only, and lets later
        // blocks run with no events.
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent(event, 0);
        plugin.processBlock(buffer, midi);
        // Only the left channel is kept, so the vector holds blocks × 480 samples.
        left.insert(left.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + block);
    }
    return left;
}

using corvane::testing::peak;

class Vst3Playing : public corvane::testing::Vst3HostFixture
{
};

TEST_F(Vst3Playing, HeldA4SoundsAt440HzAndFallsSilentAfterRelease)
{
    auto plugin = instantiate(rate, block);
    ASSERT_NE(plugin, nullptr);
    // A plain sine: osc 1 only, one unison voice, filter wide open, no effects.
    typeInto(*plugin, { { 0, "Sine" },
                        { 6, "1" },
                        { 13, "0" },
                        { 18, "0" },
                        { 19, "0" },
                        { 21, "20k" },
                        { 22, "0" },
                        { 23, "0" },
                        { 24, "0" },
                        { 25, "0" },
                        { 26, "0" },
                        { 45, "0" },
                        { 48, "0" },
                        { 51, "0" } });
    // Prepared after the values are typed and before the first render.
    plugin->prepareToPlay(rate, block);

    const auto held = render(*plugin, 100, juce::MidiMessage::noteOn(1, 69, 0.8f));
    EXPECT_GT(peak(held, held.size() / 2), 0.05f);
    // The frequency is measured from a quarter of the way in (sample 12000 of 48000) to the end,
    // leaving out the start of the note.
    EXPECT_NEAR(corvane::testing::measuredFrequency(held, held.size() / 4, held.size(), rate), 440.0, 0.5);

    // Amp release is 350 ms by default: two seconds later nothing is left.
    const auto released = render(*plugin, 200, juce::MidiMessage::noteOff(1, 69));
    // Over the last 4800 samples (0.1 s) of the two seconds after note-off, nothing may rise above
    // 1e-6.
    EXPECT_LT(peak(released, released.size() - 4800), 1e-6f);
    plugin->releaseResources();
}

TEST_F(Vst3Playing, StateRestoresEveryValueAndGarbageChangesNothing)
{
    auto plugin = instantiate(rate, block);
    ASSERT_NE(plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    constexpr int ours = static_cast<int>(std::size(corvane::testing::parameterTable));

    typeInto(*plugin, { { 0, "Triangle" },
                        { 4, "61" },
                        { 21, "640" },
                        { 36, "Sample & Hold" },
                        { 42, "Mono (Legato)" },
                        { 55, "-7.5" } });
    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);
    // Captured after saving, so these are the values the saved block has to bring back.
    std::vector<float> expected;
    for (int i = 0; i < ours; ++i)
        expected.push_back(parameters[i]->getValue());

    typeInto(*plugin,
             { { 0, "Saw" }, { 4, "10" }, { 21, "12k" }, { 36, "Sine" }, { 42, "Poly" }, { 55, "6" }, { 50, "0.9" } });
    plugin->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    for (int i = 0; i < ours; ++i)
        EXPECT_NEAR(parameters[i]->getValue(), expected[static_cast<size_t>(i)], 1e-6f) << parameters[i]->getName(100);

    juce::Random random(1234);
    // One MiB of random bytes from a fixed seed, so every run feeds the same garbage.
    juce::MemoryBlock garbage(1 << 20);
    random.fillBitsRandomly(garbage.getData(), garbage.getSize());
    plugin->setStateInformation(garbage.getData(), static_cast<int>(garbage.getSize()));
    // Only the first 12 bytes of a valid state are passed, a truncated block that must also leave
    // every value unchanged.
    plugin->setStateInformation(saved.getData(), 12);
    for (int i = 0; i < ours; ++i)
        EXPECT_NEAR(parameters[i]->getValue(), expected[static_cast<size_t>(i)], 1e-6f) << parameters[i]->getName(100);

    juce::MemoryBlock resaved;
    plugin->getStateInformation(resaved);
    // After the rejected inputs, saving again must give exactly the bytes first saved.
    EXPECT_EQ(resaved, saved) << "a restored state saves back byte for byte";
}
} // namespace
