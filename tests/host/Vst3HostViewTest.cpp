#include "tests/host/Vst3ShownEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <thread>

// What a VST3 host sees while it sets values the stepped parameters cannot take and the editor is
// open: no edit of the user's (a begin or end of a gesture) in answer, and for the value it keeps
// the text of the step the plug-in took.

using corvane::testing::deliverPostedMessages;
using corvane::testing::pluginsOwnState;
using corvane::testing::pump;
using corvane::testing::ShownEditor;

namespace
{
// One of each kind of stepped parameter, with two values between steps a host sends it, the
// steps they land on (normalised, the host's unit) and those steps' texts.
struct Case
{
    int index;
    const char* id;
    double minimum, maximum;
    float first, firstStep;
    const char* firstText;
    float second, secondStep;
    const char* secondText;
};
const Case cases[] {
    { 0, "o1_wave", 0, 3, 0.45f, 1.0f / 3.0f, "Square", 0.9f, 1.0f, "Sine" }, // a choice of four
    { 36, "lfo_wave", 0, 4, 0.6f, 0.5f, "Saw", 0.1f, 0.0f, "Sine" },          // a choice of five
    { 42, "mode", 0, 1, 0.7f, 1.0f, "Mono (Legato)", 0.2f, 0.0f, "Poly" },    // a choice of two
    { 38, "lfo_retrig", 0, 1, 0.3f, 0.0f, "Off", 0.8f, 1.0f, "On" },          // a switch
    { 1, "o1_oct", -3, 3, 0.6f, 4.0f / 6.0f, "1", 0.1f, 1.0f / 6.0f, "-2" },  // an integer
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

// The gestures the host is told of, from whichever thread.
struct GestureCount : juce::AudioProcessorListener
{
    std::atomic<int> begins { 0 }, ends { 0 };
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { ++begins; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override { ++ends; }
};

class Vst3HostView : public corvane::testing::Vst3EditorFixture
{
protected:
    GestureCount gestures;

    // Lets whatever the plug-in would say later on its own reach the host, then checks that it
    // said no gesture, that it holds the steps expected and that the host shows their texts.
    void expectStepsWithoutGestures(juce::AudioPluginInstance& plugin, float Case::*step, const char* Case::*text,
                                    const char* when)
    {
        deliverPostedMessages();
        pump(300);
        EXPECT_EQ(gestures.begins.load(), 0) << when;
        EXPECT_EQ(gestures.ends.load(), 0) << when;
        const auto own = pluginsOwnValues(plugin);
        const auto& parameters = plugin.getParameters();
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(when) + " " + c.id);
            ASSERT_EQ(own.count(c.id), 1u);
            EXPECT_NEAR(own.at(c.id), c.*step, 1e-6f) << "the plug-in's own value";
            EXPECT_EQ(parameters[c.index]->getCurrentValueAsText(), c.*text) << "what the host shows";
        }
    }
};
} // namespace

TEST_F(Vst3HostView, ValuesBetweenStepsGetNoGestureInAnswerAndShowTheStepTakenWithTheEditorOpen)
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
    plugin->addListener(&gestures);

    // From the host's message thread, as its generic controls and its automation lanes do.
    for (const auto& c : cases)
        parameters[c.index]->setValue(c.first);
    expectStepsWithoutGestures(*plugin, &Case::firstStep, &Case::firstText, "set");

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
    expectStepsWithoutGestures(*plugin, &Case::secondStep, &Case::secondText, "automated");

    // A restore tells the host every value again, so its values are the plug-in's own.
    plugin->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    expectStepsWithoutGestures(*plugin, &Case::firstStep, &Case::firstText, "restored");
    for (const auto& c : cases)
        EXPECT_NEAR(parameters[c.index]->getValue(), c.firstStep, 1e-6f) << "restored " << c.id;

    plugin->removeListener(&gestures);
    plugin->releaseResources();
}
