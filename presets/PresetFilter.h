#pragma once

#include "presets/Preset.h"
#include "presets/PresetLibrary.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace corvane::presets
{
// What a preset list shows: kind 0 all presets, 1 favourites, 2 user presets, 3 one category.
struct PresetFilter
{
    static constexpr int32_t all = 0;
    static constexpr int32_t favourites = 1;
    static constexpr int32_t user = 2;
    static constexpr int32_t oneCategory = 3;

    int32_t kind = all;
    Category category = Category::pad;

    bool operator==(const PresetFilter&) const = default;
};

// Whether the preset is of the kind the filter shows (step one of matching, before the search text):
// all presets, a favourite, a user preset, or one of the filter's category. Any other kind passes none.
// Inline: the sidebar counts ask it sixteen times per preset.
inline bool passesKind(const PresetFilter& filter, const PresetLibrary& library, const Preset& preset)
{
    switch (filter.kind)
    {
        case PresetFilter::all: return true;
        case PresetFilter::favourites: return library.isFavourite(presetKey(preset));
        case PresetFilter::user: return preset.isUser;
        case PresetFilter::oneCategory: return preset.category == filter.category;
        default: return false;
    }
}

// One step of a gathering pass: appends the preset to the results when it passes the filter and
// every space-separated token of the search text occurs in its name, category, description or tags
// (A-Z compared without case).
void matchesFilter(const PresetFilter& filter, const PresetLibrary& library, std::string_view searchText,
                   std::vector<const Preset*>& results, const Preset& preset);

// The gathering pass: the matching factory presets in bank order, then the matching user presets
// in name order. The pointers are valid until the next rescan of the user folder.
std::vector<const Preset*> gatherPresets(const PresetLibrary& library, const PresetFilter& filter,
                                         std::string_view searchText);
} // namespace corvane::presets
