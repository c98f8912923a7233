/*
 * Checks how walkBlock splits a block around its MIDI events by recording each render call and
 * event call in order and comparing the list with the expected sequence.
 */
#include "processor/engine/BlockProcessing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace corvane
{
namespace
{
// What walkBlock does with a block, in order: render(start, length) or event(note).
struct Call
{
    // 'r' is a render call with a as start and b as length; 'e' is an event with a as the note
    // number and b zero.
    char kind;
    int a, b;
    bool operator==(const Call&) const = default;
};
Call r(int start, int length)
{
    return { 'r', start, length };
}
Call e(int note)
{
    return { 'e', note, 0 };
}
std::ostream& operator<<(std::ostream& out, const Call& c)
{
    return out << c.kind << c.a << ',' << c.b;
}

std::vector<Call> walk(const juce::MidiBuffer& midi, int numSamples)
{
    std::vector<Call> calls;
    // The event callback records the second MIDI byte, which for a note-on is the note number.
    walkBlock(
        midi, numSamples, [&](int start, int length) { calls.push_back(r(start, length)); },
        [&](const juce::MidiMessageMetadata& m) { calls.push_back(e(m.data[1])); });
    return calls;
}

TEST(BlockSplitting, RendersBetweenEventsInPiecesOfAtMost32)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 1, 0.5f), 10);
    midi.addEvent(juce::MidiMessage::noteOn(1, 2, 0.5f), 10);
    midi.addEvent(juce::MidiMessage::noteOn(1, 3, 0.5f), 90);
    // Events at one position come in buffer order, and the 80 samples from 10 to 90 go as 32, 32
    // and 16.
    EXPECT_EQ(walk(midi, 100),
              (std::vector<Call> { r(0, 10), e(1), e(2), r(10, 32), r(42, 32), r(74, 16), e(3), r(90, 10) }));
}

TEST(BlockSplitting, ClampsEventPositionsToTheBlock)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 1, 0.5f), -5);
    midi.addEvent(juce::MidiMessage::noteOn(1, 2, 0.5f), 120);
    // An event before the block comes first, one after it comes last, and an empty block makes no
    // calls.
    EXPECT_EQ(walk(midi, 100), (std::vector<Call> { e(1), r(0, 32), r(32, 32), r(64, 32), r(96, 4), e(2) }));
    EXPECT_EQ(walk({}, 0), std::vector<Call> {});
    EXPECT_EQ(walk({}, 1), std::vector<Call> { r(0, 1) });
}
} // namespace
} // namespace corvane
