#include "processor/engine/Renderer.h"

#include "processor/engine/Random.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace corvane
{
namespace
{
TEST(Renderer, ControlBuffersHoldEverySmootherStepOfTheCall)
{
    auto engine = testing::engineAt(48000.0);
    Smoother* c = engine->controlSmoothers;
    c[smoothCutoffNote].target = 100.0f;      // moving
    c[smoothOsc1Level].current = 0.35000002f; // closer than one step can bring it
    c[smoothOsc1Level].target = 0.35f;
    c[smoothModWheel].target = 1.0f;                  // moving from 0
    c[smoothBend].current = c[smoothBend].target = 2; // settled
    Smoother reference[numControlSmoothers];
    std::copy(std::begin(engine->controlSmoothers), std::end(engine->controlSmoothers), reference);

    float left[32], right[32];
    for (const int n : { 32, 7, 1, 32 })
    {
        renderBlock(*engine, left, right, n);
        for (int k = 0; k < numControlSmoothers; ++k)
            for (int j = 0; j < 2 * n; ++j)
                ASSERT_EQ(engine->controls[k][j], stepSmoother(reference[k])) << "smoother " << k << " at " << j;
    }
    for (int k = 0; k < numControlSmoothers; ++k)
        EXPECT_EQ(engine->controlSmoothers[k].current, reference[k].current) << k;
    EXPECT_EQ(engine->controls[smoothOsc1Level][0], 0.35000002f);
}

TEST(Renderer, GlobalLfoRunsAtTheOversampledRateAndDrawsHeldValues)
{
    auto engine = testing::engineAt(48000.0);
    engine->params.lfoRate = 5.0f;
    engine->params.lfoShape = 2; // saw: 1 - 2 * phase
    float left[32], right[32];
    renderBlock(*engine, left, right, 32);
    EXPECT_EQ(engine->controls[controlGlobalLfo][0], 1.0f);
    EXPECT_FLOAT_EQ(engine->controls[controlGlobalLfo][1], 1.0f - 2.0f * 5.0f / 96000.0f);

    // One cycle takes 9600 host samples; the wrap draws a held value from the global generator.
    for (int i = 32; i < 9600; i += 32)
        renderBlock(*engine, left, right, 32);
    EXPECT_NEAR(engine->globalLfoPhase, 0.0f, 1e-3f);
    uint32_t expected = 0xC0FFEE;
    EXPECT_EQ(engine->globalLfoHeld, 2.0f * randomUnit(expected) - 1.0f);

    engine->params.lfoShape = 4;
    renderBlock(*engine, left, right, 1);
    EXPECT_EQ(engine->controls[controlGlobalLfo][0], engine->globalLfoHeld);
    engine->params.lfoShape = 9;
    renderBlock(*engine, left, right, 1);
    EXPECT_EQ(engine->controls[controlGlobalLfo][1], 0.0f);
}

TEST(Renderer, IdleEngineRendersExactSilence)
{
    auto engine = testing::engineAt(48000.0);
    float left[32], right[32];
    std::fill(std::begin(left), std::end(left), 0.5f);
    std::fill(std::begin(right), std::end(right), -0.5f);
    for (int call = 0; call < 10; ++call)
    {
        renderBlock(*engine, left, right, 32);
        for (int i = 0; i < 32; ++i)
            ASSERT_TRUE(left[i] == 0.0f && right[i] == 0.0f) << call << " " << i;
    }
}
} // namespace
} // namespace corvane
