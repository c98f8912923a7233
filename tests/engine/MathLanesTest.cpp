#include "processor/engine/MathLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

namespace corvane
{
namespace
{
constexpr double pi = std::numbers::pi;

// sin(pi v) with v first brought into [-1/2, 1/2] by exact steps, so that the reference is exact
// at the zeros: the double sine of 2 pi t itself leaves a rest of 1e-16 there.
double sinHalfTurns(double v)
{
    v -= 2.0 * std::nearbyint(0.5 * v);
    if (std::fabs(v) > 0.5)
        v = std::copysign(1.0, v) - v;
    return std::sin(pi * v);
}

// A function of the engine against the double-precision standard function, over the range the
// engine uses it in (with a margin), and the largest relative error allowed there: a few units
// in the last place of a float (6e-8), far below what tuning or a filter response would show.
struct Accuracy
{
    const char* name;
    float (*engine)(float);
    double (*reference)(double);
    double from, to;
    double bound;
};

const Accuracy accuracies[] {
    // Pitch and cutoff: (note - 69) / 12 for notes far beyond 0..127 with bend, LFO and envelope.
    { "exp2", engineExp2, [](double x) { return std::exp2(x); }, -20.0, 22.0, 1.2e-7 },
    // Envelope, glide and smoother coefficients, and the delay and reverb low-passes at 1 kHz and up.
    { "exp", engineExp, [](double x) { return std::exp(x); }, -86.0, 0.0, 1.2e-7 },
    // Drive and master in dB times 0.05, and the reverb's comb gains.
    { "pow10", enginePow10, [](double x) { return std::pow(10.0, x); }, -4.5, 1.3, 1.5e-7 },
    // The cutoff in Hz over 440.
    { "log2", engineLog2, [](double x) { return std::log2(x); }, 1.0 / 440.0, 46.0, 3e-7 },
    // Oscillator and chorus phases, and pan angles.
    { "sinTurns", engineSinTurns, [](double t) { return sinHalfTurns(2.0 * t); }, 0.0, 1.0, 3e-7 },
    { "cosTurns", engineCosTurns, [](double t) { return sinHalfTurns(0.5 - 2.0 * t); }, 0.0, 0.25, 3e-7 },
    // The cutoff over the oversampled rate, from 10 Hz at 1.536 MHz up to the 0.45 limit.
    { "tanHalfTurns", engineTanHalfTurns, [](double h) { return std::tan(pi * h); }, 6e-6, 0.45, 3e-7 },
};

void PrintTo(const Accuracy& a, std::ostream* out)
{
    *out << a.name;
}

class MathLanesAccuracy : public ::testing::TestWithParam<Accuracy>
{
};

TEST_P(MathLanesAccuracy, StaysWithinAFewUnitsInTheLastPlaceOverItsRange)
{
    const Accuracy& a = GetParam();
    constexpr int steps = 1 << 20;
    double worst = 0.0, worstAt = a.from;
    for (int i = 0; i <= steps; ++i)
    {
        const float x = static_cast<float>(a.from + (a.to - a.from) * i / steps);
        const double truth = a.reference(static_cast<double>(x));
        const double got = static_cast<double>(a.engine(x));
        const double error = truth == 0.0 ? std::fabs(got) : std::fabs(got - truth) / std::fabs(truth);
        if (!(error <= worst)) // NaN counts as the worst
        {
            worst = error;
            worstAt = x;
        }
    }
    EXPECT_LE(worst, a.bound) << a.name << " at " << worstAt;
}

INSTANTIATE_TEST_SUITE_P(MathLanes, MathLanesAccuracy, ::testing::ValuesIn(accuracies),
                         [](const ::testing::TestParamInfo<Accuracy>& info) { return std::string(info.param.name); });

TEST(MathLanes, ExactWhereTheEngineReliesOnIt)
{
    // Whole octaves, 0 dB and unit values come out exact: drive and master at 0 dB leave the
    // signal untouched, and a cutoff of 440 Hz is note 69.
    for (int n = -20; n <= 20; ++n)
        EXPECT_EQ(engineExp2(static_cast<float>(n)), std::ldexp(1.0f, n)) << n;
    EXPECT_EQ(enginePow10(0.0f), 1.0f);
    EXPECT_EQ(engineExp(0.0f), 1.0f);
    for (int n = -8; n <= 5; ++n)
        EXPECT_EQ(engineLog2(std::ldexp(1.0f, n)), static_cast<float>(n)) << n;
    for (const float t : { 0.0f, 0.5f, 1.0f })
        EXPECT_EQ(engineSinTurns(t), 0.0f) << t;
    EXPECT_EQ(engineCosTurns(0.25f), 0.0f);
    EXPECT_EQ(engineTanHalfTurns(0.0f), 0.0f);
}

TEST(MathLanes, ArgumentsFarOutsideTheRangeGiveFiniteNormalResults)
{
    // A cutoff note far above or below the scale must still be limited by the control step, and
    // the low-pass coefficients at 1 kHz must stay 1 - (a tiny positive number).
    for (const float x : { 200.0f, 1e30f })
        EXPECT_TRUE(std::isnormal(engineExp2(x)) && engineExp2(x) > 1e38f) << x;
    for (const float x : { -200.0f, -1e30f })
    {
        EXPECT_TRUE(std::isnormal(engineExp2(x)) && engineExp2(x) < 1e-37f) << x;
        EXPECT_TRUE(std::isnormal(engineExp(x)) && engineExp(x) < 1e-37f) << x;
        EXPECT_TRUE(std::isnormal(enginePow10(x)) && enginePow10(x) < 1e-37f) << x;
    }
}
} // namespace
} // namespace corvane
