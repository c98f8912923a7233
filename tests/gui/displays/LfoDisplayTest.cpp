/*
 * Checks the pure helpers behind the LFO display: how many cycles one second of the plot shows for
 * a rate, the per-cycle sample-and-hold value and the shape that holds it, and the title and value
 * strings. Every test calls free functions directly, so no component or processor is built.
 */
#include "gui/displays/LfoDisplay.h"
#include "tests/gui/displays/DisplayTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

TEST(LfoDisplayModel, OneSecondShowsTheRateWithinReadableLimits)
{
    // The cases expect the rate itself, clamped to between 0.75 and 30 cycles. So 0.02 Hz still
    // shows 0.75 cycles and 1000 Hz shows 30.
    const struct
    {
        float rate, cycles;
    } cases[] { { 0.02f, 0.75f }, { 0.75f, 0.75f }, { 5.0f, 5.0f }, { 30.0f, 30.0f }, { 1000.0f, 30.0f } };
    for (const auto& c : cases)
        EXPECT_EQ(lfoCycles(c.rate), c.cycles) << c.rate;
}

TEST(LfoDisplayModel, SampleAndHoldStepsAreAFixedFunctionOfTheCycle)
{
    // Reference values worked out independently of the display: cycle 0 seeds the generator with 7.
    const struct
    {
        int cycle;
        float value;
    } cases[] {
        { 0, -0.78095794f }, { 1, -0.62658548f }, { 2, -0.03507435f }, { 29, -0.17245042f }, { -1, 0.18187559f }
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(lfoHold(c.cycle), c.value) << c.cycle;
    // Every cycle from 0 to 30 must stay in the half-open range -1 to 1. Shape 4 must give the
    // same value at phases 0.3 and 0.9 of a cycle.
    for (int n = 0; n <= 30; ++n)
    {
        EXPECT_GE(lfoHold(n), -1.0f);
        EXPECT_LT(lfoHold(n), 1.0f);
        EXPECT_EQ(lfoShape(4, n, 0.3f), lfoShape(4, n, 0.9f)) << "held for the whole cycle";
    }
}

TEST(LfoDisplayText, TitlesAndRateTexts)
{
    const char* dot = "  \xc2\xb7  ";
    EXPECT_EQ(lfoTitle(0), juce::String::fromUTF8("LFO") + juce::String::fromUTF8(dot) + "SINE");
    EXPECT_EQ(lfoTitle(4), juce::String::fromUTF8("LFO") + juce::String::fromUTF8(dot) + "SAMPLE & HOLD");
    // Rates are printed with two decimals, so 0.004 Hz reads 0.00 Hz. Every value text ends with
    // the separator and the fixed one-second span.
    const struct
    {
        float rate;
        const char* expected;
    } cases[] { { 5.0f, "5.00 Hz" }, { 0.02f, "0.02 Hz" }, { 30.0f, "30.00 Hz" }, { 0.004f, "0.00 Hz" } };
    for (const auto& c : cases)
        EXPECT_EQ(lfoValueText(c.rate), juce::String(c.expected) + juce::String::fromUTF8(dot) + "1 s");
}
