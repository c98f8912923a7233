/*
 * Tests building an engine at a sample rate, resetting it, and setting smoother targets. Line
 * sizes and smoother coefficients follow the rate, and a fresh engine starts with inactive voices
 * and smoothers on the defaults. A reset clears sound and voices but keeps positions, counters and
 * tuning. Parameters map to clamped smoother targets in note, gain and sample units.
 */
#include "processor/engine/EngineLifecycle.h"

#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace corvane
{
namespace
{
struct LineSizeCase
{
    double sampleRate;
    size_t chorus;
    size_t delay;
    size_t combs[numCombs];
    // The allpass delay in samples is separate from its line's size, which in both cases is six
    // more.
    int64_t allpassDelays[numAllpasses];
    size_t allpassSizes[numAllpasses];
};

TEST(EngineBuild, LineSizesFollowTheSampleRate)
{
    // Both delay sizes fit the truncated product of 2.1f and the rate plus four: 100799 + 4 at 48
    // kHz and 92609 + 4 at 44.1 kHz.
    const LineSizeCase cases[] {
        { 48000.0,
          2404,
          100803,
          { 3016, 3650, 3996, 4552, 5109, 5743, 6530, 7029 },
          { 228, 172, 254, 140 },
          { 234, 178, 260, 146 } },
        // 2.1f * 44100 truncates to 92609, not 92610.
        { 44100.0,
          2209,
          92613,
          { 2772, 3354, 3672, 4183, 4695, 5277, 6000, 6459 },
          { 210, 158, 234, 129 },
          { 216, 164, 240, 135 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sampleRate);
        auto engine = testing::engineAt(c.sampleRate);
        EXPECT_EQ(engine->chorus.left.samples.size(), c.chorus);
        EXPECT_EQ(engine->chorus.right.samples.size(), c.chorus);
        EXPECT_EQ(engine->delay.left.samples.size(), c.delay);
        EXPECT_EQ(engine->delay.right.samples.size(), c.delay);
        ASSERT_EQ(engine->reverb.combs.size(), static_cast<size_t>(numCombs));
        for (int j = 0; j < numCombs; ++j)
            EXPECT_EQ(engine->reverb.combs[static_cast<size_t>(j)].samples.size(), c.combs[j]) << "comb " << j;
        for (int k = 0; k < numAllpasses; ++k)
        {
            EXPECT_EQ(engine->reverb.allpasses[k].delay, c.allpassDelays[k]) << "allpass " << k;
            EXPECT_EQ(engine->reverb.allpasses[k].line.samples.size(), c.allpassSizes[k]) << "allpass " << k;
        }
    }
}

TEST(EngineBuild, SmootherCoefficientsGiveTheirTimeConstants)
{
    auto engine = testing::engineAt(48000.0);
    for (const Smoother& s : engine->controlSmoothers)
        EXPECT_NEAR(s.coefficient, 0.0013012f, 1e-7f); // 1 - exp(-1/768)
    // At 48 kHz these are time constants of 720 samples for most effect smoothers, 5760 for the
    // fourth and 9600 for the sixth.
    const float expected[numEffectSmoothers] { 0.0013879f, 0.0013879f,
                                               0.0013879f, 1.0f - std::exp(-1.0f / 5760.0f),
                                               0.0013879f, 1.0f - std::exp(-1.0f / 9600.0f) };
    for (int k = 0; k < numEffectSmoothers; ++k)
        EXPECT_NEAR(engine->effectSmoothers[k].coefficient, expected[k], 1e-7f) << "effect smoother " << k;
    // Below one sample the glide becomes a jump, never an overshoot.
    EXPECT_NEAR(smootherCoefficient(0.008f, 50.0f), 1.0f - std::exp(-1.0f), 1e-7f);
}

TEST(EngineBuild, StartsSilentAndSettledOnTheDefaults)
{
    auto engine = testing::engineAt(48000.0);
    // The seed for voice k is k + 1 times the first voice's seed, wrapping at 32 bits, so voice
    // 1's seed is twice the first.
    EXPECT_EQ(engine->voices[0].randomState, 0x9E3779B9u);
    EXPECT_EQ(engine->voices[1].randomState, 0x3C6EF372u);
    EXPECT_EQ(engine->voices[15].randomState, 0x9E3779B9u * 16u);
    EXPECT_EQ(engine->globalLfoRandom, 0xC0FFEEu);
    for (const SynthVoice& v : engine->voices)
    {
        EXPECT_FALSE(v.active);
        EXPECT_EQ(v.osc1.gainLeft[0], 0.99999994f);
        EXPECT_EQ(v.osc1.gainRight[1], 0.0f);
        EXPECT_EQ(v.ampEnv.sustain, 1.0f);
    }
    // The smoothers start on the converted defaults: a cutoff of 1800 Hz as a note, and a drive
    // gain of 10^0.15.
    EXPECT_FLOAT_EQ(engine->controlSmoothers[smoothCutoffNote].current, 12.0f * std::log2(1800.0f / 440.0f) + 69.0f);
    EXPECT_FLOAT_EQ(engine->controlSmoothers[smoothDriveGain].current, std::pow(10.0f, 0.15f));
    EXPECT_EQ(engine->controlSmoothers[smoothModWheel].current, 0.0f);
    // 18000 samples is 375 ms at 48 kHz.
    EXPECT_FLOAT_EQ(engine->effectSmoothers[smoothDelayTime].current, 18000.0f);
    // The control buffers are not filled from the smoothers at build, so drive gain reads 1 and
    // cutoff note reads 0; each row holds at least 64 samples.
    EXPECT_EQ(engine->controls[controlDriveGain][63], 1.0f);
    EXPECT_EQ(engine->controls[controlOsc2PulseWidth][0], 0.5f);
    EXPECT_EQ(engine->controls[controlCutoffNote][0], 0.0f);
    // 31415.928 is 2π times 5000, so the delay's low-pass starts with a 5000 Hz cutoff.
    EXPECT_NEAR(engine->delay.lowpassCoefficient, 1.0f - std::exp(-31415.928f / 48000.0f), 1e-7f);
}

TEST(EngineReset, GivesEachVoiceARandomStateFromItsAge)
{
    auto engine = testing::engineAt();
    engine->voices[0].age = 5;
    engine->voices[1].age = 0x51ED270B;
    engine->voices[2].age = 0x1'0000'0007ull; // only the low 32 bits count
    engine->voices[3].active = true;
    engine->voices[3].currentPitch = 72.0f;
    resetEngine(*engine);
    // Each state is the low 32 bits of the age XORed with 0x51ED270B. Voice 1's age cancels to
    // zero, which comes out as 1, and voice 4's age of zero leaves the constant itself.
    EXPECT_EQ(engine->voices[0].randomState, 5u ^ 0x51ED270Bu);
    EXPECT_EQ(engine->voices[1].randomState, 1u);
    EXPECT_EQ(engine->voices[2].randomState, 7u ^ 0x51ED270Bu);
    EXPECT_EQ(engine->voices[4].randomState, 0x51ED270Bu);
    EXPECT_FALSE(engine->voices[3].active);
    EXPECT_EQ(engine->voices[3].currentPitch, 60.0f);
    // Ages are cleared after the states are drawn from them.
    EXPECT_EQ(engine->voices[0].age, 0u);
}

TEST(EngineReset, ClearsSoundButKeepsPositionsCountersAndTuning)
{
    auto engine = testing::engineAt();
    engine->noteOnCounter = 9;
    engine->bendPosition = 0.5f;
    engine->heldCount = 3;
    engine->sustainPedal = true;
    engine->lastNoteValid = true;
    engine->chorus.phase = 0.25f;
    engine->delay.left.samples[7] = 0.5f;
    engine->delay.left.writePosition = 11;
    engine->delay.lowpassRight = 0.1f;
    engine->reverb.combs[3].samples[2] = 0.25f;
    engine->reverb.allpasses[2].line.samples[1] = 0.25f;
    engine->reverb.dampingStates[5] = 0.2f;
    engine->decimatorLeft.history[70] = 1.0f;
    engine->decimatorLeft.position = 12;
    engine->globalLfoPhase = 0.3f;
    engine->params.cutoff = 500.0f;
    engine->effectSmoothers[smoothDelayTime].target = 48000.0f;
    engine->controlSmoothers[smoothModWheel].target = 1.0f;
    const float combLength = engine->reverb.lengths[0];

    resetEngine(*engine);

    EXPECT_EQ(engine->noteOnCounter, 9u);
    EXPECT_EQ(engine->bendPosition, 0.5f);
    // Held notes, the pedal and the last note are forgotten, while the note-on counter and bend
    // position carry over.
    EXPECT_EQ(engine->heldCount, 0);
    EXPECT_FALSE(engine->sustainPedal);
    EXPECT_FALSE(engine->lastNoteValid);
    EXPECT_EQ(engine->chorus.phase, 0.25f);
    EXPECT_EQ(engine->delay.left.samples[7], 0.0f);
    // Line contents and filter states are zeroed but delay write positions stay, whereas the
    // decimator's history and position are both reset.
    EXPECT_EQ(engine->delay.left.writePosition, 11u);
    EXPECT_EQ(engine->delay.lowpassRight, 0.0f);
    EXPECT_EQ(engine->reverb.combs[3].samples[2], 0.0f);
    EXPECT_EQ(engine->reverb.allpasses[2].line.samples[1], 0.0f);
    EXPECT_EQ(engine->reverb.dampingStates[5], 0.0f);
    EXPECT_EQ(engine->decimatorLeft.history[70], 0.0f);
    EXPECT_EQ(engine->decimatorLeft.position, 0);
    EXPECT_EQ(engine->globalLfoPhase, 0.3f);
    EXPECT_EQ(engine->params.cutoff, 500.0f);
    EXPECT_EQ(engine->reverb.lengths[0], combLength);
    // Smoothers jump to their targets instead of gliding.
    EXPECT_EQ(engine->effectSmoothers[smoothDelayTime].current, 48000.0f);
    EXPECT_EQ(engine->controlSmoothers[smoothModWheel].current, 1.0f);
}

TEST(EngineSmoothers, TargetsFollowTheParameters)
{
    auto engine = testing::engineAt(48000.0);
    SynthParams p;
    p.cutoff = 0.5f; // below 1 Hz counts as 1 Hz
    p.resonance = 1.5f;
    p.drive = 20.0f;
    p.master = -20.0f;
    p.delayTime = 1000.0f;
    p.bendRange = 12.0f;
    engine->bendPosition = -0.5f;
    setSmootherTargets(*engine, p);
    EXPECT_FLOAT_EQ(engine->controlSmoothers[smoothCutoffNote].target, 12.0f * std::log2(1.0f / 440.0f) + 69.0f);
    // Resonance above 1 is held to 1.
    EXPECT_EQ(engine->controlSmoothers[smoothResonance].target, 1.0f);
    // Drive 20 and master -20 become 10 and 0.1, as decibels converted to amplitude.
    EXPECT_FLOAT_EQ(engine->controlSmoothers[smoothDriveGain].target, 10.0f);
    EXPECT_FLOAT_EQ(engine->effectSmoothers[smoothMasterGain].target, 0.1f);
    // Delay time in milliseconds becomes samples, so 1000 ms at 48 kHz is 48000.
    EXPECT_FLOAT_EQ(engine->effectSmoothers[smoothDelayTime].target, 48000.0f);
    // The bend target is position times range: -0.5 × 12 = -6 semitones.
    EXPECT_EQ(engine->controlSmoothers[smoothBend].target, -6.0f);
}
} // namespace
} // namespace corvane
