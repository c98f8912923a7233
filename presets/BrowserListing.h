#pragma once

#include "presets/PresetFilter.h"

#include <array>
#include <string_view>
#include <vector>

namespace corvane::presets
{
inline constexpr int numSidebarEntries = 3 + numCategories;

// The browser sidebar's entries, top to bottom: all presets, favourites, user presets, then each
// category in category order.
inline constexpr std::array<PresetFilter, numSidebarEntries> sidebarFilters = [] {
    std::array<PresetFilter, numSidebarEntries> filters {};
    filters[0] = { PresetFilter::all, Category::pad };
    filters[1] = { PresetFilter::favourites, Category::pad };
    filters[2] = { PresetFilter::user, Category::pad };
    for (int c = 0; c < numCategories; ++c)
        filters[static_cast<size_t>(3 + c)] = { PresetFilter::oneCategory, static_cast<Category>(c) };
    return filters;
}();

// What the browser shows for a filter and search text.
struct BrowserListing
{
    // The matching presets: factory presets in bank order, then user presets in name order.
    std::vector<const Preset*> results;
    // How many presets each sidebar entry's filter holds with no search text.
    std::array<int, numSidebarEntries> counts {};
    // The last row whose preset key equals the current preset key, or -1.
    int selectedRow = -1;
};

// How many presets each sidebar entry holds with an empty search text: the sizes of the sixteen
// gathering passes, counted in one walk over the library.
std::array<int, numSidebarEntries> countSidebarEntries(const PresetLibrary& library);

// The last row whose preset key equals the key byte for byte, or -1.
int lastRowWithKey(const std::vector<const Preset*>& rows, std::string_view key);

BrowserListing listPresets(const PresetLibrary& library, const PresetFilter& filter, std::string_view searchText,
                           std::string_view currentKey);
} // namespace corvane::presets
