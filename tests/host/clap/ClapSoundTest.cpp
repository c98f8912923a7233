#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"
#include "tests/support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace corvane::clap;
using namespace corvane::clap::testing;

using corvane::testing::peak;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr uint32_t blockSize = 256;

// One plain sine voice with nothing after it, so the output's pitch is the note's pitch and
// its end is the envelope's end.
class ClapSound : public ::testing::Test
{
protected:
    PluginInstance instance { loadedModule() };

    void SetUp() override
    {
        InputEvents patch;
        const std::pair<const char*, double> values[] {
            { "o1_wave", 3.0 }, { "o1_uni", 1.0 }, { "o1_level", 1.0 }, { "o2_level", 0.0 },
            { "sub", 0.0 },     { "noise", 0.0 },  { "cutoff", 20000 }, { "res", 0.0 },
            { "drive", 0.0 },   { "f_env", 0.0 },  { "ch_mix", 0.0 },   { "dl_mix", 0.0 },
            { "rv_mix", 0.0 },  { "aenv_a", 1.0 }, { "aenv_s", 1.0 },   { "aenv_r", 20.0 },
        };
        for (auto [id, value] : values)
            patch.paramValue(0, parameterHash(id), value);
        instance.params().flush(instance.get(), patch.list(), OutputEvents().list());
        ASSERT_TRUE(instance.activate(sampleRate, blockSize));
    }

    // Renders `seconds` of audio; `first` goes into the first block.
    std::vector<float> render(double seconds, const InputEvents& first = InputEvents())
    {
        std::vector<float> left;
        const auto total = static_cast<size_t>(seconds * sampleRate);
        while (left.size() < total)
        {
            EXPECT_EQ(instance.process(blockSize, left.empty() ? first : InputEvents()), CLAP_PROCESS_CONTINUE);
            left.insert(left.end(), instance.left.begin(), instance.left.end());
        }
        left.resize(total);
        return left;
    }
};
} // namespace

TEST_F(ClapSound, NoteOnSoundsAtTheKeysPitch)
{
    struct Case
    {
        int16_t key;
        double hertz;
    };
    for (const auto& c : { Case { 69, 440.0 }, Case { 57, 220.0 }, Case { 81, 880.0 } })
    {
        SCOPED_TRACE(c.key);
        instance.get()->reset(instance.get());
        InputEvents note;
        note.noteOn(17, c.key, 0.9);
        const auto out = render(0.5, note);
        EXPECT_GT(peak(out, 4800), 0.05f);
        EXPECT_NEAR(corvane::testing::measuredFrequency(out, 4800, out.size(), sampleRate), c.hertz, c.hertz * 0.002);

        InputEvents off;
        off.noteOff(0, c.key);
        instance.process(blockSize, off);
    }
}

TEST_F(ClapSound, MidiNoteSoundsLikeTheClapNote)
{
    InputEvents note;
    note.midi(0, 0x93, 69, 100);
    const auto out = render(0.3, note);
    EXPECT_NEAR(corvane::testing::measuredFrequency(out, 4800, out.size(), sampleRate), 440.0, 1.0);
}

TEST_F(ClapSound, NoteOffLetsTheNoteEnd)
{
    InputEvents note;
    note.noteOn(0, 64, 1.0);
    const auto held = render(0.2, note);
    ASSERT_GT(peak(held, 4800), 0.05f);

    InputEvents off;
    off.noteOff(5, 64);
    const auto released = render(0.3, off);
    EXPECT_LT(peak(released, static_cast<size_t>(0.2 * sampleRate)), 1.0e-4f);
}

TEST_F(ClapSound, WildcardNoteOffEndsEveryNote)
{
    InputEvents chord;
    chord.noteOn(0, 60, 1.0).noteOn(0, 64, 1.0, 3).noteOn(0, 67, 1.0, 9);
    ASSERT_GT(peak(render(0.2, chord), 4800), 0.05f);

    InputEvents all;
    all.noteOff(0, -1, -1);
    EXPECT_LT(peak(render(0.3, all), static_cast<size_t>(0.2 * sampleRate)), 1.0e-4f);
}

TEST_F(ClapSound, NoteOffByNoteIdEndsOnlyThatNote)
{
    // Hosts with note ids may address a note-off by its id alone, key and channel left as
    // wildcards: the other held note must keep sounding.
    InputEvents chord;
    chord.noteOn(0, 57, 1.0, 0, 7).noteOn(0, 69, 1.0, 2, 8);
    ASSERT_GT(peak(render(0.2, chord), 4800), 0.05f);

    InputEvents off;
    off.noteOff(0, -1, -1, 7);
    const auto out = render(0.5, off);
    ASSERT_GT(peak(out, static_cast<size_t>(0.3 * sampleRate)), 0.05f);
    EXPECT_NEAR(corvane::testing::measuredFrequency(out, static_cast<size_t>(0.3 * sampleRate), out.size(), sampleRate),
                440.0, 1.0);

    InputEvents second;
    second.noteOff(0, -1, -1, 8);
    EXPECT_LT(peak(render(0.3, second), static_cast<size_t>(0.2 * sampleRate)), 1.0e-4f);
}

TEST_F(ClapSound, SilentVelocityNoteOnIsStillANoteOn)
{
    // CLAP's note-on with velocity 0 starts a note; MIDI would read it as a note-off.
    InputEvents note;
    note.noteOn(0, 69, 0.0);
    const auto out = render(0.3, note);
    EXPECT_NEAR(corvane::testing::measuredFrequency(out, 4800, out.size(), sampleRate), 440.0, 1.0);
}

TEST_F(ClapSound, NotesEndAfterMoreEventsThanTheWrapperKeepsRoomFor)
{
    // Sixteen held notes, then a block crowded with controller moves far past what the wrapper
    // keeps room for, and at its end whatever ends the notes: the ends must not be the events
    // dropped for want of room.
    constexpr int16_t notes = 16;
    constexpr uint32_t crowd = 9000;
    struct Case
    {
        const char* what;
        bool pedal; // the notes are held by the sustain pedal after their keys are let go
        void (*end)(InputEvents&, uint32_t time);
    };
    const Case cases[] {
        { "CLAP note-offs", false,
          [](InputEvents& e, uint32_t t) {
              for (int16_t n = 0; n < notes; ++n)
                  e.noteOff(t, static_cast<int16_t>(48 + n), n);
          } },
        { "MIDI note-offs and note-ons without velocity", false,
          [](InputEvents& e, uint32_t t) {
              for (uint8_t n = 0; n < notes; ++n)
                  e.midi(t, static_cast<uint8_t>((n % 2 == 0 ? 0x80 : 0x90) | n), static_cast<uint8_t>(48 + n), 0);
          } },
        { "a wildcard note-off", false, [](InputEvents& e, uint32_t t) { e.noteOff(t, -1, -1); } },
        { "all notes off", false, [](InputEvents& e, uint32_t t) { e.midi(t, 0xB5, 123, 0); } },
        { "all sound off", false, [](InputEvents& e, uint32_t t) { e.midi(t, 0xBF, 120, 0); } },
        { "the pedal lifted", true, [](InputEvents& e, uint32_t t) { e.midi(t, 0xB0, 64, 0); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        instance.get()->reset(instance.get());
        InputEvents chord;
        if (c.pedal)
            chord.midi(0, 0xB0, 64, 127);
        for (int16_t n = 0; n < notes; ++n)
            chord.noteOn(0, static_cast<int16_t>(48 + n), 1.0, n);
        if (c.pedal)
            chord.noteOff(1, -1, -1);
        ASSERT_GT(peak(render(0.2, chord), 4800), 0.05f);

        InputEvents crowded;
        for (uint32_t i = 0; i < crowd; ++i)
            crowded.midi(i * (blockSize - 1) / crowd, 0xB0, 1, static_cast<uint8_t>(i % 128));
        c.end(crowded, blockSize - 1);
        EXPECT_LT(peak(render(0.3, crowded), static_cast<size_t>(0.2 * sampleRate)), 1.0e-4f);
    }
}

TEST_F(ClapSound, MidiWithADataByteOutOfRangeIsIgnored)
{
    // Bytes of 0x80 and above are status bytes, never data: read as keys or velocities they
    // would start notes past the last key, which no note-off, not even a wildcard, could end.
    // Noise sounds alike at every pitch, so even a note far above hearing is heard.
    InputEvents noise;
    noise.paramValue(0, parameterHash("noise"), 1.0);
    instance.process(blockSize, noise);

    const uint8_t messages[][3] { { 0x95, 0xFF, 0xFF }, { 0x90, 0xC8, 0x64 }, { 0x9F, 0x80, 0x01 } };
    for (const auto& m : messages)
    {
        SCOPED_TRACE(::testing::Message() << std::hex << int { m[0] } << " " << int { m[1] } << " " << int { m[2] });
        instance.get()->reset(instance.get());
        InputEvents note;
        note.midi(0, m[0], m[1], m[2]);
        EXPECT_LT(peak(render(0.2, note), 0), 1.0e-4f);

        InputEvents all;
        all.noteOff(0, -1, -1);
        EXPECT_LT(peak(render(0.3, all), static_cast<size_t>(0.2 * sampleRate)), 1.0e-4f);
    }
}
