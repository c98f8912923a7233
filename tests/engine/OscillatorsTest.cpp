/*
 * Checks the oscillator building blocks against worked values. It covers the unison table, which
 * turns a copy count, detune in cents and spread into per-copy frequency ratios and left/right
 * gains, and the seeding of start phases from a random state. It also covers the polyBLEP and
 * parabolic-sine kernels and the per-sample mixer `oscillatorSample`. Each test builds a bare
 * `UnisonOscillator` and sets only the fields the function under test reads. Results are compared
 * exactly or within a stated tolerance.
 */
#include "processor/engine/Oscillators.h"

#include "tests/engine/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvane
{
namespace
{
using namespace corvane::testing;

// Kept in double so the expected angles and sines are computed before rounding to float.
constexpr double pi = 3.14159265358979323846;

TEST(UnisonTable, RatiosAndPanGains)
{
    struct Case
    {
        int32_t unison;
        float detune, spread;
        std::vector<float> ratios, left, right;
    };
    // With two copies at spread 0.8 the copies sit at 0.25 pi minus and plus 0.8 × 0.25 pi, giving
    // 0.05 pi and 0.45 pi. Copy 0 takes (cos, sin), so it leans left, and copy 1 takes (sin, cos).
    const float c = static_cast<float>(std::cos(0.05 * pi)), s = static_cast<float>(std::sin(0.05 * pi));
    // The expected ratios put the outer copies at plus and minus half the detune, spaced evenly:
    // 100 cents over five copies gives -50, -25, 0, 25 and 50. The expected gains satisfy left² +
    // right² = 2/n for each copy; for the five-copy centre, 0.447214² × 2 = 0.4.
    const Case cases[] = {
        // One copy: centred at unity whatever the detune and spread.
        { 1, 50.0f, 1.0f, { 1.0f }, { 0.99999994f }, { 0.99999994f } },
        // Two copies at +-11 cents, angles 0.05 pi and 0.45 pi.
        { 2, 22.0f, 0.8f, { std::exp2(-11.0f / 1200.0f), std::exp2(11.0f / 1200.0f) }, { c, s }, { s, c } },
        // Three copies, spread 0: all centred at 1/sqrt(3) each side (unity power in sum).
        { 3,
          40.0f,
          0.0f,
          { std::exp2(-20.0f / 1200.0f), 1.0f, std::exp2(20.0f / 1200.0f) },
          { 0.57735f, 0.57735f, 0.57735f },
          { 0.57735f, 0.57735f, 0.57735f } },
        // Spread 1 puts the outer copies hard left and hard right.
        { 5,
          100.0f,
          1.0f,
          { std::exp2(-50.0f / 1200.0f), std::exp2(-25.0f / 1200.0f), 1.0f, std::exp2(25.0f / 1200.0f),
            std::exp2(50.0f / 1200.0f) },
          { 0.632456f, 0.584313f, 0.447214f, 0.242030f, 0.0f },
          { 0.0f, 0.242030f, 0.447214f, 0.584313f, 0.632456f } },
    };
    // Each case starts from a fresh oscillator, so nothing carries over from a larger count.
    for (const Case& k : cases)
    {
        UnisonOscillator osc;
        // Only the last three values vary between cases.
        setUnisonTable(osc, OscParams { waveSaw, 0, 0, 0.0f, 1.0f, 0.5f, k.unison, k.detune, k.spread });
        ASSERT_EQ(osc.count, k.unison);
        for (size_t i = 0; i < k.ratios.size(); ++i)
        {
            // Ratios must match to within float ulps; gains only to 1e-5, because the table writes
            // them to six digits.
            EXPECT_FLOAT_EQ(osc.ratio[i], k.ratios[i]) << "unison " << k.unison << " copy " << i;
            EXPECT_NEAR(osc.gainLeft[i], k.left[i], 1e-5f) << "unison " << k.unison << " copy " << i;
            EXPECT_NEAR(osc.gainRight[i], k.right[i], 1e-5f) << "unison " << k.unison << " copy " << i;
        }
    }
}

TEST(UnisonTable, CountIsClampedToOneToEight)
{
    UnisonOscillator osc;
    // A count of 0 is raised to 1 and 12 is lowered to 8.
    setUnisonTable(osc, OscParams { waveSaw, 0, 0, 0.0f, 1.0f, 0.5f, 0, 10.0f, 0.5f });
    EXPECT_EQ(osc.count, 1);
    setUnisonTable(osc, OscParams { waveSaw, 0, 0, 0.0f, 1.0f, 0.5f, 12, 10.0f, 0.5f });
    EXPECT_EQ(osc.count, 8);
}

TEST(InitUnisonPhases, DrawsEightPhasesOnlyWhenUnisonIsOn)
{
    float phases[maxUnison];
    uint32_t state = 0x3C6EF372u;
    // With one copy the state stays untouched and every phase stays zero.
    initUnisonPhases(phases, state, 1);
    EXPECT_EQ(state, 0x3C6EF372u);
    for (float p : phases)
        EXPECT_EQ(p, 0.0f);

    uint32_t expectedState = 0x3C6EF372u;
    float expected[maxUnison];
    // The expected phases come from a copy of the same seed, drawn in the same order.
    for (float& p : expected)
        p = randomUnit(expectedState);
    // After the call the generator's position does not depend on the count, as long as unison is
    // on.
    initUnisonPhases(phases, state, 2); // two copies still draw all eight
    EXPECT_EQ(state, expectedState);
    for (int k = 0; k < maxUnison; ++k)
    {
        EXPECT_EQ(phases[k], expected[k]);
        EXPECT_GE(phases[k], 0.0f);
        EXPECT_LT(phases[k], 1.0f);
    }
}

TEST(OscillatorKernels, PolyBlepAndParabolicSine)
{
    // At phase 0 with increment 0.1 the correction is -1. The next two cases sit halfway into the
    // window on each side of the wrap.
    EXPECT_EQ(polyBlep(0.0f, 0.1f), -1.0f);
    EXPECT_NEAR(polyBlep(0.05f, 0.1f), -0.25f, 1e-6f); // 2x - x^2 - 1 at x = 0.5
    EXPECT_NEAR(polyBlep(0.95f, 0.1f), 0.25f, 1e-6f);  // x^2 + 2x + 1 at x = -0.5
    // More than one increment away from either edge, the correction is zero. A zero increment
    // gives zero as well.
    EXPECT_EQ(polyBlep(0.5f, 0.1f), 0.0f);
    EXPECT_EQ(polyBlep(0.5f, 0.0f), 0.0f);
    // The curve is exact to 1e-6 at the quarter turns and within 0.002 anywhere else in the cycle.
    for (const float p : { 0.0f, 0.25f, 0.5f, 0.75f })
        EXPECT_NEAR(parabolicSine(p), std::sin(2.0 * pi * p), 1e-6) << p;
    for (float p = 0.0f; p < 1.0f; p += 0.01f)
        EXPECT_NEAR(parabolicSine(p), std::sin(2.0 * pi * p), 0.002) << p;
}

TEST(OscillatorSample, SquareHasNoDcAtAnyPulseWidthAndUnknownWavesAreSilent)
{
    for (const float pw : { 0.05f, 0.3f, 0.5f, 0.95f })
    {
        UnisonOscillator osc;
        osc.increment[0] = 0.01f;
        double sum = 0.0;
        for (int i = 0; i < 1000; ++i)
            sum += oscillatorSample(osc, waveSquare, pw).left;
        EXPECT_NEAR(sum / 1000.0, 0.0, 0.01) << pw;
    }
    UnisonOscillator osc;
    osc.increment[0] = 0.01f;
    // Wave index 7 gives zero on both sides and leaves the phase where it was.
    const StereoSample silent = oscillatorSample(osc, 7, 0.5f);
    EXPECT_EQ(silent.left, 0.0f);
    EXPECT_EQ(silent.right, 0.0f);
    EXPECT_EQ(osc.phase[0], 0.0f);
}

TEST(OscillatorSample, OnlyCopiesBelowTheCountSoundAndMove)
{
    UnisonOscillator osc;
    // Copies 2 to 7 get increments and unit gains, so any copy mistakenly read past the count
    // would change the sum or move its phase.
    osc.count = 2;
    for (int k = 0; k < maxUnison; ++k)
    {
        osc.increment[k] = 0.01f * static_cast<float>(k + 1);
        osc.gainLeft[k] = osc.gainRight[k] = 1.0f; // stale values beyond the count
    }
    const StereoSample first = oscillatorSample(osc, waveTriangle, 0.5f);
    // A triangle at phase 0 gives -1. Two copies at gain 1 sum to -2, which shows that only copies
    // 0 and 1 contribute.
    EXPECT_FLOAT_EQ(first.left, 2.0f * -1.0f);
    // Each phase advances after its sample is read, by that copy's own increment.
    EXPECT_FLOAT_EQ(osc.phase[0], 0.01f);
    EXPECT_FLOAT_EQ(osc.phase[1], 0.02f);
    for (int k = 2; k < maxUnison; ++k)
        EXPECT_EQ(osc.phase[k], 0.0f);
}
} // namespace
} // namespace corvane
