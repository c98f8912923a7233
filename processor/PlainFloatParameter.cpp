#include "processor/PlainFloatParameter.h"

#include <utility>

namespace corvane
{
namespace
{
// The framework's own texts of the parameter go through the same converters: the full text
// whatever length it asks for, and the default as the fallback of a text that names no number.
juce::AudioParameterFloatAttributes convertersFor(const PlainFloatParameter::ToText& toText,
                                                  const PlainFloatParameter::FromText& fromText, float defaultValue)
{
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction(
            [toText](float value, int) { return juce::String::fromUTF8(toText(value).c_str()); })
        .withValueFromStringFunction(
            [fromText, defaultValue](const juce::String& text) { return fromText(text.toStdString(), defaultValue); });
}
} // namespace

PlainFloatParameter::PlainFloatParameter(const char* id, const juce::String& name,
                                         juce::NormalisableRange<float> rangeToUse, float defaultValueToUse,
                                         ToText toTextToUse, FromText fromTextToUse)
    : juce::AudioParameterFloat(juce::ParameterID { id, 1 }, name, std::move(rangeToUse), defaultValueToUse,
                                convertersFor(toTextToUse, fromTextToUse, defaultValueToUse)),
      toText(std::move(toTextToUse)),
      fromText(std::move(fromTextToUse)),
      defaultValue(defaultValueToUse)
{
}

float PlainFloatParameter::limited(float plain) const noexcept
{
    return juce::jlimit(range.start, range.end, plain);
}

std::string PlainFloatParameter::textOf(float plain) const
{
    return toText(limited(plain));
}

float PlainFloatParameter::valueOf(const std::string& text) const
{
    return limited(fromText(text, defaultValue));
}
} // namespace corvane
