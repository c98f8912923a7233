/*
 * Builds the preset list a browser shows. gatherPresets walks the factory list, then the user
 * list. For each preset, matchesFilter runs the kind test first, then looks for each search token
 * as a substring of one case-folded text built from the preset's searchable fields.
 */
#include "presets/PresetFilter.h"

#include "presets/PresetLibrary.h"

#include <algorithm>

namespace corvane::presets
{
namespace
{
std::string haystackOf(const Preset& preset)
{
    // The fields are joined with single spaces, and a token never holds a space, so a token can
    // never match across two fields.
    std::string haystack = preset.name;
    haystack += ' ';
    haystack += categoryDisplayName(preset.category);
    haystack += ' ';
    haystack += preset.description;
    for (const auto& tag : preset.tags)
    {
        haystack += ' ';
        haystack += tag;
    }
    return foldAsciiCase(haystack);
}
} // namespace

void matchesFilter(const PresetFilter& filter, const PresetLibrary& library, std::string_view searchText,
                   std::vector<const Preset*>& results, const Preset& preset)
{
    if (!passesKind(filter, library, preset))
        return;

    const std::string haystack = haystackOf(preset);
    const std::string query = foldAsciiCase(searchText);
    // Only the space character separates tokens: a tab stays inside its token.
    for (size_t start = 0; start < query.size();)
    {
        // When no space follows, find returns npos and min turns it into the query's end. Doubled
        // or leading spaces give empty tokens, which end > start skips. An empty query runs no
        // loop, so every preset that passes the kind test is appended.
        const size_t end = std::min(query.find(' ', start), query.size());
        if (end > start && haystack.find(std::string_view(query).substr(start, end - start)) == std::string::npos)
            return;
        start = end + 1;
    }
    results.push_back(&preset);
}

std::vector<const Preset*> gatherPresets(const PresetLibrary& library, const PresetFilter& filter,
                                         std::string_view searchText)
{
    std::vector<const Preset*> results;
    for (const auto* list : { &library.factoryPresets, &library.userPresets })
        for (const auto& preset : *list)
            matchesFilter(filter, library, searchText, results, preset);
    return results;
}
} // namespace corvane::presets
