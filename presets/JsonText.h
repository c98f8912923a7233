#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace corvane
{
// The text of a preset or favourites file: multi-line JSON with two-space indentation, CR LF line
// ends and no line end after the last brace; strings keep non-ASCII characters as UTF-8, numbers
// show at most 15 decimals. Every file this library writes goes through it, so they all read alike.
std::string toJsonText(const juce::var& value);

// A double as the files write it: whole numbers get ".0", very small and very large magnitudes
// take the short exponent form ("1.0e7"), others keep up to 15 decimals without trailing zeros.
std::string jsonNumberText(double value);

// Parses a user file's text as the framework's parser would (parseJson), into objects read with
// jsonProperty and forEachJsonProperty; or gives a void var when it is not JSON, or stops after a
// minus sign, or nests deeper or holds far more properties or values than any file of ours does.
// The reader counts these as it reads, so no text overflows the stack of the thread that reads it
// or costs that thread seconds.
juce::var parseJsonFile(const juce::String& text);
} // namespace corvane
