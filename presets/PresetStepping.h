#pragma once

#include "presets/Preset.h"

#include <string_view>
#include <vector>

namespace corvane::presets
{
// The preset that a step of -1 (previous) or +1 (next) applies: the neighbour of the last entry
// whose key is the current key, wrapping at both ends; with no such entry, the list's last entry
// going back and its first going forward. Null for an empty list.
const Preset* steppedPreset(const std::vector<const Preset*>& list, std::string_view currentKey, int step);
} // namespace corvane::presets
