#pragma once

#include "processor/ParameterIds.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>
#include <string_view>

// Reading a state block's XML text safely: JUCE 7's XML parser recurses per nesting level and
// loops or recurses without end on some crafted texts, so a text is checked before it is parsed.
namespace corvane
{
// The longest XML text a state block may hold. Ours is about 2 KB plus the preset key; a text far
// beyond that is no state of ours, and refusing it before it is read keeps every restore short.
constexpr int longestStateText = 256 * 1024;

// The writer escapes the preset key, the one part of the text whose length comes from outside (a
// preset file's name, a restored block): '"' becomes "&quot;" and every character beyond ASCII a
// decimal reference ("&#2047;" for two bytes, "&#1114111;" for four), so a byte of the key costs
// at most six bytes of text.
constexpr int worstEscapedBytesPerKeyByte = 6;

// Everything else the writer puts in a text, each part at its longest: the declaration; the root
// element with its tag (13 characters in any letter case, at most four bytes each, written twice),
// a number in each of its three other attributes and the key's empty quotes; one PARAM element per
// parameter with an ID and a number. A number is a double as JUCE writes it, at most 23 characters
// (a sign, "0." and 20 decimals; or 15 digits and an exponent); the IDs are short words.
namespace stateTextParts
{
constexpr int bytesOf(std::string_view text)
{
    return static_cast<int>(text.size());
}

constexpr int longestNumber = 32;
constexpr int longestParameterId = 16;
constexpr int longestRootTag = 4 * 13;
constexpr int declaration = bytesOf("<?xml version=\"1.0\" encoding=\"UTF-8\"?> ");
constexpr int rootElement = bytesOf("<></>") + 2 * longestRootTag
                          + bytesOf(" focus=\"\" uiScale=\"\" preset=\"\" presetDirty=\"\"") + 3 * longestNumber;
constexpr int parameterElement = bytesOf("<PARAM id=\"\" value=\"\"/>") + longestParameterId + longestNumber;
} // namespace stateTextParts

constexpr int longestStateTextWithoutKey = stateTextParts::declaration + stateTextParts::rootElement
                                         + numParameters * stateTextParts::parameterElement;

// The longest current preset key the processor keeps, in bytes: what the state text has room for
// at the worst escaping, so that every state the processor saves, a fresh instance restores.
constexpr size_t longestPresetKey =
    static_cast<size_t>((longestStateText - longestStateTextWithoutKey) / worstEscapedBytesPerKeyByte);
// A name that a file system gives a preset file is at most 255 bytes (765 on Windows, in UTF-8).
static_assert(longestPresetKey >= 16 * 1024, "a preset key must have room far beyond any file name");
static_assert(longestStateTextWithoutKey + worstEscapedBytesPerKeyByte * static_cast<int>(longestPresetKey)
                  <= longestStateText,
              "the longest state the processor writes must be one it reads back");

// The XML text of a state block as the framework's reader takes it, up to its first zero byte,
// with every ill-formed UTF-8 sequence replaced by U+FFFD, so that whatever walks it stays inside
// it; nothing when a header check fails or the text is longer than longestStateText.
std::optional<juce::String> stateText(const void* data, int sizeInBytes);

// Whether the parser can read the text without overflowing the stack or looping.
bool isSafeToParse(const juce::String& text);
} // namespace corvane
