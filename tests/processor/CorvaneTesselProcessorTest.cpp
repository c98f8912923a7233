/*
 * Exercises the processor's host-facing behaviour: where factory-made instances keep their data,
 * which bus layouts are accepted, how long the tail lasts for given delay and reverb settings, the
 * single fixed program, and the preset dirty flag. Most tests build a processor through
 * testing::TestProcessor and change settings with setPlain, which works in plain units. The
 * dirty-flag tests use the NotifyingProcessor fixture, which counts callbacks. Its notifications
 * are queued for the message thread, so a count is only meaningful after pumpMessages has run the
 * queue.
 */
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <memory>

// The plugin's JUCE entry point is declared here so the test can call it directly, as a host
// wrapper would.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace corvane
{
namespace
{
using juce::AudioChannelSet;
using testing::pumpMessages;

// Both wrappers make their instances through the factory; every instance shares the user's
// data folder, where the platform keeps per-user application data.
TEST(PluginFactory, InstancesKeepTheirDataInTheUsersApplicationDataFolder)
{
    // The factory returns a raw pointer; the unique_ptr takes ownership so the instance is deleted
    // when the test ends.
    const std::unique_ptr<juce::AudioProcessor> made(createPluginFilter());
    const auto* processor = dynamic_cast<CorvaneTesselProcessor*>(made.get());
    ASSERT_NE(processor, nullptr);
    const auto folder = processor->presetLibrary.root;
    // The root sits two levels below the per-user application data folder, as a vendor folder and
    // then a product folder.
    EXPECT_EQ(folder.getParentDirectory().getParentDirectory(),
              juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory));
#if JUCE_WINDOWS
    EXPECT_TRUE(folder.getFullPathName().endsWithIgnoreCase("\\AppData\\Roaming\\Corvane Audio\\Corvane Tessel"))
        << folder.getFullPathName();
#else
    EXPECT_TRUE(folder.getFullPathName().endsWith("/Corvane Audio/Corvane Tessel")) << folder.getFullPathName();
#endif
}

TEST(ProcessorBuses, OnlyNoInputAndStereoOutputIsAccepted)
{
    testing::TestProcessor processor;
    struct Case
    {
        const char* what;
        juce::Array<AudioChannelSet> inputs;
        juce::Array<AudioChannelSet> outputs;
        bool accepted;
    };
    // A disabled input bus counts the same as having none; any input channel, a non-stereo output
    // or a missing output bus is refused.
    const Case cases[] {
        { "no input bus, stereo out", {}, { AudioChannelSet::stereo() }, true },
        { "empty input bus, stereo out", { AudioChannelSet::disabled() }, { AudioChannelSet::stereo() }, true },
        { "mono in, stereo out", { AudioChannelSet::mono() }, { AudioChannelSet::stereo() }, false },
        { "mono out", {}, { AudioChannelSet::mono() }, false },
        { "5.1 out", {}, { AudioChannelSet::create5point1() }, false },
        { "no output bus", {}, {}, false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        // Each layout is only queried, never applied, so the processor's own buses stay at no
        // input and two output channels for the checks below.
        EXPECT_EQ(processor->isBusesLayoutSupported(layout), c.accepted) << c.what;
    }
    EXPECT_EQ(processor->getTotalNumInputChannels(), 0);
    EXPECT_EQ(processor->getTotalNumOutputChannels(), 2);
    EXPECT_EQ(processor->getBus(false, 0)->getName(), "Output");
}

// Tail = delay × max(8, 1 + repeats to −60 dB) + decay; for the default patch, 0.35 feedback gives
// 6.58 repeats, so the floor wins: 0.375 s × 8 + 2.5 s = 5.5 s.
TEST(ProcessorTail, LastsUntilTheEchoesHaveFallenBy60DecibelsAndNeverLessThanEightDelayTimesAndTheDecay)
{
    struct Case
    {
        const char* what;
        float delayTime, feedback, decay;
        double tail;
    };
    // Echoes fall by 60 dB after ln(1000) / ln(1 / feedback) repeats of the first one.
    const Case cases[] {
        { "the default patch: its echoes are gone before eight delay times", 375.0f, 0.35f, 2.5f, 5.5 },
        { "longest delay and decay at the default feedback", 2000.0f, 0.35f, 20.0f, 36.0 },
        { "shortest delay and decay", 10.0f, 0.35f, 0.3f, 0.38 },
        { "no feedback", 1000.0f, 0.0f, 0.3f, 8.3 },
        { "feedback 0.5: 9.97 repeats", 1000.0f, 0.5f, 0.3f, 1.0 + 9.9658 + 0.3 },
        { "feedback 0.95: 134.67 repeats", 1000.0f, 0.95f, 0.3f, 1.0 + 134.6717 + 0.3 },
        { "the longest the settings reach", 2000.0f, 0.95f, 20.0f, 2.0 * (1.0 + 134.6717) + 20.0 },
    };
    testing::TestProcessor processor;
    // The tree's raw values pass through the skewed mapping once, so they may be off by an ulp.
    EXPECT_NEAR(processor->getTailLengthSeconds(), 5.5, 1e-6);
    for (const auto& c : cases)
    {
        processor.setPlain("dl_time", c.delayTime);
        processor.setPlain("dl_fb", c.feedback);
        processor.setPlain("rv_decay", c.decay);
        EXPECT_NEAR(processor->getTailLengthSeconds(), c.tail, 1e-3) << c.what;
    }

    // Near feedback 0.373, 1 + ln(1000) / ln(1 / feedback) crosses eight, so 0.35 and 0.37 sit on
    // the eight-delay floor and 0.4 lies just above it.
    for (const float time : { 10.0f, 120.0f, 375.0f, 2000.0f })
        for (const float feedback : { 0.0f, 0.2f, 0.35f, 0.37f, 0.4f, 0.8f, 0.95f })
            for (const float decay : { 0.3f, 2.5f, 20.0f })
            {
                processor.setPlain("dl_time", time);
                processor.setPlain("dl_fb", feedback);
                processor.setPlain("rv_decay", decay);
                // The bound is built from the values read back after the parameter mapping, not
                // the requested ones, so rounding in setPlain cannot make the check fail;
                // milliseconds become seconds through the 0.001 factor.
                const double eightRepeats = processor.plain("dl_time") * 0.001 * 8.0 + processor.plain("rv_decay");
                EXPECT_GE(processor->getTailLengthSeconds(), eightRepeats) << time << " " << feedback << " " << decay;
            }
}

TEST(ProcessorPrograms, OneNamedProgramThatCannotBeChanged)
{
    testing::TestProcessor processor;
    EXPECT_EQ(processor->getNumPrograms(), 1);
    EXPECT_EQ(processor->getCurrentProgram(), 0);
    EXPECT_EQ(processor->getProgramName(0), "Default");
    // An out-of-range program index and a rename are both ignored; the one program stays current
    // and keeps the name "Default".
    processor->setCurrentProgram(3);
    processor->changeProgramName(0, "Renamed");
    EXPECT_EQ(processor->getCurrentProgram(), 0);
    EXPECT_EQ(processor->getProgramName(0), "Default");
    EXPECT_EQ(processor->getName(), "Corvane Tessel");
    EXPECT_TRUE(processor->acceptsMidi());
    EXPECT_FALSE(processor->producesMidi());
}

class ProcessorDirtyFlag : public testing::NotifyingProcessor
{
protected:
    void SetUp() override
    {
        NotifyingProcessor::SetUp();
        // The flag is cleared after the base fixture's setup, so each test starts with it false
        // whatever construction left behind.
        processor->presetDirty = false;
    }
};

TEST_F(ProcessorDirtyFlag, NewInstanceStartsCleanOnPageTwoAtScaleOne)
{
    // A separate instance is built here because the fixture's instance has already had its flag
    // cleared by SetUp.
    testing::TestProcessor fresh;
    EXPECT_FALSE(fresh->presetDirty.load());
    EXPECT_EQ(fresh->focus.load(), 2);
    EXPECT_EQ(fresh->uiScale.load(), 1.0f);
}

TEST_F(ProcessorDirtyFlag, BurstOfChangesGivesOneCallbackOnTheMessageThread)
{
    processor.setPlain("cutoff", 500.0f);
    processor.setPlain("res", 0.9f);
    processor.setPlain("master", -6.0f);
    EXPECT_TRUE(processor->presetDirty.load());
    // Setting the flag only queues a notification; the callback count stays at zero until the
    // message queue is pumped.
    EXPECT_EQ(callbacks, 0);
    pumpMessages();
    EXPECT_EQ(callbacks, 1);

    processor.setPlain("drive", 12.0f);
    pumpMessages();
    // While the flag stays set, later changes queue nothing more, so a burst yields exactly one
    // callback.
    EXPECT_EQ(callbacks, 1) << "the flag is still set, so no further notification";
}

TEST_F(ProcessorDirtyFlag, ChangesFromAnotherThreadNotifyOnTheMessageThread)
{
    // The change comes from another thread, yet the callback is only delivered by the
    // message-thread pump.
    std::thread audio([this] { processor.setPlain("cutoff", 700.0f); });
    audio.join();
    pumpMessages();
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ProcessorDirtyFlag, ChangesWhileApplyingAPresetAreIgnored)
{
    // While applyingPreset is true, parameter changes neither set the flag nor queue a
    // notification.
    processor->applyingPreset = true;
    processor.setPlain("cutoff", 500.0f);
    processor->applyingPreset = false;
    pumpMessages();
    EXPECT_FALSE(processor->presetDirty.load());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(ProcessorDirtyFlag, DestroyingWithANotificationPendingCallsNothing)
{
    processor.setPlain("cutoff", 500.0f);
    // Destroying the harness's instance while a notification is still queued must leave nothing
    // for the pump to call.
    processor.processor.reset();
    pumpMessages();
    EXPECT_EQ(callbacks, 0);
}
} // namespace
} // namespace corvane
