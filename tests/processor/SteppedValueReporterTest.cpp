#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace corvane
{
namespace
{
using testing::pumpMessages;

// What a plug-in wrapper hears from the processor and passes on to its host.
struct WrapperEar : juce::AudioProcessorListener
{
    struct Heard
    {
        char what; // '[' gesture begins, '=' value, ']' gesture ends
        int index;
        float value;
        bool onMessageThread;
    };
    std::vector<Heard> heard;

    void add(char what, int index, float value)
    {
        heard.push_back({ what, index, value, juce::MessageManager::getInstance()->isThisTheMessageThread() });
    }
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        add('=', index, value);
    }
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override { add('[', index, 0); }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override { add(']', index, 0); }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};

class SteppedValues : public ::testing::Test
{
protected:
    testing::TestProcessor processor;
    WrapperEar ear;

    void SetUp() override
    {
        pumpMessages();
        processor->addListener(&ear);
    }
    void TearDown() override { processor->removeListener(&ear); }

    // Sets normalised values on the audio thread, as played-back automation does, and lets
    // everything that follows reach the message thread; returns what the wrapper heard then.
    std::vector<WrapperEar::Heard> automate(std::initializer_list<std::pair<const char*, float>> values)
    {
        std::thread audio([&] {
            for (const auto& [id, value] : values)
                processor.parameter(id).setValueNotifyingHost(value);
        });
        audio.join();
        ear.heard.clear();
        pumpMessages();
        return ear.heard;
    }
};

TEST_F(SteppedValues, AValueBetweenStepsIsAnnouncedOnTheMessageThreadAsTheStepTakenInAGestureOfItsOwn)
{
    struct Case
    {
        const char* id;
        float between;
        float step;
    };
    const Case cases[] {
        { "o1_wave", 0.45f, 1.0f / 3.0f }, // a choice
        { "mode", 0.7f, 1.0f },            // a choice of two
        { "lfo_retrig", 0.3f, 0.0f },      // a switch, which on its own would keep 0.3
        { "o1_oct", 0.6f, 4.0f / 6.0f },   // an integer
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        auto& parameter = processor.parameter(c.id);
        const auto heard = automate({ { c.id, c.between } });
        ASSERT_EQ(heard.size(), 3u);
        const int index = parameter.getParameterIndex();
        EXPECT_EQ(heard[0].what, '[');
        EXPECT_EQ(heard[1].what, '=');
        EXPECT_EQ(heard[1].value, c.step);
        EXPECT_EQ(heard[2].what, ']');
        for (const auto& h : heard)
        {
            EXPECT_EQ(h.index, index);
            EXPECT_TRUE(h.onMessageThread);
        }
        EXPECT_EQ(parameter.getValue(), c.step);
    }
}

TEST_F(SteppedValues, StepsAndValuesOfParametersWithoutStepsAreNotAnnounced)
{
    // 1/3 computed in double and narrowed lands within a float step or two of ours: the same step.
    const auto heard = automate({ { "o1_wave", static_cast<float>(2.0 / 3.0) },
                                  { "lfo_retrig", 0.0f },
                                  { "o1_oct", 0.5f },
                                  { "cutoff", 0.123f },
                                  { "master", 0.987f } });
    EXPECT_TRUE(heard.empty());
}

TEST_F(SteppedValues, AnAnnouncementLeavesTheCurrentPresetClean)
{
    ASSERT_FALSE(processor->presetDirty.load());
    // Between Saw and Square but nearer Saw, where the parameter already is: no change at all.
    const auto heard = automate({ { "o1_wave", 0.1f } });
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[1].value, 0.0f);
    EXPECT_FALSE(processor->presetDirty.load());
}
} // namespace
} // namespace corvane
