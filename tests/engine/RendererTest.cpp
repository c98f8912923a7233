#include "processor/engine/Renderer.h"

#include "processor/engine/BlockProcessing.h"
#include "processor/engine/EffectLines.h"
#include "processor/engine/EngineLifecycle.h"
#include "processor/engine/Random.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace corvane
{
namespace
{
TEST(Renderer, ControlBuffersHoldEverySmootherStepOfTheCall)
{
    auto engine = testing::engineAt(48000.0);
    engine->skipWhenSilent = false; // a silent engine moves its smoothers without filling buffers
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
    engine->skipWhenSilent = false;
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

// An engine that skips its silence and one that renders everything, side by side through notes,
// their tails, a long silence in which settings change, and a note after it.
struct SilenceRun
{
    std::unique_ptr<SynthEngine> skipping = testing::engineAt(16000.0), working = testing::engineAt(16000.0);
    int silentBlocks = 0;

    SilenceRun()
    {
        working->skipWhenSilent = false;
        for (SynthEngine* e : { skipping.get(), working.get() })
        {
            e->params.reverbDecay = 0.6f;
            e->params.delayTime = 100.0f;
            e->params.delayFeedback = 0.3f;
            e->params.lfoRetrigger = false;
            e->params.lfoShape = 4; // sample and hold: the global generator draws all through the silence
            e->params.lfoRate = 30.0f;
            e->params.lfoToCutoff = 24.0f;
        }
    }

    // Renders `blocks` blocks of 100 samples on both engines, with `change` applied before each
    // and MIDI at the first; every output sample must match bit for bit.
    void render(int blocks, const std::function<void(SynthParams&, int)>& change = {},
                const std::vector<std::array<int, 3>>& events = {})
    {
        for (int block = 0; block < blocks; ++block)
        {
            float out[2][2][100];
            SynthEngine* engines[2] { skipping.get(), working.get() };
            for (int k = 0; k < 2; ++k)
            {
                SynthEngine& e = *engines[k];
                if (change)
                    change(e.params, block);
                setSmootherTargets(e, e.params);
                juce::MidiBuffer midi;
                if (block == 0)
                    for (const auto& [status, d1, d2] : events)
                        midi.addEvent(juce::MidiMessage(status, d1, d2), 0);
                if (k == 0 && holdsOnlySilence(e))
                    ++silentBlocks;
                processEngineBlock(e, out[k][0], out[k][1], 100, midi);
            }
            ASSERT_EQ(std::memcmp(out[0], out[1], sizeof out[0]), 0) << "block " << block;
        }
    }
};

TEST(SilentEngine, SkipsItsWorkWithTheResultAndStateOfRenderingEverything)
{
    SilenceRun run;
    run.render(50, {}, { { 0x90, 60, 100 }, { 0x90, 67, 90 } });
    run.render(10, {}, { { 0x80, 60, 0 }, { 0x80, 67, 0 } });
    run.render(1000); // the release, the delay's repeats and the reverb die away to exact zeros
    const int silentBefore = run.silentBlocks;
    EXPECT_GT(silentBefore, 100);

    // Settings move while nothing sounds: the smoothers glide, the chorus mix passes its threshold
    // both ways, the reverb retunes, the delay time slides.
    run.render(400, [](SynthParams& p, int block) {
        p.master = block < 200 ? -12.0f : 3.0f;
        p.cutoff = block < 100 ? 300.0f : 5000.0f;
        p.chorusMix = block < 150 ? 0.0f : 0.5f;
        p.reverbSize = 1.7f;
        p.delayTime = 900.0f;
    });
    EXPECT_GT(run.silentBlocks, silentBefore + 350);
    run.render(100, {}, { { 0x90, 64, 120 } });

    const SynthEngine& a = *run.skipping;
    const SynthEngine& b = *run.working;
    for (int k = 0; k < numControlSmoothers; ++k)
        EXPECT_EQ(a.controlSmoothers[k].current, b.controlSmoothers[k].current) << k;
    for (int k = 0; k < numEffectSmoothers; ++k)
        EXPECT_EQ(a.effectSmoothers[k].current, b.effectSmoothers[k].current) << k;
    EXPECT_EQ(a.globalLfoPhase, b.globalLfoPhase);
    EXPECT_EQ(a.globalLfoHeld, b.globalLfoHeld);
    EXPECT_EQ(a.globalLfoRandom, b.globalLfoRandom);
    EXPECT_EQ(a.chorus.phase, b.chorus.phase);
    EXPECT_EQ(a.decimatorLeft.position, b.decimatorLeft.position);
    EXPECT_EQ(a.delay.left.writePosition, b.delay.left.writePosition);
    EXPECT_EQ(a.chorus.right.writePosition, b.chorus.right.writePosition);
    for (int j = 0; j < numCombs; ++j)
        EXPECT_EQ(a.reverb.combs[j].writePosition, b.reverb.combs[j].writePosition) << j;
    EXPECT_EQ(a.reverb.allpasses[3].line.writePosition, b.reverb.allpasses[3].line.writePosition);
}

TEST(SilentEngine, OneSampleLeftInAnyLineKeepsTheEffectsRunning)
{
    const struct
    {
        const char* line;
        DelayLine& (*of)(SynthEngine&);
    } lines[] {
        { "chorus", [](SynthEngine& e) -> DelayLine& { return e.chorus.right; } },
        { "delay", [](SynthEngine& e) -> DelayLine& { return e.delay.right; } },
        { "allpass", [](SynthEngine& e) -> DelayLine& { return e.reverb.allpasses[1].line; } },
        { "comb", [](SynthEngine& e) -> DelayLine& { return e.reverb.combs[6]; } },
    };
    for (const auto& c : lines)
    {
        auto engine = testing::engineAt(16000.0);
        EXPECT_TRUE(holdsOnlySilence(*engine)) << c.line;
        DelayLine& line = c.of(*engine);
        writeLine(line, 1e-30f);
        countZeroWrites(line, 1);
        EXPECT_FALSE(holdsOnlySilence(*engine)) << c.line;
        // The sample travels on through the effects, which flush it to zero on the way; the
        // engine is silent again only after the line itself has been overwritten.
        float left[32], right[32];
        size_t written = 0;
        for (; !holdsOnlySilence(*engine) && written < 20 * 16000; written += 32)
            renderBlock(*engine, left, right, 32);
        EXPECT_GE(written, line.samples.size()) << c.line;
        EXPECT_TRUE(holdsOnlySilence(*engine)) << c.line;
    }

    // A bypassed chorus keeps what its lines hold, to be heard when its mix comes up again.
    auto engine = testing::engineAt(16000.0);
    engine->effectSmoothers[smoothChorusMix].current = engine->effectSmoothers[smoothChorusMix].target = 0.0f;
    writeLine(engine->chorus.left, 0.5f);
    countZeroWrites(engine->chorus.left, 1);
    float left[32], right[32];
    for (int call = 0; call < 200; ++call)
        renderBlock(*engine, left, right, 32);
    EXPECT_FALSE(holdsOnlySilence(*engine));
}
} // namespace
} // namespace corvane
