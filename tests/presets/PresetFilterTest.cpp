/*
 * Tests preset search and filtering over a fixed library: seven factory presets read from an
 * inline document, plus two user files, one of which shares a factory preset's name. Each test
 * asks gatherPresets or matchesFilter for presets and compares them, in order, to expected names.
 * In the expected lists, factory presets come first in document order, followed by user presets.
 */
#include "presets/PresetFilter.h"
#include "tests/presets/PresetTestSupport.h"

#include <gtest/gtest.h>

namespace corvane
{
namespace
{
using presets::Category;
using presets::PresetFilter;

class PresetSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        temp.library.loadFactoryPresets(R"({ "presets": [
  {"name": "Warm Pad", "category": "Pad", "tags": ["warm", "wide", "soft"], "description": "A slow swell."},
  {"name": "Lead", "category": "Lead", "tags": ["warm", "mono", "bright"], "description": "Cuts through."},
  {"name": "Grand", "category": "Synth Piano", "tags": ["acoustic", "bright", "hammer"], "description": ""},
  {"name": "Tines", "category": "E-Piano", "tags": ["electric piano", "soft", "bell"], "description": "Suitcase."},
  {"name": "Prism Pad", "category": "Glass", "tags": ["shimmer", "crystal", "air"], "description": "Glassy."},
  {"name": "Kick", "category": "Percussion", "tags": ["drum machine", "low", "short"], "description": "Thump."},
  {"name": "Caf\u00c9", "category": "FX", "tags": ["odd", "tab", "noise"], "description": "Has\ta tab."}
] })");
        // The shared name checks that the user copy is listed apart from the factory one, and its
        // "mine" tag is the only field that separates the two.
        temp.write("Presets/1.tesselpreset", R"({"name": "Warm Pad", "category": "Pad", "tags": ["mine"]})");
        temp.write("Presets/2.tesselpreset", R"({"name": "alpha", "category": "Bass"})");
        // The files above only appear in userPresets after this rescan.
        temp.library.rescanUserPresets();
    }

    std::vector<std::string> names(const PresetFilter& filter, std::string_view search)
    {
        std::vector<std::string> result;
        for (const auto* preset : presets::gatherPresets(temp.library, filter, search))
            result.push_back((preset->isUser ? "u:" : "") + preset->name);
        return result;
    }

    testing::TemporaryLibrary temp;
};

using Names = std::vector<std::string>;

TEST_F(PresetSearch, TokensMatchAnyFieldInAnyOrderAndCase)
{
    const PresetFilter all;
    struct Case
    {
        const char* search;
        Names expected;
    };
    // "arm" matches inside words, so it finds Lead through its "warm" tag. "leadwarm" finds
    // nothing, because one token never spans two fields. A tab does not split tokens: "has\ta"
    // matches the description's literal tab, while "soft\tbell" matches nothing. Case folding
    // leaves é alone, so only "CAFÉ" finds Café.
    const Case cases[] {
        { "pad", { "Warm Pad", "Prism Pad", "u:Warm Pad" } },
        { "PAD warm", { "Warm Pad", "u:Warm Pad" } },
        { "warm pad", { "Warm Pad", "u:Warm Pad" } },
        { "synth piano", { "Grand" } },
        { "e-piano", { "Tines" } },
        { "piano", { "Grand", "Tines" } },
        { "arm", { "Warm Pad", "Lead", "u:Warm Pad" } },
        { "leadwarm", {} },
        { "   ",
          { "Warm Pad", "Lead", "Grand", "Tines", "Prism Pad", "Kick", "Caf\xC3\x89", "u:alpha", "u:Warm Pad" } },
        { "  drum   machine ", { "Kick" } },
        { "has\ta", { "Caf\xC3\x89" } },
        { "soft\tbell", {} },
        { "caf\xC3\xA9", {} },
        { "CAF\xC3\x89", { "Caf\xC3\x89" } },
        { "mine", { "u:Warm Pad" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(all, c.search), c.expected) << '"' << c.search << '"';
}

TEST_F(PresetSearch, KindsSelectFavouritesUserPresetsAndOneCategory)
{
    // Keys are "factory/" or "user/" followed by a name; "factory/Gone" names no preset and adds
    // nothing.
    temp.library.favourites = { "factory/Kick", "user/alpha", "factory/Gone" };
    struct Case
    {
        PresetFilter filter;
        const char* search;
        Names expected;
    };
    const Case cases[] {
        { { PresetFilter::favourites, Category::pad }, "", { "Kick", "u:alpha" } },
        { { PresetFilter::user, Category::pad }, "", { "u:alpha", "u:Warm Pad" } },
        { { PresetFilter::oneCategory, Category::percussion }, "", { "Kick" } },
        { { PresetFilter::oneCategory, Category::pad }, "warm", { "Warm Pad", "u:Warm Pad" } },
        { { PresetFilter::oneCategory, Category::pad }, "lead", {} },
        { { 4, Category::pad }, "", {} },
        { { -1, Category::pad }, "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(c.filter, c.search), c.expected) << c.filter.kind;

    EXPECT_EQ((PresetFilter { 3, Category::bass }), (PresetFilter { 3, Category::bass }));
    EXPECT_NE((PresetFilter { 3, Category::bass }), (PresetFilter { 3, Category::pad }));
    EXPECT_EQ(PresetFilter {}, (PresetFilter { 0, Category::pad }));
}

TEST_F(PresetSearch, MatchingStepAppendsToTheCallersList)
{
    std::vector<const Preset*> results;
    const PresetFilter all;
    // Only matching presets are appended, after whatever the list already holds. Warm Pad fails
    // "kick" but passes the empty search, so the list ends up as Kick, then Warm Pad.
    presets::matchesFilter(all, temp.library, "kick", results, temp.library.factoryPresets[5]);
    presets::matchesFilter(all, temp.library, "kick", results, temp.library.factoryPresets[0]);
    presets::matchesFilter(all, temp.library, "", results, temp.library.factoryPresets[0]);
    EXPECT_EQ(results,
              (std::vector<const Preset*> { &temp.library.factoryPresets[5], &temp.library.factoryPresets[0] }));
}
} // namespace
} // namespace corvane
