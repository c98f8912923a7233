#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace corvane
{
// The most a preset or favourites file may hold. A preset file of ours is under 3 KB (56 values, a
// name, tags and a line of description); favourites.json takes about 35 bytes per starred preset,
// so this leaves room for some 7,000 stars. It also bounds what one file can cost a rescan: the
// framework reads and parses 256 KB of the costliest text within a few milliseconds.
inline constexpr juce::int64 mostUserFileBytes = 256 * 1024;

// The whole text of a preset or favourites file, or nothing when it is anything but a regular file
// of at most mostUserFileBytes once links are followed: a pipe, a device, a folder or an oversized
// file is never opened for reading (the first would block the host, the second never end). Read as
// File::loadFileAsString reads, so a file it accepts gives the same text.
std::optional<juce::String> readUserFileText(const juce::File& file);

// Replaces a preset or favourites file with a JSON text, but only with one that readUserFileText and
// parseJsonFile take back whole: a text that would be over the cap once written, or that the reader
// would refuse, is refused as a full disk is, with the old file kept and the result false. Otherwise
// as replaceFileWithBytes with the text's file bytes.
bool writeUserFileText(const juce::File& file, const juce::String& text);
} // namespace corvane
