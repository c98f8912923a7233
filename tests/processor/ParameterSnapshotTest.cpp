#include "processor/ParameterSnapshot.h"

#include "processor/engine/SynthEngine.h"
#include "processor/engine/SynthParams.h"
#include "tests/processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace corvane
{
namespace
{
TEST(ParameterSnapshot, ClampsPulseWidthAndReadsRetriggerFromHalf)
{
    testing::ProcessorHarness h;
    h.setPlain("o1_pw", 0.0f);
    h.setPlain("o2_pw", 1.0f);
    h.setPlain("lfo_retrig", 0.0f);
    h.setPlain("aenv_a", 10.0f);
    h.setPlain("glide", 250.0f);
    h.setPlain("o2_oct", -2.0f);
    SynthParams p;
    readParameterSnapshot(h.processor->parameters, p);
    EXPECT_EQ(p.osc1.pulseWidth, 0.05f);
    EXPECT_EQ(p.osc2.pulseWidth, 0.95f);
    EXPECT_FALSE(p.lfoRetrigger);
    EXPECT_FLOAT_EQ(p.ampEnv.attack, 0.01f);
    EXPECT_FLOAT_EQ(p.glide, 0.25f);
    EXPECT_EQ(p.osc2.octave, -2);

    // A switch holds 0 or 1; the engine reads it as on from one half upward.
    h.processor->parameters.getRawParameterValue("lfo_retrig")->store(0.5f);
    readParameterSnapshot(h.processor->parameters, p);
    EXPECT_TRUE(p.lfoRetrigger);
}

// The audio thread reads through the table resolved at prepare: changes made after it, to the
// first, a middle and the last parameter read, reach the next block.
TEST(ParameterSnapshot, BlocksReadParametersChangedAfterPrepare)
{
    testing::ProcessorHarness h;
    h.processor->prepareToPlay(48000.0, 256);
    h.setPlain("o1_wave", 3.0f);
    h.setPlain("aenv_a", 250.0f);
    h.setPlain("lfo_retrig", 0.0f);
    h.setPlain("master", -12.0f);
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    h.processor->processBlock(buffer, midi);

    const SynthParams& p = h.processor->engine->params;
    EXPECT_EQ(p.osc1.wave, 3);
    EXPECT_FLOAT_EQ(p.ampEnv.attack, 0.25f);
    EXPECT_FALSE(p.lfoRetrigger);
    EXPECT_EQ(p.master, -12.0f);
}
} // namespace
} // namespace corvane
