/*
 * Renders audio through a ProcessorHarness and checks what the engine does with it: how the engine
 * lives across prepare and reset, the pitch and release of a plain sine patch, the tail length the
 * processor reports, unusual sample rates, unusable buffers and a hostile mix of settings. Each
 * test sets plain parameter values before prepareToPlay, so the engine starts from them. It then
 * renders through the harness, whose output vectors grow with each render, as the tail test counts
 * from the first render's start. Measurements skip the opening samples wherever a test needs
 * settled sound.
 */
#include "processor/engine/SynthEngine.h"
#include "tests/processor/ProcessorTestSupport.h"
#include "tests/support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#if defined(__SSE__)
 #include <xmmintrin.h>
#endif

namespace corvane
{
namespace
{
using testing::ProcessorHarness;

// Counts the voices whose active flag is set; it dereferences the engine, so it needs a
// prepareToPlay that succeeded.
int activeVoices(const CorvaneTesselProcessor& p)
{
    int n = 0;
    for (const SynthVoice& v : p.engine->voices)
        n += v.active ? 1 : 0;
    return n;
}

TEST(ProcessorLifecycle, PrepareGlidesFromTheDefaultsAndResetJumpsToTheTargets)
{
    testing::ProcessorHarness h;
    h.processor->reset(); // before any prepare: nothing to do, nothing to crash
    EXPECT_EQ(h.processor->engine, nullptr);

    h.setPlain("dl_time", 1000.0f);
    h.processor->prepareToPlay(48000.0, 256);
    ASSERT_NE(h.processor->engine, nullptr);
    const Smoother& delayTime = h.processor->engine->effectSmoothers[smoothDelayTime];
    // The delay-time smoother works in samples: it starts at the default 375 ms, 0.375 × 48000 =
    // 18000 samples, and aims at the 1000 ms set above, 48000 samples.
    EXPECT_FLOAT_EQ(delayTime.current, 375.0f * 0.001f * 48000.0f);
    EXPECT_FLOAT_EQ(delayTime.target, 48000.0f);

    // reset skips the glide, so the current value lands exactly on the target, which is why the
    // comparison below is exact rather than within a float tolerance.
    h.processor->reset();
    EXPECT_EQ(delayTime.current, delayTime.target);
}

TEST(ProcessorAudio, HeldA4SineSoundsAt440Hz)
{
    // Blocks of one sample and of 100 samples check that splitting the render into blocks of any
    // size does not shift the pitch.
    for (const int blockSize : { 256, 1, 100 })
    {
        ProcessorHarness h;
        h.setPlainSine();
        h.processor->prepareToPlay(48000.0, blockSize);
        std::vector<float> left, right;
        h.render(48000, blockSize, testing::noteOnAt(69, 0), left, right);
        // Skipping the first 4800 samples, 100 ms, keeps the note's attack out of the measurement;
        // both channels must hold the pitch within half a hertz.
        EXPECT_NEAR(testing::measuredFrequency(left, 4800, left.size(), 48000.0), 440.0, 0.5) << blockSize;
        EXPECT_NEAR(testing::measuredFrequency(right, 4800, right.size(), 48000.0), 440.0, 0.5) << blockSize;
        EXPECT_GT(testing::peak(left, 4800, left.size()), 0.1f);
    }
}

TEST(ProcessorAudio, ReleasedNoteFallsSilentAndItsVoiceEnds)
{
    ProcessorHarness h;
    h.setPlainSine();
    h.setPlain("aenv_r", 50.0f);
    h.processor->prepareToPlay(48000.0, 128);
    h.processor->reset(); // the effect mixes jump to 0 instead of gliding there from the defaults
    std::vector<float> left, right;
    h.render(4800, 128, testing::noteOnAt(60), left, right);
    EXPECT_EQ(activeVoices(*h.processor), 1);
    juce::MidiBuffer off;
    off.addEvent(juce::MidiMessage::noteOff(1, 60), 0);
    // 9600 samples, 200 ms or four times the 50 ms release, after the note-off, the voice must
    // have ended and the last 480 samples, 10 ms, must be exactly zero, not merely quiet.
    h.render(9600, 128, off, left, right);
    EXPECT_EQ(activeVoices(*h.processor), 0);
    EXPECT_EQ(testing::peak(left, left.size() - 480, left.size()), 0.0f);
    EXPECT_EQ(testing::peak(right, right.size() - 480, right.size()), 0.0f);
}

// The last sample of either channel above a thousandth (-60 dB) of the peak of both.
size_t lastAboveMinus60dB(const std::vector<float>& left, const std::vector<float>& right)
{
    const float threshold = 0.001f
                          * std::max(testing::peak(left, 0, left.size()), testing::peak(right, 0, right.size()));
    // Stays 0 when no sample passes the threshold, as in an all-silent render.
    size_t last = 0;
    for (size_t i = 0; i < left.size(); ++i)
        if (std::abs(left[i]) > threshold || std::abs(right[i]) > threshold)
            last = i;
    return last;
}

TEST(ProcessorAudio, ReportedTailCoversTheEchoesOfAShortLowNote)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    struct Render
    {
        size_t end; // the sample after which the output stays below -60 dB of its peak
        double tail;
    };
    // A 50 ms low C through the sine patch, dry or through a 100 ms delay at feedback 0.95 and
    // a short reverb.
    const auto render = [&](bool withEffects) {
        ProcessorHarness h;
        h.setPlainSine();
        h.setPlain("aenv_r", 2.0f);
        h.setPlain("master", -12.0f); // well under the clipper
        h.setPlain("dl_time", 100.0f);
        h.setPlain("dl_fb", 0.95f);
        h.setPlain("rv_decay", 0.3f);
        h.setPlain("dl_mix", withEffects ? 1.0f : 0.0f);
        h.setPlain("rv_mix", withEffects ? 0.2f : 0.0f);
        h.processor->prepareToPlay(rate, block);
        h.processor->reset(); // the settings apply at once instead of gliding from the defaults
        std::vector<float> left, right;
        // 2400 samples is the 50 ms note at 48 kHz; the note-off render then adds 16 s for the
        // echoes to die away.
        h.render(2400, block, testing::noteOnAt(36), left, right);
        juce::MidiBuffer off;
        off.addEvent(juce::MidiMessage::noteOff(1, 36), 0);
        h.render(static_cast<int>(16.0 * rate), block, off, left, right);
        return Render { lastAboveMinus60dB(left, right), h.processor->getTailLengthSeconds() };
    };
    const auto dry = render(false);
    const auto wet = render(true);
    // The wet render's extra time above -60 dB, in seconds, is what the effects add beyond the dry
    // note's own release.
    const double effectsOutlast = static_cast<double>(wet.end - dry.end) / rate;
    EXPECT_GT(effectsOutlast, 0.1 * 8.0 + 0.3) << "eight delay times and the decay fall short";
    // The lower bound above is 0.1 × 8 + 0.3 = 1.1 s; getTailLengthSeconds must cover what the
    // effects really rang for, yet overstate it by less than a second.
    EXPECT_LE(effectsOutlast, wet.tail);
    EXPECT_LT(wet.tail, effectsOutlast + 1.0) << "no more than a second beyond the echoes";
}

TEST(ProcessorAudio, PrepareAtANewRateSilencesThenPlaysInTune)
{
    ProcessorHarness h;
    h.setPlainSine();
    h.setPlain("rv_mix", 0.5f);
    h.setPlain("dl_mix", 0.5f);
    h.processor->prepareToPlay(48000.0, 256);
    std::vector<float> left, right;
    h.render(9600, 256, testing::noteOnAt(69), left, right);
    ASSERT_GT(testing::peak(left, 0, left.size()), 0.1f);

    // Preparing again at 44.1 kHz must drop what the reverb and delay still held from the 48 kHz
    // note, so 4410 samples, 100 ms, rendered without MIDI come out exactly zero.
    h.processor->prepareToPlay(44100.0, 512);
    left.clear();
    right.clear();
    h.render(4410, 512, {}, left, right);
    EXPECT_EQ(testing::peak(left, 0, left.size()), 0.0f);
    EXPECT_EQ(testing::peak(right, 0, right.size()), 0.0f);

    // With both mixes at zero the second note is measured dry at the new rate, from 100 ms after
    // its start.
    h.setPlain("rv_mix", 0.0f);
    h.setPlain("dl_mix", 0.0f);
    left.clear();
    right.clear();
    h.render(44100, 512, testing::noteOnAt(69), left, right);
    EXPECT_NEAR(testing::measuredFrequency(left, 4410, left.size(), 44100.0), 440.0, 0.5);
}

TEST(ProcessorAudio, PlaysFiniteSoundAtEveryRateHostsUse)
{
    // From 1 kHz to 768 kHz, a fractional rate among them, prepare must give an engine whose
    // output stays finite with a 2000 ms delay and a high and a low note sounding together.
    for (const double rate : { 1000.0, 8000.5, 22050.0, 96000.0, 192000.0, 768000.0 })
    {
        ProcessorHarness h;
        h.setPlain("dl_time", 2000.0f);
        h.processor->prepareToPlay(rate, 512);
        std::vector<float> left, right;
        juce::MidiBuffer midi = testing::noteOnAt(100);
        midi.addEvent(juce::MidiMessage::noteOn(1, 20, 1.0f), 3);
        h.render(static_cast<int>(rate * 0.25), 512, midi, left, right);
        for (size_t i = 0; i < left.size(); ++i)
            ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i])) << rate << " at " << i;
        // Output above 0.01 within 0.25 s shows the engine really sounds at that rate instead of
        // staying silent.
        EXPECT_GT(testing::peak(left, 0, left.size()), 0.01f) << rate;
    }
}

TEST(ProcessorAudio, SilentWithoutEngineOrStereoAndIgnoresThatMidi)
{
    ProcessorHarness h;
    juce::AudioBuffer<float> buffer(2, 64);
    // The buffer is zeroed and then given one non-zero sample, so a zero magnitude afterwards
    // shows processBlock cleared it rather than leaving it alone.
    buffer.applyGain(0.0f);
    buffer.setSample(0, 3, 0.5f);
    juce::MidiBuffer midi = testing::noteOnAt(60);
    h.processor->processBlock(buffer, midi); // before any prepare
    EXPECT_EQ(buffer.getMagnitude(0, 64), 0.0f);

    h.processor->prepareToPlay(48000.0, 64);
    juce::AudioBuffer<float> mono(1, 64);
    mono.setSample(0, 3, 0.5f);
    // A one-channel buffer after a successful prepare is cleared as well; its note-on starts no
    // voice and stays in the MIDI buffer, as the event count of one shows.
    h.processor->processBlock(mono, midi);
    EXPECT_EQ(mono.getMagnitude(0, 64), 0.0f);
    EXPECT_EQ(activeVoices(*h.processor), 0);
    EXPECT_EQ(midi.getNumEvents(), 1);
}

TEST(ProcessorAudio, NonsenseSampleRateLeavesNoEngine)
{
    ProcessorHarness h;
    h.processor->prepareToPlay(48000.0, 64);
    // A rate of zero, then NaN, after a good prepare must discard the earlier engine rather than
    // keep it.
    h.processor->prepareToPlay(0.0, 64);
    EXPECT_EQ(h.processor->engine, nullptr);
    h.processor->prepareToPlay(std::nan(""), 64);
    EXPECT_EQ(h.processor->engine, nullptr);
}

#if defined(__SSE__)
TEST(ProcessorAudio, FlushToZeroIsRestoredToTheCallersMode)
{
    ProcessorHarness h;
    h.processor->prepareToPlay(48000.0, 64);
    // The caller's register is kept so the test can put it back at the end and leave later tests
    // unaffected.
    const unsigned int before = _mm_getcsr();
    _mm_setcsr(before & ~0x8040u); // FTZ and DAZ off, as a host may leave them
    const unsigned int callers = _mm_getcsr();
    std::vector<float> left, right;
    h.render(256, 64, testing::noteOnAt(60), left, right);
    // Whatever flush modes the render uses inside, the register must read back exactly as the
    // caller left it.
    EXPECT_EQ(_mm_getcsr(), callers);
    _mm_setcsr(before);
}
#endif

TEST(ProcessorAudio, ExtremeSettingsStayFiniteOverALongRender)
{
    ProcessorHarness h;
    // Each setting at or near the end of its range; prepare comes after them so the engine starts
    // with all of them.
    const struct
    {
        const char* id;
        float value;
    } extreme[] {
        { "o1_uni", 8 },    { "o2_uni", 8 },     { "o1_detune", 100 }, { "o2_wave", 2 },   { "o2_level", 1 },
        { "sub", 1 },       { "noise", 1 },      { "res", 1 },         { "drive", 24 },    { "f_env", 48 },
        { "lfo_cut", 48 },  { "lfo_pitch", 12 }, { "lfo_pw", 0.45f },  { "lfo_rate", 30 }, { "lfo_wave", 4 },
        { "glide", 2000 },  { "bend", 24 },      { "dl_fb", 0.95f },   { "dl_mix", 1 },    { "dl_time", 10 },
        { "rv_decay", 20 }, { "rv_mix", 1 },     { "rv_size", 2 },     { "rv_damp", 0 },   { "ch_mix", 1 },
        { "ch_depth", 1 },  { "ch_rate", 5 },    { "master", 12 },     { "aenv_a", 0.5f }, { "aenv_r", 20000 }
    };
    for (const auto& e : extreme)
        h.setPlain(e.id, e.value);
    h.processor->prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    // A fixed seed makes the notes, their offsets and the block lengths the same on every run, so
    // a failure can be reproduced.
    juce::Random random(7);
    for (int block = 0; block < 960; ++block) // 10 s
    {
        juce::MidiBuffer midi;
        // Every 20th block brings four notes at random pitches and offsets; with the long aenv_r
        // they pile up over the run.
        if (block % 20 == 0)
            for (int k = 0; k < 4; ++k)
                midi.addEvent(juce::MidiMessage::noteOn(1, random.nextInt({ 0, 128 }), 1.0f), random.nextInt(512));
        if (block % 7 == 0)
            midi.addEvent(juce::MidiMessage::pitchWheel(1, (block / 7) % 2 == 0 ? 0 : 16383), random.nextInt(512));
        // Every 40 blocks from block 13, the filter type cycles through four values and the mode
        // flips at every second change, switching the signal path under sounding notes.
        if (block % 40 == 13)
        {
            h.setPlain("f_type", static_cast<float>(block / 40 % 4));
            h.setPlain("mode", static_cast<float>(block / 80 % 2));
        }
        // Block lengths from 1 to 512 samples, drawn afresh each time, through a view onto the
        // same 512-sample buffer.
        const int n = 1 + random.nextInt(512);
        juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), 2, n);
        h.processor->processBlock(view, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
            {
                const float x = view.getSample(ch, i);
                // Every sample must be finite and no louder than 1.0, even with master at +12 and
                // drive at 24.
                ASSERT_TRUE(std::isfinite(x) && std::abs(x) <= 1.0f) << "block " << block << " sample " << i;
            }
    }
}
} // namespace
} // namespace corvane
