/*
 * Tests the half-band decimation filter. It covers the designed taps, their frequency response,
 * and the stereo decimate function, which turns two input samples per channel into one output. It
 * also covers silence detection and checks that skipSilence leaves the same history position that
 * real decimation would reach.
 */
#include "processor/engine/Decimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace corvane
{
namespace
{
struct Taps
{
    float taps[decimatorTaps];
    Taps() { designHalfbandFir(taps); }
};

// Magnitude in decibels of the taps' discrete-time Fourier transform, at a frequency given as a
// fraction of the input rate, where 0.5 is Nyquist.
double responseDb(const float (&taps)[decimatorTaps], double fractionOfRate)
{
    std::complex<double> sum;
    for (int n = 0; n < decimatorTaps; ++n)
        sum += static_cast<double>(taps[n]) * std::polar(1.0, -2.0 * std::numbers::pi * fractionOfRate * n);
    return 20.0 * std::log10(std::abs(sum));
}

TEST(Decimator, TapsAreTheWindowedHalfBand)
{
    const Taps t;
    const struct
    {
        int n;
        float value;
    } cases[] { { 31, 0.5f },        { 30, 0.317073f },  { 28, -0.102443f }, { 26, 0.0577240f },
                { 24, -0.0374894f }, { 2, 1.09036e-4f }, { 0, -2.40153e-5f } };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(t.taps[c.n], c.value, std::abs(c.value) * 1e-5f) << "tap " << c.n;
        EXPECT_EQ(t.taps[c.n], t.taps[decimatorTaps - 1 - c.n]) << "symmetry at " << c.n;
    }
    // The odd taps other than the centre vanish, as a half-band filter needs.
    for (int n = 1; n < 31; n += 2)
        EXPECT_LT(std::abs(t.taps[n]), 1e-16f) << "tap " << n;
    double sum = 0.0;
    for (float tap : t.taps)
        sum += tap;
    // Taps that sum to one give unity gain at zero frequency.
    EXPECT_NEAR(sum, 1.0, 1e-6);
}

TEST(Decimator, PassesTheAudioBandAndRejectsTheImageBand)
{
    const Taps t;
    for (double f = 0.0; f <= 0.2; f += 0.005)
        EXPECT_NEAR(responseDb(t.taps, f), 0.0, 0.001) << "at " << f;
    // At a quarter of the rate a half-band filter passes half the amplitude, about -6.02 dB.
    EXPECT_NEAR(responseDb(t.taps, 0.25), -6.02, 0.05);
    for (double f = 0.3; f <= 0.5; f += 0.002)
        EXPECT_LT(responseDb(t.taps, f), -80.0) << "at " << f;
}

// Both channels through their own decimators; the right one gets the input negated.
struct StereoDecimator
{
    Decimator left, right;
    StereoDecimator()
    {
        designHalfbandFir(left.taps);
        designHalfbandFir(right.taps);
    }
    void run(const float* in, float* outLeft, float* outRight, int n)
    {
        // n outputs take 2n inputs, so this 64-sample buffer limits n to 32.
        float negated[64];
        for (int k = 0; k < 2 * n; ++k)
            negated[k] = -in[k];
        decimate(left, right, in, negated, outLeft, outRight, n);
    }
};

TEST(Decimator, ConstantInputSettlesOnItselfAndSilenceOnExactZero)
{
    StereoDecimator d;
    float ones[64];
    std::fill(std::begin(ones), std::end(ones), 1.0f);
    float out[32], outRight[32];
    // Two runs of 64 ones fill the whole tap window with ones before the outputs are checked.
    d.run(ones, out, outRight, 32);
    d.run(ones, out, outRight, 32);
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_NEAR(out[i], 1.0f, 1e-6f);
        EXPECT_EQ(outRight[i], -out[i]);
    }

    const float zeros[64] {};
    // 31 outputs consume 62 zeros, one short of the window, so the window still holds a one.
    d.run(zeros, out, outRight, 31);
    EXPECT_NE(out[30], 0.0f); // the oldest tap still sees a one
    EXPECT_FALSE(isSilent(d.left));
    d.run(zeros, out, outRight, 1);
    EXPECT_EQ(out[0], 0.0f); // 32 outputs later the history is all zero
    EXPECT_TRUE(isSilent(d.left));
    EXPECT_TRUE(isSilent(d.right));
}

TEST(Decimator, SkippingSilenceKeepsThePositionDecimationWouldReach)
{
    StereoDecimator run, skipped;
    const float zeros[64] {};
    float out[32], outRight[32];
    for (const int n : { 5, 32, 1, 31, 17 })
    {
        run.run(zeros, out, outRight, n);
        // The sizes 5, 32, 1, 31 and 17 vary how far each call moves the position.
        skipSilence(skipped.left, n);
        EXPECT_EQ(skipped.left.position, run.left.position) << n;
    }
}

TEST(Decimator, ImpulseComesOutAsTheTapsInOrder)
{
    // Output i sees the impulse at window position 62 - (2i + 1), i.e. tap 61 - 2i.
    StereoDecimator d;
    float in[64] {};
    in[0] = 1.0f;
    float out[32], outRight[32];
    d.run(in, out, outRight, 32);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(out[i], d.left.taps[61 - 2 * i]) << i;
    // Output 31 would need tap -1, which does not exist, so it is zero.
    EXPECT_EQ(out[31], 0.0f);
}

} // namespace
} // namespace corvane
