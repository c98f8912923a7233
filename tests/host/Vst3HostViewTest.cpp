#include "tests/host/Vst3ShownEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <thread>

// What a VST3 host believes about the parameters' values, against what the plug-in holds, while
// the host sets values the stepped parameters cannot take and the editor is open.

using corvane::testing::pluginsOwnState;
using corvane::testing::pump;
using corvane::testing::ShownEditor;

namespace
{
// One of each kind of stepped parameter, with two values between steps a host sends it and the
// steps they land on (normalised, the host's unit).
struct Case
{
    int index;
    const char* id;
    double minimum, maximum;
    float first, firstStep;
    float second, secondStep;
};
const Case cases[] {
    { 0, "o1_wave", 0, 3, 0.45f, 1.0f / 3.0f, 0.9f, 1.0f },       // a choice of four
    { 36, "lfo_wave", 0, 4, 0.6f, 0.5f, 0.1f, 0.0f },             // a choice of five
    { 42, "mode", 0, 1, 0.7f, 1.0f, 0.2f, 0.0f },                 // a choice of two
    { 38, "lfo_retrig", 0, 1, 0.3f, 0.0f, 0.8f, 1.0f },           // a switch
    { 1, "o1_oct", -3, 3, 0.6f, 4.0f / 6.0f, 0.1f, 1.0f / 6.0f }, // an integer
};

// The value the plug-in holds, normalised, read from its own state as the host saves it.
std::map<juce::String, float> pluginsOwnValues(juce::AudioPluginInstance& plugin)
{
    std::map<juce::String, float> values;
    if (const auto state = pluginsOwnState(plugin))
        for (const auto& c : cases)
            if (const auto* element = state->getChildByAttribute("id", c.id))
                values[c.id] =
                    static_cast<float>((element->getDoubleAttribute("value") - c.minimum) / (c.maximum - c.minimum));
    return values;
}

class Vst3HostView : public corvane::testing::Vst3EditorFixture
{
protected:
    // Runs the message loop until the host's value of every case is the plug-in's own, for at
    // most three seconds, then checks both against the steps expected.
    void expectAgreement(juce::AudioPluginInstance& plugin, float Case::*step, const char* when)
    {
        const auto& parameters = plugin.getParameters();
        const auto agreed = [&](std::map<juce::String, float>& own) {
            own = pluginsOwnValues(plugin);
            for (const auto& c : cases)
                if (own.count(c.id) == 0 || std::abs(parameters[c.index]->getValue() - own[c.id]) > 1e-6f)
                    return false;
            return true;
        };
        std::map<juce::String, float> own;
        for (int waited = 0; waited < 3000 && !agreed(own); waited += 20)
            pump(20);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(when) + " " + c.id);
            EXPECT_NEAR(own[c.id], c.*step, 1e-6f) << "the plug-in's own value";
            EXPECT_NEAR(parameters[c.index]->getValue(), own[c.id], 1e-6f) << "the host's value";
        }
    }
};
} // namespace

TEST_F(Vst3HostView, AgreesWithThePluginThroughValuesBetweenStepsAndAStateRoundTripWithTheEditorOpen)
{
    constexpr int block = 64;
    auto plugin = instantiate(48000.0, block);
    ASSERT_NE(plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    for (const auto& c : cases) // hosts see a parameter under its ID's hash, top bit cleared
        ASSERT_EQ(dynamic_cast<juce::HostedAudioProcessorParameter&>(*parameters[c.index]).getParameterID(),
                  juce::String(juce::String(c.id).hashCode() & 0x7fffffff))
            << c.id;
    plugin->prepareToPlay(48000.0, block);
    ShownEditor shown(*plugin);
    ASSERT_NE(shown.editor, nullptr);
    ASSERT_TRUE(shown.painted(screen));

    // From the host's message thread, as its generic controls and its automation lanes do.
    for (const auto& c : cases)
        parameters[c.index]->setValue(c.first);
    expectAgreement(*plugin, &Case::firstStep, "set");

    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);

    // From the audio thread, as played-back automation arrives.
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, block);
        juce::MidiBuffer midi;
        for (const auto& c : cases)
            parameters[c.index]->setValue(c.second);
        plugin->processBlock(buffer, midi);
    });
    audio.join();
    expectAgreement(*plugin, &Case::secondStep, "automated");

    plugin->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    expectAgreement(*plugin, &Case::firstStep, "restored");
    plugin->releaseResources();
}
