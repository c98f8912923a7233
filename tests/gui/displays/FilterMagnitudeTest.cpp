/*
 * Checks filterMagnitude, the linear level the filter display plots for a filter type, a
 * frequency, a cutoff and a resonance. The tests cover its value at the cutoff and its slopes a
 * decade away. They also check that it stays finite and within 0..20 for any input, including
 * unknown types and infinities. Finally, for every type but band-pass, whose level at the cutoff
 * stays 1, more resonance must never lower the level there.
 */
#include "gui/displays/FilterMagnitude.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace corvane::gui;

namespace
{
// The same indices the filter display's f_type uses.
enum Type
{
    Ladder = 0,
    LowPass = 1,
    BandPass = 2,
    HighPass = 3
};
} // namespace

TEST(FilterMagnitude, LevelAtTheCutoff)
{
    // The level at the cutoff must not depend on the cutoff itself, and is checked at 20 Hz, 1 kHz
    // and 20 kHz. 20 is the cap applied to every type; a high-pass at half resonance reaches 1 /
    // 1.02.
    const struct
    {
        int type;
        float resonance, expected;
    } cases[] {
        { LowPass, 0.0f, 0.5f },  { LowPass, 1.0f, 20.0f }, // 25 at full resonance, held at 20
        { HighPass, 0.0f, 0.5f }, { HighPass, 1.0f, 20.0f }, { HighPass, 0.5f, 1.0f / 1.02f },
        { BandPass, 0.0f, 1.0f }, { BandPass, 0.25f, 1.0f }, { BandPass, 1.0f, 1.0f },
        { Ladder, 0.0f, 0.25f },  { Ladder, 0.5f, 1.0f },    { Ladder, 1.0f, 15.0f }, // the loop's pole kept at 0.05
    };
    for (const auto& c : cases)
        for (const float cutoff : { 20.0f, 1000.0f, 20000.0f })
            EXPECT_NEAR(filterMagnitude(c.type, cutoff, cutoff, c.resonance), c.expected, 1e-4f * c.expected)
                << "type " << c.type << ", resonance " << c.resonance << ", cutoff " << cutoff;
}

TEST(FilterMagnitude, SlopesFarFromTheCutoff)
{
    // A decade away two-pole sections have fallen by about 100 and the ladder by about 10^4; in the
    // pass band the ladder loses what its loop gain adds: (1 + k/2) / (1 + k) at resonance 0.25.
    const struct
    {
        int type;
        float frequency, expected, tolerance;
    } cases[] {
        { LowPass, 10000.0f, 0.009986f, 0.00001f },   { HighPass, 100.0f, 0.009986f, 0.00001f },
        { BandPass, 10000.0f, 0.15078f, 0.00001f },   { BandPass, 100.0f, 0.15078f, 0.00001f },
        { Ladder, 10000.0f, 1.4703e-4f, 0.0001e-4f }, { LowPass, 20.0f, 0.99994f, 0.00001f },
        { HighPass, 20000.0f, 0.99965f, 0.00001f },   { Ladder, 20.0f, 0.7503f, 0.0001f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(filterMagnitude(c.type, c.frequency, 1000.0f, 0.25f), c.expected, c.tolerance)
            << "type " << c.type << " at " << c.frequency << " Hz";
    // With the cutoff at 20 kHz, 20 Hz is three decades into the stop band; the level may be at
    // most 1.1e-6, the floor it is drawn at.
    EXPECT_LT(filterMagnitude(HighPass, 20.0f, 20000.0f, 0.0f), 1.1e-6f) << "drawn at the floor";
}

TEST(FilterMagnitude, FiniteAndWithinLimitsAtEveryEdgeAndBeyond)
{
    const float inf = std::numeric_limits<float>::infinity();
    const int types[] { Ladder, LowPass, BandPass, HighPass, -1, 4 };
    // Includes zero, negative, FLT_MAX and infinite frequencies and cutoffs, types -1 and 4, and
    // resonances outside 0..1. Every combination must give a finite level between 0 and the 20
    // cap.
    const float frequencies[] { 0.0f, 0.001f, 20.0f, 1000.0f, 20000.0f, 1.0e7f, FLT_MAX, inf, -20.0f };
    const float cutoffs[] { 20.0f, 20000.0f, 0.0f, -5.0f, 1.0f, FLT_MAX, inf };
    const float resonances[] { 0.0f, 0.25f, 0.75f, 0.9999f, 1.0f, -1.0f, 2.0f };
    for (const int type : types)
        for (const float f : frequencies)
            for (const float cutoff : cutoffs)
                for (const float r : resonances)
                {
                    const float m = filterMagnitude(type, f, cutoff, r);
                    ASSERT_TRUE(std::isfinite(m) && m >= 0.0f && m <= 20.0f)
                        << m << " for type " << type << ", " << f << " Hz, cutoff " << cutoff << ", res " << r;
                }
}

TEST(FilterMagnitude, ResonanceRaisesTheLevelAtTheCutoffForEveryTypeButBandPass)
{
    for (const int type : { Ladder, LowPass, HighPass })
    {
        float previous = 0.0f;
        // Steps resonance from 0 to 1 in hundredths at the cutoff and requires each level to be at
        // least the one before.
        for (int i = 0; i <= 100; ++i)
        {
            const float level = filterMagnitude(type, 1000.0f, 1000.0f, static_cast<float>(i) / 100.0f);
            EXPECT_GE(level, previous) << "type " << type << " at resonance " << i << "%";
            previous = level;
        }
    }
}
