#pragma once

#include "processor/engine/SynthParams.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace corvane
{
// Copies the 56 parameters' raw values into the engine's units. Reads only the tree's atomic
// values and allocates nothing, so the audio thread and the tail query may both call it.
void readParameterSnapshot(const juce::AudioProcessorValueTreeState& parameters, SynthParams& params);
} // namespace corvane
