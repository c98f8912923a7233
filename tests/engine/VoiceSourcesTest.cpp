#include "processor/engine/VoiceRenderer.h"

#include "processor/engine/EngineLifecycle.h"
#include "processor/engine/LanePaths.h"
#include "tests/engine/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane
{
namespace
{
using namespace corvane::testing;

constexpr float rate = 96000.0f;

struct PitchCase
{
    const char* name;
    int32_t wave, octave, semitone;
    float fine, osc1Level, sub;
    double expectedHz;
};

class VoicePitch : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P(VoicePitch, FundamentalIsWhereTheTuningPutsIt)
{
    const PitchCase& c = GetParam();
    SynthParams params = plainSineParams();
    params.osc1.wave = c.wave;
    params.osc1.octave = c.octave;
    params.osc1.semitone = c.semitone;
    params.osc1.fine = c.fine;
    params.osc1.level = c.osc1Level;
    params.sub = c.sub;
    ControlBuffers controls;
    settleControls(controls, params);
    SynthVoice voice = startedVoice(params, 69);
    const StereoRender out = renderFor(voice, params, controls, rate, static_cast<int>(rate));
    EXPECT_NEAR(measuredFrequency(out.left, 2000, out.left.size(), rate), c.expectedHz, 0.5);
    EXPECT_NEAR(measuredFrequency(out.right, 2000, out.right.size(), rate), c.expectedHz, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    HeldA4, VoicePitch,
    ::testing::Values(
        PitchCase { "SineA4", waveSine, 0, 0, 0.0f, 1.0f, 0.0f, 440.0 },
        PitchCase { "SawOctaveUp", waveSaw, 1, 0, 0.0f, 1.0f, 0.0f, 880.0 },
        PitchCase { "TriangleFifthDown", waveTriangle, 0, -7, 0.0f, 1.0f, 0.0f, 440.0 * std::pow(2.0, -7.0 / 12.0) },
        PitchCase { "SineHundredCentsUp", waveSine, 0, 0, 100.0f, 1.0f, 0.0f, 440.0 * std::pow(2.0, 1.0 / 12.0) },
        PitchCase { "SubAloneOneOctaveDown", waveSine, 0, 0, 0.0f, 0.0f, 1.0f, 220.0 },
        PitchCase { "SubFollowsOscillatorOneTuning", waveSine, 1, 0, 0.0f, 0.0f, 1.0f, 440.0 }),
    [](const ::testing::TestParamInfo<PitchCase>& info) { return std::string(info.param.name); });

TEST(VoiceSources, SilentOscillatorStandsStillAndResumesFromItsPhases)
{
    SynthParams params = plainSineParams();
    params.osc2 = { waveSaw, 0, 0, 0.0f, 0.0f, 0.5f, 3, 10.0f, 0.5f };
    ControlBuffers controls;
    settleControls(controls, params);
    SynthVoice voice = startedVoice(params, 60);
    float before[maxUnison];
    std::copy(voice.osc2.phase, voice.osc2.phase + maxUnison, before);
    renderFor(voice, params, controls, rate, 640);
    for (int k = 0; k < maxUnison; ++k)
        EXPECT_EQ(voice.osc2.phase[k], before[k]);

    // Audible at the end of the sub-block only: the whole sub-block plays and the phases move on.
    for (int i = 0; i < controlBufferSize; ++i)
        controls[controlOsc2Level][i] = static_cast<float>(i) / static_cast<float>(controlBufferSize - 1);
    renderFor(voice, params, controls, rate, controlBufferSize);
    for (int k = 0; k < 3; ++k)
        EXPECT_NE(voice.osc2.phase[k], before[k]);
}

// Oscillator 1 four octaves up on the highest note, at a low rate: its step would pass the
// Nyquist limit many times over.
class VoicePitchLimits : public ::testing::Test
{
protected:
    static constexpr float lowRate = 8000.0f;
    SynthParams params = raisedFourOctaves();
    ControlBuffers controls;
    SynthVoice voice;

    static SynthParams raisedFourOctaves()
    {
        SynthParams p = plainSineParams();
        p.osc1.octave = 3;
        p.osc1.semitone = 12;
        return p;
    }

    // Starts the highest note once the test has adjusted `params`.
    void startHighestNote()
    {
        settleControls(controls, params);
        voice = startedVoice(params, 127);
    }
};

TEST_F(VoicePitchLimits, IncrementStopsAtPointFortyNine)
{
    params.osc1.unison = 2;
    params.osc1.detune = 100.0f;
    startHighestNote();
    renderFor(voice, params, controls, lowRate, 4);
    EXPECT_EQ(voice.osc1.increment[0], 0.49f);
    EXPECT_EQ(voice.osc1.increment[1], 0.49f);
}

TEST_F(VoicePitchLimits, SubPhaseStaysInItsCycleWhenItStepsMoreThanACycle)
{
    // At this pitch and rate the sub steps 12.5 cycles per sample. Dropping a single cycle would
    // let the phase grow without bound, and the parabola then gives values far beyond +-1.
    params.osc1.level = 0.0f;
    params.sub = 1.0f;
    startHighestNote();
    for (int block = 0; block < 100; ++block)
    {
        renderFor(voice, params, controls, lowRate, controlBufferSize);
        ASSERT_GE(voice.subPhase, 0.0f) << "block " << block;
        ASSERT_LE(voice.subPhase, 1.0f) << "block " << block;
    }
}

TEST(VoiceLfo, RetriggeredSquareStartsHighAndMovesThePitch)
{
    SynthParams params = plainSineParams();
    params.lfoShape = 3;
    params.lfoRate = 1.0f;
    params.lfoToPitch = 12.0f;
    ControlBuffers controls;
    settleControls(controls, params);
    SynthVoice voice = startedVoice(params, 57);
    renderFor(voice, params, controls, rate, 4); // one control step
    EXPECT_FLOAT_EQ(voice.osc1.increment[0], 440.0f / rate);
    EXPECT_FLOAT_EQ(voice.lfoPhase, 4.0f / rate);

    // Half a cycle later the square is low: an octave below the note.
    renderFor(voice, params, controls, rate, static_cast<int>(rate / 2) + 4);
    EXPECT_FLOAT_EQ(voice.osc1.increment[0], 110.0f / rate);
}

TEST(VoiceLfo, WithoutRetriggerTheGlobalLfoAndModWheelMoveThePitch)
{
    SynthParams params = plainSineParams();
    params.lfoRetrigger = false;
    ControlBuffers controls;
    settleControls(controls, params, 2.0f, 1.0f);
    std::fill(std::begin(controls[controlGlobalLfo]), std::end(controls[controlGlobalLfo]), -1.0f);
    SynthVoice voice = startedVoice(params, 69);
    renderFor(voice, params, controls, rate, 4);
    // Bend +2 semitones, the wheel's half semitone of vibrato at LFO -1.
    EXPECT_FLOAT_EQ(voice.osc1.increment[0], 440.0f * std::exp2(1.5f / 12.0f) / rate);
}

// The cents between a frequency and its exact value.
double centsOff(double got, double exact)
{
    return 1200.0 * std::log2(got / exact);
}

TEST(VoiceTuning, EveryCopyOfEveryNoteIsWithinAHundredthOfACentOverTheBendAndLfoRanges)
{
    // A high rate keeps the highest pitch (note 127, bend +24, LFO +12.5) below the 0.49 limit.
    constexpr float highRate = 384000.0f;
    SynthParams params = plainSineParams();
    params.osc1.unison = maxUnison;
    params.osc1.detune = 100.0f;
    params.lfoRetrigger = false;
    params.lfoToPitch = 12.0f;
    double worst = 0.0;
    for (const float bend : { -24.0f, -11.3f, 0.0f, 7.7f, 24.0f })
        for (const float lfo : { -1.0f, -0.41f, 0.0f, 0.63f, 1.0f })
        {
            ControlBuffers controls;
            settleControls(controls, params, bend, 1.0f);
            std::fill(std::begin(controls[controlGlobalLfo]), std::end(controls[controlGlobalLfo]), lfo);
            for (int note = 0; note <= 127; ++note)
            {
                SynthVoice voice = startedVoice(params, note);
                renderFor(voice, params, controls, highRate, controlInterval);
                const double pitch = note + bend + (0.5 + params.lfoToPitch) * lfo;
                for (int k = 0; k < maxUnison; ++k)
                {
                    const double cents = 100.0 * (2.0 * k / (maxUnison - 1) - 1.0) * 0.5;
                    const double exact = 440.0 * std::exp2((pitch - 69.0) / 12.0 + cents / 1200.0) / highRate;
                    worst = std::max(worst, std::fabs(centsOff(voice.osc1.increment[k], exact)));
                }
            }
        }
    EXPECT_LT(worst, 0.01);
}

TEST(VoiceCutoff, FilterCoefficientPutsTheCutoffWithinAHundredthOfACentOfTheParameter)
{
    // From the parameter in Hz through the smoother's note to the coefficient a control step
    // gives the filter: g = tan(pi fc / rate), so the cutoff the filter has is atan(g) rate / pi.
    double worst = 0.0;
    for (const double hostRate : { 44100.0, 48000.0, 192000.0 })
    {
        auto engine = createEngine(hostRate);
        for (int i = 0; i <= 400; ++i)
        {
            const float hz = static_cast<float>(20.0 * std::pow(1000.0, i / 400.0));
            engine->params.cutoff = hz;
            setSmootherTargets(*engine, engine->params);
            SynthParams params = plainSineParams();
            params.cutoff = hz;
            ControlBuffers controls;
            settleControls(controls, params);
            std::fill(std::begin(controls[controlCutoffNote]), std::end(controls[controlCutoffNote]),
                      engine->controlSmoothers[smoothCutoffNote].target);
            SynthVoice voice = startedVoice(params, 60);
            SynthVoice* const one[] { &voice };
            float left[controlInterval] {}, right[controlInterval] {};
            VoiceScratch scratch;
            laneKernels(LanePath::sse2)
                .renderVoices(one, 1, params, controls, engine->oversampledRate, left, right, controlInterval, scratch);
            // A lone voice renders in the first lane of a four-lane group.
            const double g = scratch.groups<4>()[0].steps[0].g[0];
            const double filterHz = std::atan(g) * engine->oversampledRate / std::numbers::pi;
            worst = std::max(worst, std::fabs(centsOff(filterHz, hz)));
        }
    }
    EXPECT_LT(worst, 0.01);
}

TEST(VoiceGlide, PitchApproachesTheTargetOncePerControlStep)
{
    SynthParams params = plainSineParams();
    params.glide = 0.1f;
    ControlBuffers controls;
    settleControls(controls, params);
    SynthVoice voice = startedVoice(params, 60);
    voice.targetPitch = 72.0f;
    const double c = 1.0 - std::exp(-1.0 / (0.1 * rate * 0.25));
    const double perStep = 1.0 - std::pow(1.0 - c, 4.0);
    renderFor(voice, params, controls, rate, 64 * 100);
    const double expected = 72.0 - 12.0 * std::pow(1.0 - perStep, 16 * 100);
    EXPECT_NEAR(voice.currentPitch, expected, 0.01);

    params.glide = 0.001f; // at or below 1 ms the pitch jumps
    voice.targetPitch = 48.0f;
    renderFor(voice, params, controls, rate, 4);
    EXPECT_EQ(voice.currentPitch, 48.0f);
}
} // namespace
} // namespace corvane
