/*
 * Checks the comb lengths, feedback gains and damping coefficient that tuneReverb derives from
 * size, decay and damping at 48 kHz, and how it holds settings that are out of range.
 */
#include "processor/engine/EffectLines.h"

#include "processor/engine/Effects.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane
{
namespace
{
TEST(Reverb, TuningGivesLengthsGainsAndDamping)
{
    auto engine = testing::engineAt(48000.0);
    Reverb& reverb = engine->reverb;
    tuneReverb(reverb, 1.0f, 2.5f, 0.5f);
    // Comb 0 is 31.3 ms at size 1, which is 1502.4 samples at 48 kHz.
    EXPECT_NEAR(reverb.lengths[0], 1502.4f, 1e-3f);
    EXPECT_NEAR(reverb.gains[0], 0.91715f, 1e-5f);
    EXPECT_NEAR(reverb.dampingCoefficient, 0.72092f, 1e-5f); // fc = 9750 Hz

    tuneReverb(reverb, 2.0f, 2.5f, 0.5f);
    EXPECT_NEAR(reverb.lengths[7], 7017.6f, 1e-2f);
    EXPECT_EQ(limitToLine(reverb.combs[7], reverb.lengths[7]), reverb.lengths[7]); // limit is 7026

    // Out-of-range settings are held to what the lines and the decay formula allow.
    tuneReverb(reverb, 9.0f, 0.0f, 3.0f);
    EXPECT_NEAR(reverb.lengths[7], 7017.6f, 1e-2f);
    // A size of 9 is held to 2, and a decay of 0 is held to 0.1 s, as the gain formula shows.
    EXPECT_NEAR(reverb.gains[0], std::pow(10.0f, -3.0f * reverb.lengths[0] / (48000.0f * 0.1f)), 1e-6f);
    EXPECT_NEAR(reverb.dampingCoefficient, 1.0f - std::exp(-2.0f * 3.14159265f * 1500.0f / 48000.0f), 1e-6f);
    tuneReverb(reverb, 0.0f, 2.0f, 0.0f);
    EXPECT_NEAR(reverb.lengths[0], 31.3f * 0.3f * 48.0f, 1e-3f);
}
} // namespace
} // namespace corvane
