#pragma once

#include "tests/support/TestProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <vector>

namespace corvane::testing
{
// The test processor with a plain sine patch and a simple block renderer that collects the
// stereo output.
struct ProcessorHarness : TestProcessor
{
    // Osc 1 sine, one copy, nothing else sounding, an open filter and no effects.
    void setPlainSine()
    {
        setPlain("o1_wave", 3.0f);
        setPlain("o1_uni", 1.0f);
        setPlain("o1_level", 1.0f);
        setPlain("o2_level", 0.0f);
        setPlain("sub", 0.0f);
        setPlain("noise", 0.0f);
        setPlain("f_type", 1.0f);
        setPlain("cutoff", 20000.0f);
        setPlain("res", 0.0f);
        setPlain("drive", 0.0f);
        setPlain("keytrk", 0.0f);
        setPlain("f_env", 0.0f);
        setPlain("vel_cut", 0.0f);
        setPlain("ch_mix", 0.0f);
        setPlain("dl_mix", 0.0f);
        setPlain("rv_mix", 0.0f);
    }

    // Renders `samples` in blocks of `blockSize`; `midi` events go into the first block.
    void render(int samples, int blockSize, const juce::MidiBuffer& midi, std::vector<float>& left,
                std::vector<float>& right)
    {
        juce::AudioBuffer<float> buffer(2, blockSize);
        juce::MidiBuffer events = midi;
        for (int done = 0; done < samples; done += blockSize)
        {
            const int n = std::min(blockSize, samples - done);
            juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), 2, n);
            processor->processBlock(view, events);
            events.clear();
            left.insert(left.end(), view.getReadPointer(0), view.getReadPointer(0) + n);
            right.insert(right.end(), view.getReadPointer(1), view.getReadPointer(1) + n);
        }
    }
};

inline juce::MidiBuffer noteOnAt(int note, int position = 0, int velocity = 100)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, note, static_cast<juce::uint8>(velocity)), position);
    return midi;
}
} // namespace corvane::testing
