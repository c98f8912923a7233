#pragma once

#include <juce_core/juce_core.h>

namespace corvane
{
// Reads a JSON text as the framework's JSON::parse reads it, giving the same values of the same
// types and accepting and refusing the same texts, its leniencies included (single quotes, a comma
// before a closing bracket, any text after the root, a minus sign before any character), except
// that:
// - its objects are JsonObjects;
// - a text that ends after a minus sign is refused, where the framework's parser reads on past the
//   end;
// - an exponent of ten or more digits, leading zeros aside, reads as the infinity or zero of the
//   number's sign that it means, where the framework's number reader overflows its int.
// A void value when the text is no JSON, or is empty.
// It recurses once per level of nesting: the caller bounds the depth (parseJsonFile does).
juce::var parseJson(const juce::String& text);
} // namespace corvane
