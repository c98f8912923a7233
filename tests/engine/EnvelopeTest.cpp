/*
 * Drives a single Envelope step by step, outside any voice, and checks the results. It checks how
 * many steps each segment lasts at a given rate and the order attack, decay, sustain, release. It
 * also checks that segments end on their target level exactly, including sustain changes and very
 * long segments at high rates. preparedEnvelope sets up a mid-envelope starting point, and
 * stepsInStage counts steps until the stage changes.
 */
#include "processor/engine/Envelope.h"

#include "tests/engine/VoiceTestSupport.h"

#include <gtest/gtest.h>

namespace corvane
{
namespace
{
using namespace corvane::testing;

// Steps until the envelope leaves `stage`; returns the number of steps taken.
int stepsInStage(Envelope& env, int32_t stage, int limit = 100000000)
{
    int steps = 0;
    // The limit keeps a segment that never ends from hanging the run. Reaching it returns the
    // limit, and the caller's stage or step check then fails.
    while (env.stage == stage && steps < limit)
    {
        stepEnvelope(env);
        ++steps;
    }
    return steps;
}

// Stage and level are written after prepareEnvelope, so the segment under test starts from exactly
// the given point.
Envelope preparedEnvelope(const EnvParams& params, float rate, int32_t stage, float level)
{
    Envelope env;
    prepareEnvelope(env, params, rate);
    env.stage = stage;
    env.level = level;
    return env;
}

TEST(Envelope, SegmentsLastTheirTimeInOversampledSamples)
{
    struct Case
    {
        const char* name;
        EnvParams params;
        float rate;
        int32_t stage;
        float startLevel;
        int expectedSteps;
    };
    // Expected steps are the time times the rate: 0.01 s at 96 kHz is 960, 600 ms is 57600, 100 ms
    // is 9600. Times below a floor give the floor instead. Attack stays at 48 steps (0.5 ms at 96
    // kHz) and a zero release at 192 steps.
    const Case cases[] = {
        { "attack 0.5 ms at 96 kHz", { 0.0005f, 1.0f, 0.0f, 1.0f }, 96000.0f, stageAttack, 0.0f, 48 },
        { "attack below the minimum", { 0.0001f, 1.0f, 0.0f, 1.0f }, 96000.0f, stageAttack, 0.0f, 48 },
        { "attack 10 ms", { 0.01f, 1.0f, 0.0f, 1.0f }, 96000.0f, stageAttack, 0.0f, 960 },
        { "decay 600 ms to sustain 0", { 0.001f, 0.6f, 0.0f, 1.0f }, 96000.0f, stageDecay, 1.0f, 57600 },
        { "release 100 ms from 1", { 0.001f, 1.0f, 1.0f, 0.1f }, 96000.0f, stageRelease, 1.0f, 9600 },
        { "release below the minimum", { 0.001f, 1.0f, 1.0f, 0.0f }, 96000.0f, stageRelease, 1.0f, 192 },
        // A segment of at most one sample jumps at its first step.
        { "attack at a very low rate", { 0.0005f, 1.0f, 0.5f, 1.0f }, 2000.0f, stageAttack, 0.0f, 1 },
        { "decay of zero length", { 0.001f, 0.0f, 0.5f, 1.0f }, 96000.0f, stageDecay, 1.0f, 1 },
    };
    for (const Case& c : cases)
    {
        Envelope env = preparedEnvelope(c.params, c.rate, c.stage, c.startLevel);
        const int steps = stepsInStage(env, c.stage);
        // The tolerance grows by one step per thousand, for example ±58 steps for the 57600-step
        // decay and ±1 for the 48-step attack.
        EXPECT_NEAR(steps, c.expectedSteps, 1 + c.expectedSteps / 1000) << c.name;
        // The end level must match exactly: 1 after attack, the envelope's own sustain after
        // decay, and 0 after release.
        const float endLevel = c.stage == stageAttack ? 1.0f : c.stage == stageDecay ? env.sustain : 0.0f;
        EXPECT_EQ(env.level, endLevel) << c.name;
    }
}

TEST(Envelope, StagesFollowAttackDecaySustainRelease)
{
    Envelope env = preparedEnvelope({ 0.001f, 0.01f, 0.6f, 0.01f }, 96000.0f, stageAttack, 0.0f);
    stepsInStage(env, stageAttack);
    EXPECT_EQ(env.stage, stageDecay);
    EXPECT_EQ(env.level, 1.0f);
    stepsInStage(env, stageDecay);
    EXPECT_EQ(env.stage, stageSustain);
    EXPECT_EQ(env.level, 0.6f);
    // A thousand steps in sustain must change neither the stage nor the level.
    for (int i = 0; i < 1000; ++i)
        stepEnvelope(env);
    EXPECT_EQ(env.stage, stageSustain);
    EXPECT_EQ(env.level, 0.6f);
    // Release is entered by writing the stage directly, as no gate is involved here.
    env.stage = stageRelease;
    stepsInStage(env, stageRelease);
    EXPECT_EQ(env.stage, stageIdle);
    EXPECT_EQ(env.level, 0.0f);
    // A step taken once the envelope is idle must leave the level at 0.
    stepEnvelope(env);
    EXPECT_EQ(env.level, 0.0f);
}

TEST(Envelope, SettledLevelIsTheSustainExactly)
{
    struct Case
    {
        const char* name;
        float decay, sustain, rate;
    };
    // Long decays toward a high sustain stall in float arithmetic short of the sustain (the
    // step falls below half an ulp); the segment must still end on the sustain.
    const Case cases[] = {
        { "default amp envelope", 0.6f, 0.75f, 96000.0f },
        { "20 s toward 0.99", 20.0f, 0.99f, 96000.0f },
        { "20 s toward 0.999 at 768 kHz", 20.0f, 0.999f, 1536000.0f },
        { "20 s toward 0.3 at 768 kHz", 20.0f, 0.3f, 1536000.0f },
    };
    for (const Case& c : cases)
    {
        Envelope env = preparedEnvelope({ 0.001f, c.decay, c.sustain, 0.1f }, c.rate, stageDecay, 1.0f);
        // The limit is twice the nominal length, for example 20 s at 1536000 Hz gives 61,440,000
        // steps, so a stalled decay shows up as a wrong stage.
        stepsInStage(env, stageDecay, static_cast<int>(c.decay * c.rate * 2.0f));
        EXPECT_EQ(env.stage, stageSustain) << c.name;
        EXPECT_EQ(env.level, c.sustain) << c.name;
    }
}

TEST(Envelope, SustainChangesGlideAndSettleExactly)
{
    Envelope env = preparedEnvelope({ 0.004f, 0.6f, 0.75f, 0.35f }, 96000.0f, stageSustain, 0.75f);
    // Re-preparing while in sustain with a lower sustain makes the level glide. The first step
    // covers a thousandth of the 0.25 gap.
    prepareEnvelope(env, { 0.004f, 0.6f, 0.5f, 0.35f }, 96000.0f);
    stepEnvelope(env);
    EXPECT_FLOAT_EQ(env.level, 0.75f - 0.25f * 0.001f);
    for (int i = 0; i < 20000; ++i)
        stepEnvelope(env);
    EXPECT_EQ(env.level, 0.5f);
    // The same glide upward, from 0.5 to 0.9, must also land on the new sustain exactly.
    prepareEnvelope(env, { 0.004f, 0.6f, 0.9f, 0.35f }, 96000.0f);
    for (int i = 0; i < 20000; ++i)
        stepEnvelope(env);
    EXPECT_EQ(env.level, 0.9f);
}

TEST(Envelope, LongAttackAtAHighRateStillReachesTheTop)
{
    // Ten seconds at 1536000 Hz is 15,360,000 steps; the limit of 40,000,000 leaves room without
    // hanging.
    Envelope env = preparedEnvelope({ 10.0f, 1.0f, 0.5f, 1.0f }, 1536000.0f, stageAttack, 0.0f);
    stepsInStage(env, stageAttack, 40000000);
    EXPECT_EQ(env.stage, stageDecay);
    EXPECT_EQ(env.level, 1.0f);
}
} // namespace
} // namespace corvane
