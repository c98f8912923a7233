#pragma once

#include "presets/PresetLibrary.h"

#include <string_view>

namespace corvane
{
// Renames a preset of the library's user list: writes it under the safe form of the new name,
// removes the file it was read from when that is another file, and moves its favourite mark.
// Returns false, with nothing changed, when the preset is not a listed user preset, the new name
// has no safe form, another user preset's file already has that name, or the write fails. The
// preset reference is stale afterwards (the list is rescanned).
bool renameUserPreset(PresetLibrary& library, const Preset& preset, std::string_view newName);

// Removes the file a preset of the library's user list was read from, drops its favourite mark
// and rescans. Returns false, with nothing changed, when there is no such listed preset or the
// file could not be removed.
bool deleteUserPreset(PresetLibrary& library, const Preset& preset);

// Whether two paths name one file: by the file system's own name rule, or, for two existing
// files, by their identity (a folder that ignores letter case on a system that does not).
bool isSameFile(const juce::File& a, const juce::File& b);
} // namespace corvane
