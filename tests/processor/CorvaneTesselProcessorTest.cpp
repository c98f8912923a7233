#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <memory>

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
    const std::unique_ptr<juce::AudioProcessor> made(createPluginFilter());
    const auto* processor = dynamic_cast<CorvaneTesselProcessor*>(made.get());
    ASSERT_NE(processor, nullptr);
    const auto folder = processor->presetLibrary.root;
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
        EXPECT_EQ(processor->isBusesLayoutSupported(layout), c.accepted) << c.what;
    }
    EXPECT_EQ(processor->getTotalNumInputChannels(), 0);
    EXPECT_EQ(processor->getTotalNumOutputChannels(), 2);
    EXPECT_EQ(processor->getBus(false, 0)->getName(), "Output");
}

TEST(ProcessorTail, FollowsDelayTimeAndReverbDecay)
{
    testing::TestProcessor processor;
    // The tree's raw values pass through the skewed mapping once, so defaults may be off by an ulp.
    EXPECT_NEAR(processor->getTailLengthSeconds(), 5.5, 1e-6);
    processor.setPlain("dl_time", 2000.0f);
    processor.setPlain("rv_decay", 20.0f);
    EXPECT_NEAR(processor->getTailLengthSeconds(), 36.0, 1e-5);
    processor.setPlain("dl_time", 10.0f);
    processor.setPlain("rv_decay", 0.3f);
    EXPECT_NEAR(processor->getTailLengthSeconds(), 0.38, 1e-6);
}

TEST(ProcessorPrograms, OneNamedProgramThatCannotBeChanged)
{
    testing::TestProcessor processor;
    EXPECT_EQ(processor->getNumPrograms(), 1);
    EXPECT_EQ(processor->getCurrentProgram(), 0);
    EXPECT_EQ(processor->getProgramName(0), "Default");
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
        processor->presetDirty = false;
    }
};

TEST_F(ProcessorDirtyFlag, NewInstanceStartsCleanOnPageTwoAtScaleOne)
{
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
    EXPECT_EQ(callbacks, 0);
    pumpMessages();
    EXPECT_EQ(callbacks, 1);

    processor.setPlain("drive", 12.0f);
    pumpMessages();
    EXPECT_EQ(callbacks, 1) << "the flag is still set, so no further notification";
}

TEST_F(ProcessorDirtyFlag, ChangesFromAnotherThreadNotifyOnTheMessageThread)
{
    std::thread audio([this] { processor.setPlain("cutoff", 700.0f); });
    audio.join();
    pumpMessages();
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ProcessorDirtyFlag, ChangesWhileApplyingAPresetAreIgnored)
{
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
    processor.processor.reset();
    pumpMessages();
    EXPECT_EQ(callbacks, 0);
}
} // namespace
} // namespace corvane
