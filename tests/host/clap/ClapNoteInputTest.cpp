// The wrapper's conversion of a block's note and MIDI events into the processor's MIDI buffer,
// read back message by message.

#include "plugin/clap/ClapNoteInput.h"
#include "tests/host/clap/ClapTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace corvane::clap;
using namespace corvane::clap::testing;

namespace
{
constexpr uint32_t blockFrames = 256;

struct Message
{
    int time;
    int status;
    int key;
    bool operator==(const Message&) const = default;
};

void PrintTo(const Message& m, std::ostream* out)
{
    *out << "{" << m.time << ", 0x" << std::hex << m.status << std::dec << ", " << m.key << "}";
}

// One block through the conversion: the messages the processor would read, in its order.
std::vector<Message> convert(ClapNoteInput& input, const InputEvents& events)
{
    input.clear();
    const auto* list = events.list();
    for (uint32_t i = 0; i < list->size(list); ++i)
        input.add(*list->get(list, i), blockFrames);
    std::vector<Message> messages;
    for (const auto m : input.finish())
        messages.push_back({ m.samplePosition, m.data[0], m.numBytes > 1 ? m.data[1] : -1 });
    return messages;
}

// Four notes sound after this block: three started as CLAP notes with ids, one as a MIDI
// note-on in the upper half of the keys. Three more were started and ended again, each ended
// in another way.
void playFixture(ClapNoteInput& input)
{
    InputEvents block;
    block.noteOn(0, 60, 0.8, 0, 10)
        .noteOn(0, 64, 0.8, 3, 11)
        .noteOn(0, 67, 0.8, 3, 12)
        .midi(1, 0x99, 100, 90)
        .noteOn(2, 70, 0.8, 5, 13)
        .noteOff(3, 70, 5)
        .midi(4, 0x92, 50, 90)
        .midi(5, 0x92, 50, 0)
        .midi(6, 0x93, 51, 90)
        .midi(7, 0x83, 51, 64);
    convert(input, block);
}
} // namespace

TEST(ClapNoteInput, WildcardNoteOffEndsOnlyTheMatchingNotesThatSound)
{
    struct Case
    {
        const char* what;
        int16_t key, channel;
        int32_t noteId;
        std::vector<Message> ended;
    };
    const Case cases[] {
        { "every key of every channel",
          -1,
          -1,
          -1,
          { { 9, 0x80, 60 }, { 9, 0x83, 64 }, { 9, 0x83, 67 }, { 9, 0x89, 100 } } },
        { "every key of one channel", -1, 3, -1, { { 9, 0x83, 64 }, { 9, 0x83, 67 } } },
        { "one key in the upper half on every channel", 100, -1, -1, { { 9, 0x89, 100 } } },
        { "the note of one id", -1, -1, 12, { { 9, 0x83, 67 } } },
        { "the note of one id, looked for on another channel", -1, 0, 12, {} },
        { "a key that was ended already", 70, -1, -1, {} },
        { "a key ended by a MIDI note-on without velocity", 50, -1, -1, {} },
        { "a key ended by a MIDI note-off", 51, -1, -1, {} },
        { "an id no sounding note carries", -1, -1, 99, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto input = std::make_unique<ClapNoteInput>();
        playFixture(*input);
        InputEvents off;
        off.noteOff(9, c.key, c.channel, c.noteId);
        EXPECT_EQ(convert(*input, off), c.ended);
        EXPECT_EQ(convert(*input, off), std::vector<Message> {}) << "nothing is left to end a second time";
    }
}

TEST(ClapNoteInput, NamedNoteOffIsPassedOnAndForgottenNotesAreNotEndedAgain)
{
    auto input = std::make_unique<ClapNoteInput>();
    playFixture(*input);
    InputEvents named;
    named.noteOff(0, 33, 2);
    EXPECT_EQ(convert(*input, named), (std::vector<Message> { { 0, 0x82, 33 } })) << "the host knows best";

    input->forgetHeldNotes(); // the voices were reset
    InputEvents all;
    all.noteOff(0, -1, -1);
    EXPECT_EQ(convert(*input, all), std::vector<Message> {});
}

TEST(ClapNoteInput, EventsComeOutInTimeOrderAndAtOneTimeInTheHostsOrder)
{
    // A host must sort its events; one that does not still gets each at its own time. Times
    // past the block's end count as its last frame.
    auto input = std::make_unique<ClapNoteInput>();
    InputEvents events;
    events.noteOn(50, 60, 0.8)
        .noteOn(10, 61, 0.8)
        .midi(10, 0xB0, 1, 64)
        .noteOn(900, 62, 0.8)
        .midi(255, 0xE0, 0, 64)
        .noteOff(0, 63)
        .midi(10, 0xB0, 64, 127);
    const std::vector<Message> expected {
        { 0, 0x80, 63 },  { 10, 0x90, 61 },  { 10, 0xB0, 1 },  { 10, 0xB0, 64 },
        { 50, 0x90, 60 }, { 255, 0x90, 62 }, { 255, 0xE0, 0 },
    };
    EXPECT_EQ(convert(*input, events), expected);

    InputEvents sorted;
    sorted.noteOn(3, 40, 0.5).noteOn(3, 41, 0.5).noteOff(7, 40);
    EXPECT_EQ(convert(*input, sorted), (std::vector<Message> { { 3, 0x90, 40 }, { 3, 0x90, 41 }, { 7, 0x80, 40 } }))
        << "the next block starts empty";
}

TEST(ClapNoteInput, EventsPastTheBudgetAreDropped)
{
    auto input = std::make_unique<ClapNoteInput>();
    InputEvents crowded;
    const auto total = ClapNoteInput::reservedEvents + 100;
    for (size_t i = 0; i < total; ++i)
        crowded.midi(static_cast<uint32_t>(i * blockFrames / total), 0xB0, 1, static_cast<uint8_t>(i % 128));
    const auto messages = convert(*input, crowded);
    ASSERT_EQ(messages.size(), ClapNoteInput::reservedEvents);
    EXPECT_EQ(messages.back().time, static_cast<int>((ClapNoteInput::reservedEvents - 1) * blockFrames / total));
}

TEST(ClapNoteInput, WhatEndsSoundIsKeptPastTheBudgetAndWhatStartsItIsDropped)
{
    auto input = std::make_unique<ClapNoteInput>();
    playFixture(*input);
    InputEvents crowded;
    constexpr uint32_t fillers = ClapNoteInput::reservedEvents + 1000;
    for (uint32_t i = 0; i < fillers; ++i)
        crowded.midi(i * 200 / fillers, 0xB0, 1, static_cast<uint8_t>(i % 128));
    // After the crowd, in the host's order: what starts or changes sound finds no room left,
    // whatever ends a sounding note is passed on.
    crowded.noteOn(200, 61, 0.8)
        .noteOff(200, 61)            // the note-off of a note that never started: nothing to end
        .noteOff(200, -1, -1, 10)    // by id: ends key 60
        .midi(200, 0xB0, 64, 127)    // the pedal down would hold what ends next
        .midi(200, 0x83, 64, 0)      // ends key 64
        .noteOn(200, 67, 0.8, 3, 99) // would take key 67's id over
        .noteOff(200, -1, -1, 12)    // by the id key 67 still sounds under: ends it
        .midi(200, 0xB0, 64, 0)      // the pedal is not down: nothing to lift
        .midi(201, 0xB5, 123, 0)     // ends key 100
        .noteOff(202, -1, -1);       // nothing is left to end
    const auto messages = convert(*input, crowded);

    const std::vector<Message> ends { { 200, 0x80, 60 }, { 200, 0x83, 64 }, { 200, 0x83, 67 }, { 201, 0xB5, 123 } };
    ASSERT_GT(messages.size(), ends.size());
    const auto firstEnd = messages.end() - static_cast<std::ptrdiff_t>(ends.size());
    EXPECT_EQ(std::vector<Message>(firstEnd, messages.end()), ends);
    EXPECT_TRUE(std::all_of(messages.begin(), firstEnd, [](const Message& m) {
        return m.status == 0xB0 && m.key == 1;
    })) << "only the controller moves that came first fill the rest";
}

TEST(ClapNoteInput, MidiWithAStatusByteWhereDataBelongsIsIgnored)
{
    // Only the bytes the status byte says the message has are looked at.
    struct Case
    {
        uint8_t bytes[3];
        std::vector<Message> passed;
    };
    const Case cases[] {
        { { 0x95, 0xFF, 0xFF }, {} },
        { { 0x90, 0xC8, 0x64 }, {} },
        { { 0x9F, 0x80, 0x01 }, {} },
        { { 0x83, 0x40, 0x80 }, {} },
        { { 0xB0, 0x7B, 0x80 }, {} },
        { { 0xE0, 0x00, 0x80 }, {} },
        { { 0xC0, 0x80, 0x00 }, {} },
        { { 0xF2, 0x10, 0x80 }, {} },
        { { 0x40, 0x10, 0x10 }, {} },
        { { 0x9F, 0x7F, 0x7F }, { { 0, 0x9F, 0x7F } } },
        { { 0xC0, 0x05, 0xFF }, { { 0, 0xC0, 0x05 } } },
        { { 0xF2, 0x10, 0x20 }, { { 0, 0xF2, 0x10 } } },
        { { 0xF8, 0xFF, 0xFF }, { { 0, 0xF8, -1 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << int { c.bytes[0] } << " " << int { c.bytes[1] } << " " << int { c.bytes[2] });
        auto input = std::make_unique<ClapNoteInput>();
        InputEvents message;
        message.midi(0, c.bytes[0], c.bytes[1], c.bytes[2]);
        EXPECT_EQ(convert(*input, message), c.passed);
    }
}
