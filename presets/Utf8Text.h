#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

namespace corvane
{
// Returns the bytes with every ill-formed UTF-8 sequence (each maximal invalid subpart) replaced by
// U+FFFD, so text built from hand-made bytes is always valid UTF-8.
std::string repairUtf8(std::string_view bytes);

// The framework's string of UTF-8 bytes, read to their length rather than to the first zero byte.
inline juce::String fromUtf8(std::string_view text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

// The framework's string of bytes that may not be valid UTF-8: a state block's text, a host's
// string, a typed name. The framework's character pointer steps over the bytes a lead byte
// announces without looking at them, so a stray lead byte would carry every reader past the end;
// repaired first, the text can be walked safely.
inline juce::String fromRepairedUtf8(std::string_view bytes)
{
    return fromUtf8(repairUtf8(bytes));
}
} // namespace corvane
