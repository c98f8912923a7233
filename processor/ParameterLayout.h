#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace corvane
{
// The oscillator wave names, made once when the module loads.
extern const juce::StringArray waveNames;

// The 56 parameters in host order; the processor's parameter tree takes it over.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// A range whose normalised travel is the fourth root of the plain position, so that the low
// end of wide ranges (cutoff, times) gets most of a knob's travel.
juce::NormalisableRange<float> skewedRange(float minimum, float maximum);
} // namespace corvane
