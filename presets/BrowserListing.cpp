#include "presets/BrowserListing.h"

#include "presets/PresetLibrary.h"

namespace corvane::presets
{
std::array<int, numSidebarEntries> countSidebarEntries(const PresetLibrary& library)
{
    // Without search text a filter's pass keeps exactly the presets its kind passes, so one walk
    // gives every entry's count without building a single search text.
    std::array<int, numSidebarEntries> counts {};
    for (const auto* list : { &library.factoryPresets, &library.userPresets })
        for (const auto& preset : *list)
            for (size_t entry = 0; entry < sidebarFilters.size(); ++entry)
                if (passesKind(sidebarFilters[entry], library, preset))
                    ++counts[entry];
    return counts;
}

int lastRowWithKey(const std::vector<const Preset*>& rows, std::string_view key)
{
    int found = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (presetKey(*rows[i]) == key)
            found = static_cast<int>(i);
    return found;
}

BrowserListing listPresets(const PresetLibrary& library, const PresetFilter& filter, std::string_view searchText,
                           std::string_view currentKey)
{
    BrowserListing listing;
    listing.results = gatherPresets(library, filter, searchText);
    listing.counts = countSidebarEntries(library);
    listing.selectedRow = lastRowWithKey(listing.results, currentKey);
    return listing;
}
} // namespace corvane::presets
