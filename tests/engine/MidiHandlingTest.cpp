/*
 * Feeds raw MIDI bytes into a fresh engine and inspects the engine and voice fields that
 * handleMidiEvent changes. It covers the pitch-bend scale, the mod wheel and sustain pedal
 * thresholds, ignored and truncated messages, and both forms of note-off. It also covers poly
 * voice stealing, note reuse, glide starts and all-notes-off, plus the mono legato key stack and
 * its interplay with the pedal. Each case builds its own engine with engineAt, so no state carries
 * between cases.
 */
#include "processor/engine/MidiHandling.h"

#include "processor/engine/Random.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane
{
namespace
{
using testing::noteOff;
using testing::noteOn;
using testing::sendMidi;

TEST(PitchBend, MapsThe14BitValueOntoMinusOneToOne)
{
    const struct
    {
        int lsb, msb;
        float position;
    } cases[] { { 0, 64, 8192.0f / 16383.0f * 2.0f - 1.0f }, { 127, 127, 1.0f }, { 0, 0, -1.0f } };
    for (const auto& c : cases)
    {
        auto engine = testing::engineAt();
        engine->params.bendRange = 12.0f;
        // Status 0xE3 is channel 4, so the channel does not matter for bend.
        sendMidi(*engine, 0xE3, c.lsb, c.msb);
        EXPECT_EQ(engine->bendPosition, c.position);
        // The bend smoother's target is the position times the bend range in semitones, here 12.
        EXPECT_EQ(engine->controlSmoothers[smoothBend].target, c.position * 12.0f);
    }
    auto engine = testing::engineAt();
    sendMidi(*engine, 0xE0, 0, 64);
    EXPECT_NEAR(engine->bendPosition, 0.000061f, 1e-6f);
    EXPECT_NE(engine->bendPosition, 0.0f);
}

TEST(Controllers, ModWheelAndPedalThresholds)
{
    auto engine = testing::engineAt();
    // Status 0xB5 is channel 6; CC 1 at 127 sets the mod-wheel target to 1.0.
    sendMidi(*engine, 0xB5, 1, 127);
    EXPECT_EQ(engine->controlSmoothers[smoothModWheel].target, 1.0f);
    sendMidi(*engine, 0xB0, 1, 0);
    EXPECT_EQ(engine->controlSmoothers[smoothModWheel].target, 0.0f);
    // The pedal switches on at 64: 63 leaves it up and 64 puts it down.
    sendMidi(*engine, 0xB0, 64, 63);
    EXPECT_FALSE(engine->sustainPedal);
    sendMidi(*engine, 0xB0, 64, 64);
    EXPECT_TRUE(engine->sustainPedal);
    sendMidi(*engine, 0xB0, 7, 10); // other controllers are ignored
    sendMidi(*engine, 0xF0, 1, 2);
    // A note-on with only two bytes must not start a note. The counter is still 0 after every
    // message above.
    const uint8_t truncated[2] { 0x90, 60 };
    handleMidiEvent(*engine, truncated, 2);
    EXPECT_EQ(engine->noteOnCounter, 0u);
}

TEST(NoteOff, VelocityZeroNoteOnAndNoteOffWithVelocityBothRelease)
{
    for (const int status : { 0x90, 0x80 })
    {
        auto engine = testing::engineAt();
        noteOn(*engine, 60);
        // status | 0x0A is channel 11. A note-off with velocity 64 and a note-on with velocity 0
        // must both put the voice into release while it stays active.
        sendMidi(*engine, status | 0x0A, 60, status == 0x80 ? 64 : 0);
        const SynthVoice& v = engine->voices[0];
        EXPECT_TRUE(v.active);
        EXPECT_FALSE(v.gate);
        EXPECT_EQ(v.ampEnv.stage, stageRelease);
        EXPECT_EQ(v.filterEnv.stage, stageRelease);
    }
}

TEST(PolyAllocation, SeventeenthNoteStealsTheOldestVoice)
{
    auto engine = testing::engineAt();
    // The 16 voices fill in index order. The 17th note takes voice 0, the oldest, and gets age 17
    // from the running count. The next note takes voice 1.
    for (int i = 0; i < 16; ++i)
        noteOn(*engine, 40 + i);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(engine->voices[i].note, 40 + i);
    noteOn(*engine, 80);
    EXPECT_EQ(engine->voices[0].note, 80);
    EXPECT_EQ(engine->voices[0].age, 17u);
    noteOn(*engine, 81);
    EXPECT_EQ(engine->voices[1].note, 81);
}

TEST(PolyAllocation, QuietestReleasingVoiceIsStolenFirst)
{
    auto engine = testing::engineAt();
    for (int i = 0; i < 16; ++i)
        noteOn(*engine, 40 + i);
    // Notes 45 and 50 on voices 5 and 10 are released. Voice 10 is set quieter, so a new note
    // steals it ahead of both the other released voice and every held voice.
    noteOff(*engine, 45);
    noteOff(*engine, 50);
    engine->voices[5].ampEnv.level = 0.3f;
    engine->voices[10].ampEnv.level = 0.2f;
    noteOn(*engine, 90);
    EXPECT_EQ(engine->voices[10].note, 90);
    EXPECT_TRUE(engine->voices[10].gate);
    EXPECT_EQ(engine->voices[5].note, 45);
    // On equal levels the lower index goes.
    engine->voices[5].ampEnv.level = 0.2f;
    // Voice 12 is released at the same 0.2 level as voice 5, and voice 10 now holds a gated note,
    // so the tie goes to voice 5.
    noteOff(*engine, 52);
    engine->voices[12].ampEnv.level = 0.2f;
    noteOn(*engine, 91);
    EXPECT_EQ(engine->voices[5].note, 91);
}

TEST(PolyAllocation, RepeatedNoteReusesItsVoiceWithoutResettingPhases)
{
    auto engine = testing::engineAt();
    noteOn(*engine, 60);
    SynthVoice& v = engine->voices[0];
    v.osc1.phase[2] = 0.3f;
    v.subPhase = 0.7f;
    v.ampEnv.stage = stageSustain;
    v.ampEnv.level = 0.6f;
    v.filterLeft.s2 = 0.1f;
    noteOff(*engine, 60); // releasing still counts as playing the note
    // Replaying note 60 reuses voice 0 and leaves voice 1 idle. Oscillator, sub, filter and level
    // state carry over, only the stage returns to attack, and age 2 counts the second note-on.
    noteOn(*engine, 60);
    EXPECT_FALSE(engine->voices[1].active);
    EXPECT_EQ(v.osc1.phase[2], 0.3f);
    EXPECT_EQ(v.subPhase, 0.7f);
    EXPECT_EQ(v.filterLeft.s2, 0.1f);
    EXPECT_EQ(v.ampEnv.level, 0.6f);
    EXPECT_EQ(v.ampEnv.stage, stageAttack);
    EXPECT_EQ(v.age, 2u);
}

TEST(PolyAllocation, IdleVoiceStartsFromCleanStateWithRandomUnisonPhases)
{
    auto engine = testing::engineAt();
    engine->params.osc1.unison = 4;
    engine->params.osc2.unison = 1;
    SynthVoice& v = engine->voices[0];
    v.ampEnv.level = 0.4f;
    v.filterEnv.level = 0.4f;
    v.filterRight.ic1 = 0.2f;
    v.osc2.phase[0] = 0.9f;
    // Velocity 127 maps to 1.0. The expected phases are recomputed by running randomUnit from the
    // same starting state.
    noteOn(*engine, 64, 127);
    uint32_t expected = 0x9E3779B9u;
    for (float phase : v.osc1.phase)
        EXPECT_EQ(phase, randomUnit(expected)); // eight draws whatever the count
    EXPECT_EQ(v.osc2.phase[0], 0.0f);
    EXPECT_EQ(v.lfoHeld, 2.0f * randomUnit(expected) - 1.0f); // retrigger draws one more
    // After eight phase draws and one LFO draw, the voice's random state must equal the replayed
    // state.
    EXPECT_EQ(v.randomState, expected);
    EXPECT_EQ(v.ampEnv.level, 0.0f);
    EXPECT_EQ(v.filterEnv.level, 0.0f);
    EXPECT_EQ(v.filterRight.ic1, 0.0f);
    EXPECT_EQ(v.velocity, 1.0f);
    EXPECT_EQ(v.currentPitch, 64.0f);
    EXPECT_EQ(v.targetPitch, 64.0f);
    EXPECT_TRUE(v.active && v.gate);
}

TEST(Glide, EachNewVoiceSlidesFromThePreviousNote)
{
    auto engine = testing::engineAt();
    engine->params.glide = 0.1f;
    noteOn(*engine, 60);
    EXPECT_EQ(engine->voices[0].currentPitch, 60.0f); // no previous note yet
    noteOn(*engine, 67);
    // A second voice starts at the previous note, 60, and glides toward 67.
    EXPECT_EQ(engine->voices[1].currentPitch, 60.0f);
    EXPECT_EQ(engine->voices[1].targetPitch, 67.0f);
    engine->params.glide = 0.001f; // a millisecond or less is no glide
    noteOn(*engine, 72);
    EXPECT_EQ(engine->voices[2].currentPitch, 72.0f);
}

TEST(SustainPedal, HoldsReleasedKeysUntilItGoesUp)
{
    auto engine = testing::engineAt();
    // With the pedal down, a key-up keeps the gate open and marks the voice sustained; lifting the
    // pedal then releases it.
    sendMidi(*engine, 0xB0, 64, 127);
    noteOn(*engine, 60);
    noteOff(*engine, 60);
    const SynthVoice& v = engine->voices[0];
    EXPECT_TRUE(v.gate);
    EXPECT_TRUE(v.sustained);
    EXPECT_EQ(v.ampEnv.stage, stageAttack);
    sendMidi(*engine, 0xB0, 64, 0);
    EXPECT_FALSE(v.gate);
    EXPECT_FALSE(v.sustained);
    EXPECT_EQ(v.ampEnv.stage, stageRelease);
}

TEST(AllNotesOff, Controllers120And123ReleaseEverythingAndClearThePedal)
{
    for (const int number : { 120, 123 })
    {
        auto engine = testing::engineAt();
        engine->params.voiceMode = 1;
        sendMidi(*engine, 0xB0, 64, 127);
        noteOn(*engine, 60);
        noteOn(*engine, 62);
        // Both CC 120 and CC 123 empty the held-key stack and lift the pedal.
        sendMidi(*engine, 0xB0, number, 0);
        EXPECT_EQ(engine->heldCount, 0);
        EXPECT_FALSE(engine->sustainPedal);
        EXPECT_TRUE(engine->voices[0].active); // released, not cut
        EXPECT_FALSE(engine->voices[0].gate);
        EXPECT_EQ(engine->voices[0].ampEnv.stage, stageRelease);
    }
}

TEST(MonoLegato, ReturnsToHeldNotesWithoutRetriggering)
{
    auto engine = testing::engineAt();
    engine->params.voiceMode = 1;
    const SynthVoice& v = engine->voices[0];
    noteOn(*engine, 60, 100);
    // In mono mode the second key takes over voice 0 and its pitch jumps to 64, as glide is unset.
    noteOn(*engine, 64, 20);
    EXPECT_EQ(v.note, 64);
    EXPECT_EQ(v.currentPitch, 64.0f);
    EXPECT_FLOAT_EQ(v.velocity, 100.0f / 127.0f); // legato keeps velocity and age
    EXPECT_EQ(v.age, 1u);
    EXPECT_FALSE(engine->voices[1].active);
    // Lifting the top key returns to 60, the key still held, without restarting the envelope.
    // lastNote follows that change.
    noteOff(*engine, 64);
    EXPECT_EQ(v.note, 60);
    EXPECT_EQ(v.ampEnv.stage, stageAttack);
    EXPECT_EQ(engine->lastNote, 60.0f);
    noteOff(*engine, 60);
    EXPECT_EQ(v.ampEnv.stage, stageRelease);
    EXPECT_FALSE(v.gate);
}

TEST(MonoLegato, GlidesFromWhereThePitchIs)
{
    auto engine = testing::engineAt();
    engine->params.voiceMode = 1;
    engine->params.glide = 0.2f;
    noteOn(*engine, 60);
    // Moving the pitch by hand shows that the glide starts from the current pitch, not from the
    // last note.
    engine->voices[0].currentPitch = 61.5f;
    noteOn(*engine, 72);
    EXPECT_EQ(engine->voices[0].currentPitch, 61.5f);
    EXPECT_EQ(engine->voices[0].targetPitch, 72.0f);
}

TEST(MonoLegato, SeventeenthHeldKeyPlaysButIsNotStored)
{
    auto engine = testing::engineAt();
    engine->params.voiceMode = 1;
    // The stack stores 16 keys; the 17th, note 56, sounds without being stored. Releasing it
    // returns to 55, the top stored key.
    for (int i = 0; i < 17; ++i)
        noteOn(*engine, 40 + i);
    EXPECT_EQ(engine->heldCount, 16);
    EXPECT_EQ(engine->voices[0].note, 56);
    noteOff(*engine, 56);
    EXPECT_EQ(engine->voices[0].note, 55);
    EXPECT_TRUE(engine->voices[0].gate);
    noteOff(*engine, 45); // held but silent: only leaves the stack
    EXPECT_EQ(engine->heldCount, 15);
    EXPECT_EQ(engine->voices[0].note, 55);
}

TEST(MonoLegato, RepressedKeyMovesToTheTopAndPolyLeftoversRelease)
{
    auto engine = testing::engineAt();
    // Notes 50 and 52 start on voices 0 and 1 in poly mode before the switch to mono. The first
    // mono note plays legato on voice 0 and releases voice 1.
    noteOn(*engine, 50); // played in poly on voice 0
    noteOn(*engine, 52); // voice 1
    engine->params.voiceMode = 1;
    noteOn(*engine, 60); // legato on voice 0, voice 1 released
    EXPECT_EQ(engine->voices[0].note, 60);
    EXPECT_FALSE(engine->voices[1].gate);
    noteOn(*engine, 62);
    // Pressing 60 again moves it to the top of the stack, so its key-up returns to 62.
    noteOn(*engine, 60);
    noteOff(*engine, 60);
    EXPECT_EQ(engine->voices[0].note, 62);
}

TEST(MonoLegato, PedalHoldsTheLastKeyAndTheNextNoteIsLegato)
{
    auto engine = testing::engineAt();
    engine->params.voiceMode = 1;
    // Pedal value 100 is at or above 64, so the pedal is down.
    sendMidi(*engine, 0xB0, 64, 100);
    noteOn(*engine, 60);
    noteOff(*engine, 60);
    EXPECT_TRUE(engine->voices[0].sustained);
    EXPECT_TRUE(engine->voices[0].gate);
    // The next key plays legato on voice 0, which keeps age 1.
    noteOn(*engine, 65);
    EXPECT_EQ(engine->voices[0].note, 65);
    EXPECT_EQ(engine->voices[0].age, 1u);

    // The key now holds the note: lifting the pedal leaves it sounding, its key-up releases it.
    sendMidi(*engine, 0xB0, 64, 0);
    EXPECT_TRUE(engine->voices[0].gate);
    EXPECT_NE(engine->voices[0].ampEnv.stage, stageRelease);
    noteOff(*engine, 65);
    EXPECT_FALSE(engine->voices[0].gate);
    EXPECT_EQ(engine->voices[0].ampEnv.stage, stageRelease);
}
} // namespace
} // namespace corvane
