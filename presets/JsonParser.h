#pragma once

#include <juce_core/juce_core.h>

namespace corvane
{
// The most a text may hold before the reader refuses it, counted as it reads: what it spends in
// stack (nesting), and in values built.
struct JsonCaps
{
    int deepest;    // levels of nesting, the root's object or array being the first
    int properties; // object properties, over all objects
    int values;     // values inside objects and arrays, over all of them
};

// Reads a JSON text as the framework's JSON::parse reads it, giving the same values of the same
// types and accepting and refusing the same texts, its leniencies included (single quotes, a comma
// before a closing bracket, any text after the root, a minus sign before any character), except
// that:
// - its objects are JsonObjects;
// - a text that ends after a minus sign is refused, where the framework's parser reads on past the
//   end;
// - an exponent of ten or more digits, leading zeros aside, reads as the infinity or zero of the
//   number's sign that it means, where the framework's number reader overflows its int;
// - a text that nests deeper than the caps allow, or holds more properties or values, is refused.
// A void value when the text is no JSON, is empty or exceeds a cap. It recurses once per level of
// nesting and never deeper than caps.deepest.
juce::var parseJson(const juce::String& text, const JsonCaps& caps);
} // namespace corvane
