#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <string>

namespace corvane
{
// The oscillator wave names, made once when the module loads.
extern const juce::StringArray waveNames;

// The 56 parameters in host order; the processor's parameter tree takes it over.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// A float parameter's own converters, for hosts that speak plain values: the text of a plain
// value, the plain value a text names (the default when it names none), and the plain default.
// The parameter itself takes and gives normalised values, and the round trip through one moves
// a plain value: 1800 Hz comes back as 1799.9999 Hz, and 1000.95 ms as 1000.9499 ms, whose text
// then rounds the other way.
struct PlainFloatTexts
{
    std::function<std::string(float)> toText;
    std::function<float(const std::string&, float)> fromText;
    float defaultValue;
};

// The converters of the float parameter with this ID; null for the choice, integer and switch
// parameters, and for an ID the layout does not have.
const PlainFloatTexts* plainFloatTexts(const juce::String& parameterId);

// A range whose normalised travel is the fourth root of the plain position, so that the low
// end of wide ranges (cutoff, times) gets most of a knob's travel.
juce::NormalisableRange<float> skewedRange(float minimum, float maximum);
} // namespace corvane
