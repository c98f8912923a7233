#pragma once

#include "processor/engine/SynthEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace corvane
{
// Walks a host block in MIDI order: render(start, length) for each stretch between events, cut
// into pieces of at most 32 samples, and event(message) at its (clamped) sample position.
// Events at one position run back to back with nothing rendered between them.
template <typename Render, typename Event>
void walkBlock(const juce::MidiBuffer& midi, int numSamples, Render&& render, Event&& event)
{
    int position = 0;
    const auto renderTo = [&](int end) {
        while (position < end)
        {
            const int length = std::min(maxSubBlock, end - position);
            render(position, length);
            position += length;
        }
    };
    for (const auto metadata : midi)
    {
        renderTo(std::clamp(metadata.samplePosition, 0, numSamples));
        event(metadata);
    }
    renderTo(numSamples);
}

// Renders one host block of the engine into left/right with the block's MIDI applied.
void processEngineBlock(SynthEngine& engine, float* left, float* right, int numSamples, const juce::MidiBuffer& midi);
} // namespace corvane
