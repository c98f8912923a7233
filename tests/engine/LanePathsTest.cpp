/*
 * Checks that every SIMD lane path this processor can run gives exactly the same bits as the plain
 * code. The first test renders many random voices through a path's renderVoices kernel and through
 * renderPlainVoice one voice at a time. It then compares the output samples and the full voice
 * state bit for bit. The second test runs whole engines through fixed MIDI workloads on a path and
 * on SSE2 and compares every output sample. EveryLanePath supplies the path and skips any the CPU
 * lacks. VoiceScenario builds the random inputs, and expectSameVoice compares state field by
 * field.
 */
#include "processor/engine/LanePaths.h"

#include "processor/engine/BlockProcessing.h"
#include "processor/engine/EngineLifecycle.h"
#include "processor/engine/Renderer.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/PlainVoice.h"
#include "tests/engine/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace corvane
{
namespace
{
using namespace corvane::testing;

// Compares bit patterns rather than values, so +0 and -0 differ and a NaN matches only an
// identical NaN.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A path is tested only where this processor can run it; the others are skipped by name.
class EveryLanePath : public ::testing::TestWithParam<LanePath>
{
protected:
    void SetUp() override
    {
        if (!cpuSupports(GetParam()))
            GTEST_SKIP() << lanePathName(GetParam()) << " is not supported by this processor";
    }
};

// GoogleTest parameter names may hold only letters, digits and underscores, so the hyphens in the
// path name are removed.
std::string pathName(const ::testing::TestParamInfo<LanePath>& info)
{
    std::string name = lanePathName(info.param);
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
}

// Voices in every state, with settings and control values anywhere in their ranges, drawn from a
// seeded generator.
struct VoiceScenario
{
    SynthParams params;
    ControlBuffers controls;
    std::vector<SynthVoice> voices;
    float rate;

    explicit VoiceScenario(uint32_t seed)
    {
        // Each scenario depends only on its seed, so a failure reported as "scenario N" can be
        // rebuilt.
        std::mt19937 rng(seed);
        const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        const auto integer = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const auto chance = [&](float p) { return uniform(0.0f, 1.0f) < p; };
        const auto oscillator = [&] {
            // The waveform is drawn from 0..3 with a 5% chance of 7. Level is exactly 0 one time
            // in five, so the silent-oscillator case comes up.
            return OscParams { chance(0.05f) ? 7 : integer(0, 3),
                               integer(-3, 3),
                               integer(-12, 12),
                               uniform(-100.0f, 100.0f),
                               chance(0.2f) ? 0.0f : uniform(0.0f, 1.0f),
                               uniform(0.05f, 0.95f),
                               integer(1, 8),
                               uniform(0.0f, 100.0f),
                               uniform(0.0f, 1.0f) };
        };
        const auto envelope = [&] {
            return EnvParams { chance(0.3f) ? 0.0f : uniform(0.0f, 0.05f), uniform(0.0f, 0.2f), uniform(0.0f, 1.0f),
                               uniform(0.0f, 0.1f) };
        };
        // The rate is one of five fixed values, from 2 kHz up to 384 kHz.
        rate = std::vector<float> { 2000.0f, 16000.0f, 88200.0f, 96000.0f, 384000.0f }[integer(0, 4)];
        params.osc1 = oscillator();
        params.osc2 = oscillator();
        params.sub = chance(0.4f) ? 0.0f : uniform(0.0f, 1.0f);
        params.noise = chance(0.5f) ? 0.0f : uniform(0.0f, 1.0f);
        // The filter type is drawn from 0..3 with a 5% chance of 6.
        params.filterType = chance(0.05f) ? 6 : integer(0, 3);
        params.resonance = uniform(0.0f, 1.0f);
        params.drive = uniform(0.0f, 24.0f);
        params.keyTrack = uniform(0.0f, 1.0f);
        params.filterEnvAmount = uniform(-48.0f, 48.0f);
        params.velocityToCutoff = uniform(0.0f, 24.0f);
        params.ampEnv = envelope();
        params.filterEnv = envelope();
        params.velocityToAmp = uniform(0.0f, 1.0f);
        params.lfoShape = integer(0, 5);
        params.lfoRate = uniform(0.05f, 40.0f);
        params.lfoRetrigger = chance(0.5f);
        params.lfoToPitch = uniform(-12.0f, 12.0f);
        params.lfoToCutoff = uniform(-48.0f, 48.0f);
        params.lfoToPulseWidth = uniform(-0.5f, 0.5f);
        params.glide = chance(0.5f) ? 0.0f : uniform(0.0f, 2.0f);

        // Each control buffer holds a constant or a ramp, so that sources switch at either end.
        const float ranges[numControlBuffers][2] { { 0, 140 },       { 0, 1 },    { 1, 16 }, { 0, 1 },
                                                   { 0, 1 },         { 0, 1 },    { 0, 1 },  { 0.05f, 0.95f },
                                                   { 0.05f, 0.95f }, { -24, 24 }, { 0, 1 },  { -1, 1 } };
        // Row k of ranges gives the bounds for control buffer k. Sample i is from + (to - from) ·
        // i / (size - 1), so index 0 holds from and the last index holds to. Half the time to
        // equals from, which gives a constant buffer.
        for (int k = 0; k < numControlBuffers; ++k)
        {
            const float from = uniform(ranges[k][0], ranges[k][1]);
            const float to = chance(0.5f) ? from : uniform(ranges[k][0], ranges[k][1]);
            for (int i = 0; i < controlBufferSize; ++i)
                controls[k][i] = from + (to - from) * static_cast<float>(i) / (controlBufferSize - 1);
        }
        // One scenario in five has the osc 1 level control at zero throughout.
        if (chance(0.2f))
            std::fill(std::begin(controls[controlOsc1Level]), std::end(controls[controlOsc1Level]), 0.0f);

        // Between one voice and numVoices voices are drawn.
        voices.resize(static_cast<size_t>(integer(1, numVoices)));
        for (SynthVoice& v : voices)
        {
            // OR-ing 1 makes the random state odd, so it is never zero.
            v = startedVoice(params, integer(0, 127), uniform(0.01f, 1.0f), static_cast<uint32_t>(rng()) | 1u);
            // Half the voices keep their pitch; the other half glide toward a random note.
            v.targetPitch = chance(0.5f) ? v.currentPitch : static_cast<float>(integer(0, 127));
            v.lfoPhase = uniform(0.0f, 1.0f);
            v.subPhase = uniform(0.0f, 1.0f);
            for (Envelope* env : { &v.ampEnv, &v.filterEnv })
            {
                // Envelope stage and level are drawn independently, so combinations such as idle
                // at a nonzero level also come up.
                env->stage = integer(stageIdle, stageRelease);
                env->level = uniform(0.0f, 1.0f);
            }
            for (FilterState* f : { &v.filterLeft, &v.filterRight })
                *f = { uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1) };
        }
    }
};

// Compares the state a render carries forward, mostly bit for bit. Unison phases are compared
// across all maxUnison slots, but increments and left gains only for the first count voices.
void expectSameVoice(const SynthVoice& a, const SynthVoice& b, const std::string& where)
{
    const auto same = [&](float x, float y, const char* field) {
        EXPECT_TRUE(sameBits(x, y)) << where << field << ": " << x << " and " << y;
    };
    EXPECT_EQ(a.active, b.active) << where;
    same(a.currentPitch, b.currentPitch, "pitch");
    same(a.lfoPhase, b.lfoPhase, "lfo phase");
    same(a.lfoHeld, b.lfoHeld, "lfo held");
    same(a.subPhase, b.subPhase, "sub phase");
    EXPECT_EQ(a.randomState, b.randomState) << where;
    for (const auto& [x, y] : { std::pair { &a.ampEnv, &b.ampEnv }, std::pair { &a.filterEnv, &b.filterEnv } })
    {
        EXPECT_EQ(x->stage, y->stage) << where;
        same(x->level, y->level, "envelope level");
        same(x->decayOffset, y->decayOffset, "envelope coefficient");
    }
    for (const auto& [x, y] : { std::pair { &a.osc1, &b.osc1 }, std::pair { &a.osc2, &b.osc2 } })
    {
        EXPECT_EQ(x->count, y->count) << where;
        for (int k = 0; k < maxUnison; ++k)
            same(x->phase[k], y->phase[k], "phase");
        for (int k = 0; k < x->count; ++k)
        {
            same(x->increment[k], y->increment[k], "increment");
            same(x->gainLeft[k], y->gainLeft[k], "gain");
        }
    }
    for (const auto& [x, y] :
         { std::pair { &a.filterLeft, &b.filterLeft }, std::pair { &a.filterRight, &b.filterRight } })
        for (const auto field : { &FilterState::ic1, &FilterState::ic2, &FilterState::s0, &FilterState::s3 })
            same(x->*field, y->*field, "filter state");
}

// Voices side by side, in groups of the path's width or narrower, with either oscillator layout,
// give each voice the bits it gets alone from the plain code, summed in voice order.
TEST_P(EveryLanePath, RendersVoicesAsThePlainVoiceDoesBitForBit)
{
    const LaneKernels& kernels = laneKernels(GetParam());
    for (uint32_t seed = 1; seed <= 400; ++seed)
    {
        VoiceScenario s(seed);
        // The plain copy is taken before any rendering, so both sides start from identical state.
        std::vector<SynthVoice> plain = s.voices;
        std::vector<SynthVoice*> lanes;
        for (SynthVoice& v : s.voices)
            lanes.push_back(&v);
        VoiceScratch scratch;
        // Blocks of differing lengths, full and short, check that state carries across calls the
        // same way on both sides.
        for (const int count : { 64, 6, 64, 2, 33 })
        {
            float left[controlBufferSize], right[controlBufferSize], plainLeft[controlBufferSize],
                plainRight[controlBufferSize];
            // All four buffers start with the same pattern 0, 0.25, …, 1, so the comparison also
            // covers how the voices add into what is already there.
            for (int i = 0; i < controlBufferSize; ++i)
                left[i] = right[i] = plainLeft[i] = plainRight[i] = 0.25f * static_cast<float>(i % 5);
            kernels.renderVoices(lanes.data(), static_cast<int>(lanes.size()), s.params, s.controls, s.rate, left,
                                 right, count, scratch);
            // Plain rendering skips inactive voices and processes the voices in index order.
            for (SynthVoice& v : plain)
                if (v.active)
                    renderPlainVoice(v, s.params, s.controls, s.rate, plainLeft, plainRight, count);
            for (int i = 0; i < count; ++i)
                ASSERT_TRUE(sameBits(left[i], plainLeft[i]) && sameBits(right[i], plainRight[i]))
                    << "scenario " << seed << " with " << lanes.size() << " voices, " << count << " samples, at " << i
                    << ": " << left[i] << " / " << right[i] << " against " << plainLeft[i] << " / " << plainRight[i];
            // Voices that ended drop out, as the renderer leaves them out.
            lanes.erase(std::remove_if(lanes.begin(), lanes.end(), [](SynthVoice* v) { return !v->active; }),
                        lanes.end());
        }
        // After all five blocks, every voice's full state must match its plain copy.
        for (size_t v = 0; v < plain.size(); ++v)
            expectSameVoice(s.voices[v], plain[v],
                            "scenario " + std::to_string(seed) + " voice " + std::to_string(v) + " ");
        // The first failing seed stops the run, which keeps the output to one scenario.
        if (HasFailure())
            return;
    }
}

// The benchmark's workloads, whole engines with notes, controllers and effects, rendered on a
// path and on SSE2.
struct Workload
{
    const char* name;
    void (*setUp)(SynthParams&);
    // Each note is switched on at block 0 and, unless releaseAfterBlock is -1, switched off at
    // that block.
    int notes;
    int releaseAfterBlock; // -1: held
};

const Workload workloads[] {
    { "DefaultOneNote", [](SynthParams&) {}, 1, -1 },
    { "DefaultSixteenNotes", [](SynthParams&) {}, 16, -1 },
    { "Heaviest",
      [](SynthParams& p) {
          p.osc1.unison = p.osc2.unison = 8;
          p.osc2.level = 0.5f;
          p.sub = 0.3f;
          p.noise = 0.2f;
          p.drive = 24.0f;
          p.chorusMix = 0.5f;
          p.delayMix = 0.3f;
          p.reverbMix = 0.3f;
      },
      16, -1 },
    { "Tail", [](SynthParams&) {}, 16, 1 },
    { "FiveNotesStateVariableGlobalLfo",
      [](SynthParams& p) {
          p.filterType = filterBandpass12;
          p.lfoRetrigger = false;
          p.lfoShape = 4;
          p.lfoToCutoff = 24.0f;
          p.glide = 0.05f;
      },
      5, 20 },
};

std::vector<float> renderWorkload(const Workload& w, LanePath path)
{
    // A new engine starts on the widest path; the test then switches it to the path under test.
    auto engine = createEngine(48000.0);
    EXPECT_EQ(engine->lanePath, widestLanePath());
    EXPECT_TRUE(useLanePath(*engine, path));
    w.setUp(engine->params);
    // Runs after setUp, so the smoothers aim at the edited parameters.
    setSmootherTargets(*engine, engine->params);
    std::vector<float> out;
    float left[256], right[256];
    // 120 blocks of 256 samples; each block appends 256 left samples and then 256 right samples.
    for (int block = 0; block < 120; ++block)
    {
        juce::MidiBuffer midi;
        for (int k = 0; k < w.notes; ++k)
        {
            // One note plays 60; otherwise notes climb in thirds from 36, so 16 notes span 36..81.
            const int note = w.notes == 1 ? 60 : 36 + 3 * k;
            if (block == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, note, 0.8f), 7 * k);
            if (block == w.releaseAfterBlock)
                midi.addEvent(juce::MidiMessage::noteOff(1, note), 11 * k);
        }
        // A pitch-wheel move at block 30 and a full mod-wheel (CC 1) at block 40 change the
        // controls mid-render.
        if (block == 30)
            midi.addEvent(juce::MidiMessage::pitchWheel(1, 12000), 100);
        if (block == 40)
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 1, 127), 3);
        // Zeroed each block, so both renders start every block from the same contents.
        std::fill(std::begin(left), std::end(left), 0.0f);
        std::fill(std::begin(right), std::end(right), 0.0f);
        processEngineBlock(*engine, left, right, 256, midi);
        out.insert(out.end(), std::begin(left), std::end(left));
        out.insert(out.end(), std::begin(right), std::end(right));
    }
    return out;
}

TEST_P(EveryLanePath, RendersTheWorkloadsAsSse2DoesBitForBit)
{
    for (const Workload& w : workloads)
    {
        // SSE2 is the reference; when the parameter is SSE2 itself, both renders take the same
        // path.
        const std::vector<float> sse2 = renderWorkload(w, LanePath::sse2);
        const std::vector<float> path = renderWorkload(w, GetParam());
        ASSERT_EQ(path.size(), sse2.size());
        size_t differing = 0;
        for (size_t i = 0; i < path.size(); ++i)
            differing += sameBits(path[i], sse2[i]) ? 0 : 1;
        EXPECT_EQ(differing, 0u) << w.name;
    }
}

// One instance is created per entry of allLanePaths, each named by pathName.
INSTANTIATE_TEST_SUITE_P(LanePaths, EveryLanePath, ::testing::ValuesIn(allLanePaths), pathName);
} // namespace
} // namespace corvane
