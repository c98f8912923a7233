#include "tests/processor/ProcessorTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <iterator>

// This binary counts what the audio callback allocates, from operator new and from the C
// allocator alike; it holds no other tests.
namespace corvane
{
namespace
{
TEST(RealtimeSafety, ProcessBlockAllocatesNothing)
{
    testing::ProcessorHarness h;
    h.setPlain("o1_uni", 8.0f);
    h.setPlain("o2_uni", 8.0f);
    h.setPlain("noise", 0.5f);
    h.processor->prepareToPlay(44100.0, 512);

    juce::AudioBuffer<float> buffer(2, 4096);
    juce::MidiBuffer midi;
    for (int k = 0; k < 20; ++k)
        midi.addEvent(juce::MidiMessage::noteOn(1 + k % 16, 40 + k, 0.8f), k * 13);
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 127), 100);
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 1, 90), 101);
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 12000), 102);
    const juce::uint8 sysex[40] {};
    midi.addEvent(juce::MidiMessage::createSysExMessage(sysex, 40), 103); // long events too
    juce::MidiBuffer release;
    for (int k = 0; k < 20; ++k)
        release.addEvent(juce::MidiMessage::noteOff(1, 40 + k), k);
    release.addEvent(juce::MidiMessage::controllerEvent(1, 64, 0), 30);
    release.addEvent(juce::MidiMessage::controllerEvent(1, 123, 0), 31);
    h.setPlain("mode", 1.0f);
    juce::MidiBuffer mono = testing::noteOnAt(60);
    mono.addEvent(juce::MidiMessage::noteOn(1, 62, 0.5f), 5);

    juce::MidiBuffer silence; // a new engine holds only silence and skips its work
    juce::MidiBuffer* blocks[] { &silence, &midi, &release, &mono };
    const int sizes[] { 512, 4096, 1, 333 };
    testing::startCountingAllocations();
    for (int b = 0; b < static_cast<int>(std::size(blocks)); ++b)
    {
        juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), 2, sizes[b]);
        h.processor->processBlock(view, *blocks[b]);
    }
    h.processor->reset();
    EXPECT_EQ(testing::stopCountingAllocations(), 0);
}
} // namespace
} // namespace corvane
