#pragma once

#include "processor/CorvaneTesselProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::testing
{
// A processor on a temporary data folder, with parameters set by plain value and a simple
// block renderer that collects the stereo output.
struct ProcessorHarness
{
    juce::TemporaryFile folder;
    std::unique_ptr<CorvaneTesselProcessor> processor = std::make_unique<CorvaneTesselProcessor>(folder.getFile());

    ~ProcessorHarness()
    {
        processor.reset();
        folder.getFile().deleteRecursively();
    }

    void set(const char* id, float plainValue)
    {
        auto* parameter = processor->parameters.getParameter(id);
        if (parameter == nullptr)
            throw std::runtime_error(std::string("no parameter ") + id);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(plainValue));
    }

    // Osc 1 sine, one copy, nothing else sounding, an open filter and no effects.
    void setPlainSine()
    {
        set("o1_wave", 3.0f);
        set("o1_uni", 1.0f);
        set("o1_level", 1.0f);
        set("o2_level", 0.0f);
        set("sub", 0.0f);
        set("noise", 0.0f);
        set("f_type", 1.0f);
        set("cutoff", 20000.0f);
        set("res", 0.0f);
        set("drive", 0.0f);
        set("keytrk", 0.0f);
        set("f_env", 0.0f);
        set("vel_cut", 0.0f);
        set("ch_mix", 0.0f);
        set("dl_mix", 0.0f);
        set("rv_mix", 0.0f);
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
