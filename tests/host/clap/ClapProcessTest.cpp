/*
 * Renders audio through PluginInstance at many block sizes and sample rates, across reset and
 * reactivation, and with malformed note and MIDI input, checking that each block returns
 * CLAP_PROCESS_CONTINUE and that every sample is finite and under 8 in magnitude. playChord is the
 * shared driver: three note-ons in the first block, one as a raw MIDI message, and the matching
 * note-offs in the block that reaches the halfway mark. Two tests call the plug-in's functions
 * directly to check activation limits and the stereo-output rule.
 */
#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane::clap;
using namespace corvane::clap::testing;

namespace
{
// Every sample a host receives must be a finite, sane number: never the garbage that was in
// its buffer, never NaN or infinity.
void expectSaneOutput(const PluginInstance& instance)
{
    // A fatal failure returns only from this helper, not from the calling test.
    for (size_t i = 0; i < instance.left.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(instance.left[i]) && std::abs(instance.left[i]) < 8.0f) << "left " << i;
        ASSERT_TRUE(std::isfinite(instance.right[i]) && std::abs(instance.right[i]) < 8.0f) << "right " << i;
    }
}

// Half a second of a chord that starts and ends inside the run.
void playChord(PluginInstance& instance, double sampleRate, uint32_t blockSize)
{
    // At 48000 Hz this is 24000 frames; each block is whole, so with 4096 frames six blocks are
    // rendered, up to frame 24575.
    const auto total = static_cast<uint32_t>(sampleRate / 2);
    for (uint32_t done = 0; done < total; done += blockSize)
    {
        InputEvents in;
        if (done == 0)
            in.noteOn(0, 60, 0.8).noteOn(blockSize / 2, 64, 1.0).midi(blockSize - 1, 0x90, 67, 100);
        // True for exactly one block, the one whose end reaches total/2: at 48000 Hz with 4096
        // frames, the block starting at 8192.
        if (done + blockSize >= total / 2 && done < total / 2)
            in.noteOff(0, 60).midi(0, 0x80, 67, 0).noteOff(blockSize - 1, 64);
        ASSERT_EQ(instance.process(blockSize, in), CLAP_PROCESS_CONTINUE);
        expectSaneOutput(instance);
    }
}
} // namespace

class ClapBlockSizes : public ::testing::TestWithParam<uint32_t>
{
};

TEST_P(ClapBlockSizes, AnyBlockSizeUpToTheMaximumRendersCleanly)
{
    PluginInstance instance(loadedModule());
    // The largest size tested, so every block fits the activated maximum.
    ASSERT_TRUE(instance.activate(48000.0, 4096));
    playChord(instance, 48000.0, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ClapBlockSizes, ::testing::Values(1u, 2u, 3u, 31u, 32u, 33u, 100u, 511u, 1024u, 4096u));

class ClapSampleRates : public ::testing::TestWithParam<double>
{
};

TEST_P(ClapSampleRates, EverySampleRateRendersCleanly)
{
    PluginInstance instance(loadedModule());
    ASSERT_TRUE(instance.activate(GetParam(), 512));
    playChord(instance, GetParam(), 512);
}

INSTANTIATE_TEST_SUITE_P(Rates, ClapSampleRates,
                         ::testing::Values(22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0));

TEST(ClapProcess, ResetAndReactivationKeepWorking)
{
    PluginInstance instance(loadedModule());
    ASSERT_TRUE(instance.activate(44100.0, 256));
    InputEvents note;
    note.noteOn(0, 57, 0.7);
    ASSERT_EQ(instance.process(256, note), CLAP_PROCESS_CONTINUE);

    // Reset while a note sounds; the next block must still be clean.
    instance.get()->reset(instance.get());
    ASSERT_EQ(instance.process(256, InputEvents()), CLAP_PROCESS_CONTINUE);
    expectSaneOutput(instance);

    ASSERT_TRUE(instance.activate(96000.0, 1024));
    playChord(instance, 96000.0, 1024);
    // An odd maximum of 17 frames, used again as the block size.
    ASSERT_TRUE(instance.activate(22050.0, 17));
    playChord(instance, 22050.0, 17);
}

TEST(ClapProcess, ActivationRefusesNonsense)
{
    PluginInstance instance(loadedModule());
    EXPECT_FALSE(instance.activate(0.0, 512));
    EXPECT_FALSE(instance.activate(std::nan(""), 512));
    EXPECT_FALSE(instance.activate(48000.0, 0));
    EXPECT_TRUE(instance.activate(48000.0, 512));
}

TEST(ClapProcess, BlockWithoutAStereoOutputIsAnError)
{
    PluginInstance instance(loadedModule());
    ASSERT_TRUE(instance.activate(48000.0, 64));
    // Started directly, as the helper's process always supplies a stereo output.
    ASSERT_TRUE(instance.get()->start_processing(instance.get()));

    InputEvents none;
    float mono[64] {};
    float* channels[] { mono };
    clap_audio_buffer_t output {};
    output.data32 = channels;
    output.channel_count = 1;
    clap_process_t block {};
    block.frames_count = 64;
    block.audio_outputs = &output;
    block.audio_outputs_count = 1;
    block.in_events = none.list();
    EXPECT_EQ(instance.get()->process(instance.get(), &block), CLAP_PROCESS_ERROR);

    // No output at all is also an error.
    block.audio_outputs_count = 0;
    EXPECT_EQ(instance.get()->process(instance.get(), &block), CLAP_PROCESS_ERROR);
    // The helper's processing flag was never set, so its teardown would not stop processing; the
    // test does it itself.
    instance.get()->stop_processing(instance.get());
}

TEST(ClapProcess, MalformedNoteEventsAreIgnored)
{
    PluginInstance instance(loadedModule());
    ASSERT_TRUE(instance.activate(48000.0, 128));
    InputEvents in;
    // Each event is off in a different way; the block must still render and stay sane.
    in.noteOn(0, -1, 0.5)              // a note-on must name its key
        .noteOn(0, 200, 0.5)           // no such key
        .noteOn(0, 60, 0.5, 16)        // no such channel
        .noteOn(500, 60, std::nan("")) // past the block, with a broken velocity
        .noteOff(0, -1, -1)            // every key on every channel
        .midi(0, 0x45, 1, 2)           // no status byte
        .midi(0, 0xF0, 0x7E, 0x7F);    // a system exclusive start in three bytes
    EXPECT_EQ(instance.process(128, in), CLAP_PROCESS_CONTINUE);
    expectSaneOutput(instance);
}
