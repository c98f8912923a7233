#pragma once

#include <juce_core/juce_core.h>

namespace corvane
{
// Replaces a file's content with a text, in the bytes File::replaceWithText writes with its default
// arguments (UTF-8 without a byte-order mark, each line feed as CR LF), but only once the whole text
// is safely on disk: it goes to a temporary file in the target's folder, every write, the flush and
// the close are checked, and only then is that file renamed over the target. On any failure the
// temporary file is removed, the target keeps its bytes (or stays absent) and the result is false.
bool replaceFileWithText(const juce::File& target, const juce::String& text);

// The bytes replaceFileWithText writes for a text.
juce::MemoryBlock textFileBytes(const juce::String& text);

// Replaces a file's content with these bytes, each step checked as replaceFileWithText does.
bool replaceFileWithBytes(const juce::File& target, const juce::MemoryBlock& bytes);
} // namespace corvane
