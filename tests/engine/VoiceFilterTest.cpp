#include "processor/engine/VoiceFilter.h"
#include "processor/engine/MathLanes.h"
#include "processor/engine/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace corvane
{
namespace
{
constexpr float rate = 96000.0f;
constexpr float pi = 3.14159265358979f;

float coefficientFor(float hz)
{
    return std::tan(pi * hz / rate);
}

float decibelsToGain(float db)
{
    return std::pow(10.0f, 0.05f * db);
}

// The output after a constant input has settled.
float settledOutput(int32_t type, float input, float resonance, float drive, float cutoff = 1000.0f)
{
    FilterState state;
    float y = 0.0f;
    for (int i = 0; i < 20000; ++i)
        y = filterSample(state, type, input, coefficientFor(cutoff), resonance, drive);
    return y;
}

TEST(Saturate, MatchesTheCurveAndLimitsBeyondThree)
{
    struct Case
    {
        float u, expected;
    };
    const Case cases[] = {
        { 0.0f, 0.0f },
        { 3.0f, 1.0f },
        { 5.0f, 1.0f },
        { 1000.0f, 1.0f },
        { -1.0f, -28.0f / 36.0f },
        { -3.0f, -1.0f },
        { -7.5f, -1.0f },
        { 1.5f, 1.5f * 29.25f / 47.25f },
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(saturate(c.u), c.expected) << "u = " << c.u;
    EXPECT_EQ(saturate(3.0f), 1.0f);
    EXPECT_EQ(saturate(-3.0f), -1.0f);
}

TEST(Saturate, IsOddAndRisesMonotonically)
{
    // The curve is flat at +-3, where float rounding moves values by a few ulps around 1.
    constexpr float ulp = 5e-7f;
    float previous = saturate(-4.0f);
    for (float u = -4.0f; u <= 4.0f; u += 0.001f)
    {
        const float y = saturate(u);
        EXPECT_EQ(y, -saturate(-u)) << u;
        EXPECT_GE(y, previous - ulp) << u;
        EXPECT_LE(std::fabs(y), 1.0f + ulp) << u;
        previous = y;
    }
}

TEST(VoiceFilter, DcGainAndDriveLevels)
{
    const float drive24 = decibelsToGain(24.0f);
    const float root24 = std::sqrt(drive24); // about 3.98
    struct Case
    {
        const char* name;
        int32_t type;
        float input, resonance, drive, expected, tolerance;
    };
    const Case cases[] = {
        // Unity gain at DC for the low-passes, nothing through the band- and high-pass.
        { "ladder, 0 dB", filterLadder, 0.001f, 0.0f, 1.0f, 0.001f, 1e-6f },
        { "LP 12, 0 dB", filterLowpass12, 0.001f, 0.0f, 1.0f, 0.001f, 1e-6f },
        { "BP 12, 0 dB", filterBandpass12, 0.001f, 0.0f, 1.0f, 0.0f, 1e-6f },
        { "HP 12, 0 dB", filterHighpass12, 0.001f, 0.0f, 1.0f, 0.0f, 1e-6f },
        // Drive raises small signals by sqrt(drive) ...
        { "ladder, 24 dB, small", filterLadder, 0.0001f, 0.0f, drive24, 0.0001f * root24, 1e-7f },
        { "LP 12, 24 dB, small", filterLowpass12, 0.0001f, 0.0f, drive24, 0.0001f * root24, 1e-7f },
        // ... and limits large ones to 1 / sqrt(drive).
        { "ladder, 24 dB, large", filterLadder, 2.0f, 0.0f, drive24, 1.0f / root24, 1e-5f },
        { "LP 12, 24 dB, large", filterLowpass12, 2.0f, 0.0f, drive24, 1.0f / root24, 1e-5f },
        { "LP 12, 24 dB, negative", filterLowpass12, -2.0f, 0.0f, drive24, -1.0f / root24, 1e-5f },
        // Resonance costs the ladder pass-band level; its input gain 1 + 2r gives part of it back.
        { "ladder, resonance 0.5", filterLadder, 0.001f, 0.5f, 1.0f, 0.001f * 2.0f / 3.0f, 1e-6f },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(settledOutput(c.type, c.input, c.resonance, c.drive), c.expected, c.tolerance) << c.name;
}

// Amplitude of the filter's response to a sine, after the start-up has died away.
float sineResponse(int32_t type, float hz, float cutoff, float resonance)
{
    FilterState state;
    const float g = coefficientFor(cutoff);
    float peak = 0.0f;
    const int settle = static_cast<int>(rate); // one second: a resonance-1 band-pass rings for long
    for (int i = 0; i < settle + 4000; ++i)
    {
        const float x = 0.01f * std::sin(2.0f * pi * hz * static_cast<float>(i) / rate);
        const float y = filterSample(state, type, x, g, resonance, 1.0f);
        if (i >= settle)
            peak = std::max(peak, std::fabs(y));
    }
    return peak / 0.01f;
}

TEST(VoiceFilter, BandPassHasUnityGainAtItsCentreAndNarrowsWithResonance)
{
    EXPECT_NEAR(sineResponse(filterBandpass12, 1000.0f, 1000.0f, 0.0f), 1.0f, 0.01f);
    EXPECT_NEAR(sineResponse(filterBandpass12, 1000.0f, 1000.0f, 1.0f), 1.0f, 0.01f);
    // An octave away: k = 2 passes a fair part, k = 0.04 almost nothing.
    EXPECT_GT(sineResponse(filterBandpass12, 2000.0f, 1000.0f, 0.0f), 0.5f);
    EXPECT_LT(sineResponse(filterBandpass12, 2000.0f, 1000.0f, 1.0f), 0.05f);
}

TEST(VoiceFilter, LowPassesAttenuateAboveCutoffAndTheLadderMoreSteeply)
{
    const float ladder = sineResponse(filterLadder, 8000.0f, 1000.0f, 0.0f);
    const float svf = sineResponse(filterLowpass12, 8000.0f, 1000.0f, 0.0f);
    EXPECT_LT(svf, 0.03f);     // two poles: about -36 dB three octaves up
    EXPECT_LT(ladder, 0.001f); // four poles: about -72 dB
    EXPECT_GT(sineResponse(filterHighpass12, 8000.0f, 1000.0f, 0.0f), 0.95f);
}

TEST(VoiceFilter, StateVariableTypesShareTheirIntegrators)
{
    // Fed the same signal, the three types keep identical states, and their outputs split the
    // driven input: low + band-pass + high = input. Switching type continues from the same state.
    FilterState low, band, high, switching;
    const float g = coefficientFor(700.0f);
    const float resonance = 0.3f;
    for (int i = 0; i < 3000; ++i)
    {
        const float x = 0.3f * std::sin(0.01f * static_cast<float>(i)) + 0.2f * std::sin(0.37f * static_cast<float>(i));
        const float yl = filterSample(low, filterLowpass12, x, g, resonance, 1.0f);
        const float yb = filterSample(band, filterBandpass12, x, g, resonance, 1.0f);
        const float yh = filterSample(high, filterHighpass12, x, g, resonance, 1.0f);
        const int32_t type = filterLowpass12 + (i / 100) % 3;
        filterSample(switching, type, x, g, resonance, 1.0f);
        ASSERT_NEAR(yl + yb + yh, saturate(x), 1e-5f) << i;
        ASSERT_EQ(low.ic1, band.ic1);
        ASSERT_EQ(low.ic2, high.ic2);
        ASSERT_EQ(switching.ic1, low.ic1);
        ASSERT_EQ(switching.ic2, low.ic2);
    }
}

// The small-signal response in dB at the frequency f (in cycles per sample) of a filter type with
// coefficient g: both models are trapezoidal, so they respond as their analog prototypes do at
// s = j tan(pi f) / g.
double responseDb(int32_t type, double g, double resonance, double f)
{
    const std::complex<double> s(0.0, std::tan(std::numbers::pi * f) / g);
    std::complex<double> h;
    if (type == filterLadder)
    {
        const double k = 4.0 * resonance;
        const std::complex<double> stages = std::pow(1.0 / (1.0 + s), 4);
        h = (1.0 + 0.5 * k) * stages / (1.0 + k * stages);
    }
    else
    {
        const double k = 2.0 - 1.96 * resonance;
        const std::complex<double> d = s * s + k * s + 1.0;
        h = type == filterLowpass12 ? 1.0 / d : (type == filterBandpass12 ? k * s / d : s * s / d);
    }
    return 20.0 * std::log10(std::abs(h));
}

TEST(VoiceFilter, EnginesCoefficientKeepsEveryResponseWithinAHundredthOfADecibelOfTheExactOne)
{
    // The engine's tangent against the exact one, for cutoffs from 10 Hz to the highest the voice
    // allows at a few rates, seen through each model's response across the band. The ladder's
    // resonance stops short of 1, where it rings without end at the cutoff.
    double worst = 0.0;
    for (const double oversampledRate : { 88200.0, 96000.0, 384000.0 })
        for (int i = 0; i <= 200; ++i)
        {
            const float hz = static_cast<float>(10.0 * std::pow(0.045 * oversampledRate, i / 200.0));
            const float h = hz / static_cast<float>(oversampledRate);
            const double engine = engineTanHalfTurns(h);
            const double exact = std::tan(std::numbers::pi * static_cast<double>(h));
            for (const int32_t type : { filterLadder, filterLowpass12, filterBandpass12, filterHighpass12 })
                for (const double resonance : { 0.0, 0.5, type == filterLadder ? 0.9 : 1.0 })
                    for (int j = 0; j <= 64; ++j)
                    {
                        const double f = 10.0 * std::pow(0.049 * oversampledRate, j / 64.0) / oversampledRate;
                        worst = std::max(worst, std::fabs(responseDb(type, engine, resonance, f)
                                                          - responseDb(type, exact, resonance, f)));
                    }
        }
    EXPECT_LT(worst, 0.01);
}

TEST(VoiceFilter, StaysFiniteAndBoundedAtFullResonanceAndDrive)
{
    const float drive = decibelsToGain(24.0f);
    for (int32_t type = filterLadder; type <= filterHighpass12; ++type)
        for (const float cutoff : { 10.0f, 440.0f, 0.45f * rate })
        {
            FilterState state;
            const float g = coefficientFor(cutoff);
            float peak = 0.0f;
            uint32_t noise = 12345u;
            for (int i = 0; i < 200000; ++i)
            {
                // Loud square bursts with noise, then silence: the ladder self-oscillates.
                const float burst = (i / 5000) % 2 == 0 ? ((i / 50) % 2 == 0 ? 4.0f : -4.0f) : 0.0f;
                const float x = burst + 2.0f * randomUnit(noise) - 1.0f;
                const float y = filterSample(state, type, x, g, 1.0f, drive);
                ASSERT_TRUE(std::isfinite(y)) << "type " << type << " cutoff " << cutoff << " sample " << i;
                peak = std::max(peak, std::fabs(y));
            }
            EXPECT_LT(peak, 100.0f) << "type " << type << " cutoff " << cutoff;
        }
}
} // namespace
} // namespace corvane
