#pragma once

#include <juce_core/juce_core.h>

namespace corvane
{
// The bytes File::replaceWithText writes for a text with its default arguments: UTF-8 without a
// byte-order mark, each line feed as CR LF.
juce::MemoryBlock textFileBytes(const juce::String& text);

// Replaces a file's content with these bytes, but only once they are all safely on disk: they go to
// a temporary file in the target's folder, every write, the flush and the close are checked, and
// only then is that file renamed over the target. On any failure the temporary file is removed,
// the target keeps its bytes (or stays absent) and the result is false.
bool replaceFileWithBytes(const juce::File& target, const juce::MemoryBlock& bytes);
} // namespace corvane
