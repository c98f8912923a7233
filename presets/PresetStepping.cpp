/*
 * Picks the preset that a previous or next step lands on, using lastRowWithKey to find the current
 * row.
 */
#include "presets/PresetStepping.h"

#include "presets/BrowserListing.h"

namespace corvane::presets
{
const Preset* steppedPreset(const std::vector<const Preset*>& list, std::string_view currentKey, int step)
{
    if (list.empty())
        return nullptr;
    const int n = static_cast<int>(list.size());
    const int current = lastRowWithKey(list, currentKey);
    // The added n lets C++'s negative remainder wrap to the end: n = 5, current 0, step -1 gives
    // (-1 % 5 + 5) % 5 = 4.
    const int index = current >= 0 ? ((current + step) % n + n) % n : (step <= 0 ? n - 1 : 0);
    return list[static_cast<size_t>(index)];
}
} // namespace corvane::presets
