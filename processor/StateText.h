#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Reading a state block's XML text safely: JUCE 7's XML parser recurses per nesting level and
// loops or recurses without end on some crafted texts, so a text is checked before it is parsed.
namespace corvane
{
// The longest XML text a state block may hold. Ours is about 2 KB: 56 parameters, four attributes
// and a preset key that the file system keeps to a few hundred bytes. A text far beyond that is
// no state of ours, and refusing it before it is read keeps every restore short.
constexpr int longestStateText = 256 * 1024;

// The XML text of a state block as the framework's reader takes it, up to its first zero byte,
// with every ill-formed UTF-8 sequence replaced by U+FFFD, so that whatever walks it stays inside
// it; nothing when a header check fails or the text is longer than longestStateText.
std::optional<juce::String> stateText(const void* data, int sizeInBytes);

// Whether the parser can read the text without overflowing the stack or looping.
bool isSafeToParse(const juce::String& text);
} // namespace corvane
