#include "processor/engine/Effects.h"

#include "processor/engine/Random.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/PlainEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace corvane
{
namespace
{
// An engine whose effect smoothers sit still at the given values, with no voices sounding.
std::unique_ptr<SynthEngine> effectsEngine(float chorusMix, float delayMix, float delaySamples, float reverbMix)
{
    auto engine = testing::engineAt(48000.0);
    const float values[numEffectSmoothers] { 1.0f, chorusMix, delayMix, delaySamples, reverbMix, 1.0f };
    for (int k = 0; k < numEffectSmoothers; ++k)
        engine->effectSmoothers[k].current = engine->effectSmoothers[k].target = values[k];
    return engine;
}

// Runs the effects over an input in chunks as the renderer does, returning the output.
void runEffects(SynthEngine& engine, std::vector<float>& left, std::vector<float>& right)
{
    for (size_t start = 0; start < left.size(); start += maxSubBlock)
    {
        const int n = static_cast<int>(std::min<size_t>(maxSubBlock, left.size() - start));
        applyEffects(engine, left.data() + start, right.data() + start, n);
    }
}

double sum(const std::vector<float>& x, size_t from, size_t to)
{
    double s = 0.0;
    for (size_t i = from; i < to; ++i)
        s += x[i];
    return s;
}

TEST(SoftClip, LeavesTheBodyAloneAndBendsPeaksBelowOne)
{
    const struct
    {
        float in, out;
    } cases[] { { 0.0f, 0.0f },       { 0.5f, 0.5f }, { 0.85f, 0.85f }, { -0.85f, -0.85f }, { 1.0f, 0.96667f },
                { -1.0f, -0.96667f }, { 1.3f, 1.0f }, { 7.0f, 1.0f },   { -40.0f, -1.0f } };
    for (const auto& c : cases)
        EXPECT_NEAR(softClip(c.in), c.out, 1e-5f) << c.in;
    EXPECT_EQ(softClip(1.3f), 1.0f);
    EXPECT_EQ(softClip(-2.0f), -1.0f);
    EXPECT_NEAR(softClip(0.8500001f), 0.85f, 1e-6f); // continuous at the knee
    float previous = 0.0f;
    for (float x = 0.0f; x < 2.0f; x += 0.001f)
    {
        EXPECT_GE(softClip(x), previous) << x;
        previous = softClip(x);
    }
}

TEST(CubicRead, InterpolatesBetweenStoredSamplesFromTheWritePosition)
{
    DelayLine line;
    line.samples.assign(20, 0.0f);
    for (int k = 0; k < 27; ++k) // wraps once: sample k holds the value k
        writeLine(line, static_cast<float>(k));
    // A four-point cubic reproduces a ramp exactly; t samples back from 27 is 27 - t.
    for (float t : { 2.0f, 2.5f, 5.25f, 9.0f, 16.75f, 17.0f })
        EXPECT_FLOAT_EQ(cubicRead(line, t), 27.0f - t) << t;
    EXPECT_EQ(limitToLine(line, 100.0f), 17.0f);
    EXPECT_EQ(limitToLine(line, 0.5f), 2.0f);
    EXPECT_EQ(limitToLine(line, 8.5f), 8.5f);
}

TEST(PingPongDelay, EchoesAlternateWithHalvingLowPassedRepeats)
{
    const size_t t = 1000;
    auto engine = effectsEngine(0.0f, 1.0f, static_cast<float>(t), 0.0f);
    engine->params.delayFeedback = 0.5f;
    std::vector<float> left(4 * t + 100, 0.0f), right(4 * t + 100, 0.0f);
    left[0] = right[0] = 0.5f; // a click of 0.5 stays below the clipper's knee
    runEffects(*engine, left, right);

    const float c = engine->delay.lowpassCoefficient;
    EXPECT_EQ(left[0], 0.5f);
    EXPECT_EQ(right[0], 0.5f);
    // First repeat: the unfiltered mono sum on the left only.
    EXPECT_EQ(left[t], 0.5f);
    EXPECT_EQ(sum(left, 1, t) + sum(left, t + 1, 2 * t), 0.0);
    EXPECT_EQ(sum(right, 1, 2 * t), 0.0);
    // Second: on the right, low-passed once and halved.
    EXPECT_NEAR(right[2 * t], 0.25f * c, 1e-7f);
    EXPECT_NEAR(sum(right, 2 * t, 3 * t), 0.25, 1e-5);
    EXPECT_EQ(sum(left, 2 * t, 3 * t), 0.0);
    // Third: back on the left, low-passed twice and halved again.
    EXPECT_NEAR(left[3 * t], 0.125f * c * c, 1e-7f);
    EXPECT_NEAR(sum(left, 3 * t, 4 * t), 0.125, 1e-5);
    EXPECT_NEAR(sum(right, 3 * t, 4 * t), 0.0, 1e-12);
}

TEST(Chorus, DelaysSwingBetween7And17MillisecondsInOppositeDirections)
{
    for (const auto& [phase, leftMs, rightMs] : { std::tuple { 0.25f, 17, 7 }, std::tuple { 0.75f, 7, 17 } })
    {
        auto engine = effectsEngine(1.0f, 0.0f, 1000.0f, 0.0f);
        engine->params.chorusDepth = 1.0f;
        engine->params.chorusRate = 0.0f; // hold the sweep where the test put it
        engine->chorus.phase = phase;
        std::vector<float> left(1000, 0.0f), right(1000, 0.0f);
        left[0] = right[0] = 0.6f;
        runEffects(*engine, left, right);
        // The chorus writes before it reads, so a delay of d samples shows at d - 1.
        const size_t dl = static_cast<size_t>(leftMs * 48 - 1), dr = static_cast<size_t>(rightMs * 48 - 1);
        EXPECT_NEAR(left[0], 0.4f, 1e-6f); // dry normalised by 1 + 0.5 * mix
        EXPECT_NEAR(left[dl], 0.4f, 1e-6f) << phase;
        EXPECT_NEAR(right[dr], 0.4f, 1e-6f) << phase;
        EXPECT_NEAR(sum(left, 1, 1000), 0.4, 1e-5) << phase;
        EXPECT_NEAR(sum(right, 1, 1000), 0.4, 1e-5) << phase;
    }
}

TEST(Chorus, AtZeroMixIsBypassedAndKeepsItsLines)
{
    auto engine = effectsEngine(0.0001f, 0.0f, 1000.0f, 0.0f);
    engine->chorus.phase = 0.3f;
    engine->chorus.left.samples[5] = 0.7f;
    std::vector<float> left { 0.1f, -0.2f, 0.3f }, right { 0.4f, 0.5f, -0.6f };
    const auto inLeft = left, inRight = right;
    runEffects(*engine, left, right);
    EXPECT_EQ(left, inLeft);
    EXPECT_EQ(right, inRight);
    EXPECT_EQ(engine->chorus.phase, 0.3f);
    EXPECT_EQ(engine->chorus.left.writePosition, 0u);
    EXPECT_EQ(engine->chorus.left.samples[5], 0.7f);
}

TEST(Effects, ExtremeFeedbackAndDecayStayFiniteAndBounded)
{
    auto engine = effectsEngine(1.0f, 1.0f, 100.0f, 1.0f);
    engine->params.delayFeedback = 0.95f;
    engine->params.reverbDecay = 20.0f;
    engine->params.reverbDamping = 0.0f;
    engine->params.chorusDepth = 1.0f;
    engine->params.chorusRate = 5.0f;
    engine->effectSmoothers[smoothMasterGain].current = engine->effectSmoothers[smoothMasterGain].target = 3.98f;
    engine->effectSmoothers[smoothReverbSize].target = 2.0f; // glides while it rings
    uint32_t noise = 1;
    std::vector<float> left(48000 * 4), right(48000 * 4);
    for (size_t i = 0; i < 48000; ++i)
    {
        left[i] = 2.0f * randomUnit(noise) - 1.0f;
        right[i] = 2.0f * randomUnit(noise) - 1.0f;
    }
    runEffects(*engine, left, right);
    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i])) << i;
        ASSERT_LE(std::abs(left[i]), 1.0f);
        ASSERT_LE(std::abs(right[i]), 1.0f);
    }
    EXPECT_GT(testing::peak(left, left.size() - 4800, left.size()), 0.01f); // still ringing after 3 s
}

// Bursts and silences through every setting, with the smoothers gliding and the lines as short as
// low rates make them, against the chain taken one read at a time.
TEST(Effects, MatchThePlainChainBitForBitWhateverTheyReadAhead)
{
    std::mt19937 rng(7);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (const double rate : { 1000.0, 8000.0, 48000.0 })
        for (int scenario = 0; scenario < 8; ++scenario)
        {
            auto engine = testing::engineAt(rate);
            SynthParams& p = engine->params;
            p.chorusMix = scenario % 3 == 0 ? 0.0f : uniform(0.0f, 1.0f);
            p.chorusRate = uniform(0.05f, 5.0f);
            p.chorusDepth = uniform(0.0f, 1.0f);
            p.delayMix = uniform(0.0f, 1.0f);
            p.delayTime = uniform(1.0f, 2000.0f);
            p.delayFeedback = uniform(0.0f, 0.95f);
            p.reverbMix = uniform(0.0f, 1.0f);
            p.reverbSize = uniform(0.3f, 2.0f);
            p.reverbDecay = uniform(0.1f, 10.0f);
            p.reverbDamping = uniform(0.0f, 1.0f);
            p.master = uniform(-12.0f, 12.0f);
            setSmootherTargets(*engine, p);
            if (scenario % 2 == 0) // settled at the start, or gliding from the defaults
                for (Smoother& s : engine->effectSmoothers)
                    s.current = s.target;
            auto plain = std::make_unique<SynthEngine>(*engine);

            uint32_t noise = static_cast<uint32_t>(scenario + 1);
            for (int call = 0; call < 400; ++call)
            {
                const int n = 1 + static_cast<int>(xorshift32(noise) % maxSubBlock);
                float left[maxSubBlock] {}, right[maxSubBlock] {};
                if (call % 50 < 10) // bursts, then the tails on their own
                    for (int i = 0; i < n; ++i)
                    {
                        left[i] = 2.0f * randomUnit(noise) - 1.0f;
                        right[i] = 2.0f * randomUnit(noise) - 1.0f;
                    }
                float plainLeft[maxSubBlock], plainRight[maxSubBlock];
                std::copy(left, left + n, plainLeft);
                std::copy(right, right + n, plainRight);
                applyEffects(*engine, left, right, n);
                testing::applyPlainEffects(*plain, plainLeft, plainRight, n);
                ASSERT_EQ(std::memcmp(left, plainLeft, sizeof(float) * static_cast<size_t>(n)), 0)
                    << rate << " Hz, scenario " << scenario << ", call " << call;
                ASSERT_EQ(std::memcmp(right, plainRight, sizeof(float) * static_cast<size_t>(n)), 0)
                    << rate << " Hz, scenario " << scenario << ", call " << call;
            }
            EXPECT_EQ(engine->chorus.phase, plain->chorus.phase);
            EXPECT_EQ(engine->delay.lowpassLeft, plain->delay.lowpassLeft);
            EXPECT_EQ(engine->reverb.dampingStates[7], plain->reverb.dampingStates[7]);
        }
}
} // namespace
} // namespace corvane
