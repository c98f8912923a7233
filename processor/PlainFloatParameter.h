#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <string>

namespace corvane
{
// A float parameter of the layout that also answers in plain values: the text of a plain
// value, the plain value a text names, and its plain default, each straight from its own
// converters. The framework speaks to it in normalised values only, and the round trip
// through one moves a plain value (1800 Hz comes back as 1799.9999 Hz, 1000.95 ms as
// 1000.9499 ms, whose text then rounds the other way); hosts that speak plain values get them
// here unmoved. To the framework it is the plain float parameter it derives from.
class PlainFloatParameter final : public juce::AudioParameterFloat
{
public:
    using ToText = std::function<std::string(float)>;
    using FromText = std::function<float(const std::string&, float)>;

    PlainFloatParameter(const char* id, const juce::String& name, juce::NormalisableRange<float> range,
                        float defaultValue, ToText toText, FromText fromText);

    // The text of a plain value, limited to the range as the parameter would hold it.
    std::string textOf(float plain) const;
    // The plain value a text names (the default when it names none), limited to the range.
    float valueOf(const std::string& text) const;
    float plainDefault() const noexcept { return defaultValue; }

private:
    float limited(float plain) const noexcept;

    ToText toText;
    FromText fromText;
    float defaultValue;
};
} // namespace corvane
