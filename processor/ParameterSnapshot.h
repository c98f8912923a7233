#pragma once

#include "processor/ParameterIds.h"

#include <array>
#include <atomic>

namespace juce
{
class AudioProcessorValueTreeState;
}

namespace corvane
{
struct SynthParams;

// The 56 parameters' value cells, looked up by ID once. The tree keeps each cell for its whole
// life, so the table stays valid as long as the tree does.
struct ParameterSources
{
    std::array<const std::atomic<float>*, numParameters> values {};
};

ParameterSources resolveParameterSources(const juce::AudioProcessorValueTreeState& parameters);

// Copies the 56 parameters' raw values into the engine's units. Reads only the atomic values and
// allocates nothing, so the audio thread and the tail query may both call it; the table form
// spares the audio thread the 56 look-ups by ID.
void readParameterSnapshot(const ParameterSources& sources, SynthParams& params);
void readParameterSnapshot(const juce::AudioProcessorValueTreeState& parameters, SynthParams& params);
} // namespace corvane
