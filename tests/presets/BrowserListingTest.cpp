/*
 * Checks that the browser's sidebar counts, its table of sidebar filters and the selected row of a
 * listing all agree with gatherPresets. The library holds the factory bank plus three user
 * presets. Each listing case also requires listPresets to return exactly the rows that
 * gatherPresets gathers for the same filter and search.
 */
#include "presets/BrowserListing.h"
#include "tests/presets/PresetTestSupport.h"

#include <gtest/gtest.h>

namespace corvane
{
namespace
{
using presets::PresetFilter;

// The factory bank, user presets (one sharing a factory name, one per category spread) and
// favourites that include a key whose preset is gone.
class BrowserListingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        temp.library.loadFactoryPresets();
        // This user preset shares a factory name, so "factory/Hive Classic" and "user/Hive
        // Classic" are distinct keys that differ only in their prefix.
        temp.write("Presets/a.tesselpreset", R"({"name": "Hive Classic", "category": "Pad"})");
        temp.write("Presets/b.tesselpreset", R"({"name": "bass one", "category": "Bass"})");
        temp.write("Presets/c.tesselpreset", R"({"name": "Zap Two", "category": "Percussion"})");
        // The files are read only on this rescan, after all three are written.
        temp.library.rescanUserPresets();
        // Only three of the five keys resolve; "user/gone" and "factory/nope" name no preset.
        for (const char* key : { "factory/Reese", "factory/Kalimba", "user/bass one", "user/gone", "factory/nope" })
            temp.library.favourites.insert(key);
    }

    testing::TemporaryLibrary temp;
};

TEST_F(BrowserListingTest, CountsEqualTheSizesOfTheSixteenGatheringPasses)
{
    const auto counts = presets::countSidebarEntries(temp.library);
    // Sixteen entries (three fixed ones plus thirteen categories), each compared with its
    // gathering pass under an empty search.
    for (size_t i = 0; i < presets::sidebarFilters.size(); ++i)
        EXPECT_EQ(static_cast<size_t>(counts[i]),
                  presets::gatherPresets(temp.library, presets::sidebarFilters[i], "").size())
            << "entry " << i;

    // 159 is the factory presets plus the three user files.
    EXPECT_EQ(counts[0], 159);
    EXPECT_EQ(counts[1], 3) << "favourite keys whose preset is gone count nothing";
    EXPECT_EQ(counts[2], 3);
    EXPECT_EQ(counts[3 + 1], 13) << "Pad: twelve factory presets and the user one";
    EXPECT_EQ(counts[3 + 0], 12);
    // Index 3 + 12 is the last category: its twelve factory presets plus the user preset "Zap
    // Two".
    EXPECT_EQ(counts[3 + 12], 13);
}

TEST_F(BrowserListingTest, SidebarEntriesAreAllFavouritesUserThenEachCategory)
{
    // The first three entries never look at their category; pad only fills the field.
    EXPECT_EQ(presets::sidebarFilters[0], (PresetFilter { 0, presets::Category::pad }));
    EXPECT_EQ(presets::sidebarFilters[1], (PresetFilter { 1, presets::Category::pad }));
    EXPECT_EQ(presets::sidebarFilters[2], (PresetFilter { 2, presets::Category::pad }));
    for (int c = 0; c < presets::numCategories; ++c)
        EXPECT_EQ(presets::sidebarFilters[static_cast<size_t>(3 + c)],
                  (PresetFilter { 3, static_cast<presets::Category>(c) }));
}

TEST_F(BrowserListingTest, SelectsTheLastRowWithTheCurrentKeyByteForByte)
{
    struct Case
    {
        PresetFilter filter;
        const char* search;
        const char* key;
        int row;
    };
    // In the favourites case, Kalimba comes before Reese in bank order and "bass one" follows
    // them, giving row 2.
    const Case cases[] {
        { {}, "", "factory/Hive Classic", 12 },
        { {}, "", "user/Hive Classic", 157 }, // after "bass one"
        { {}, "", "user/hive classic", -1 },
        { {}, "", "", -1 },
        { {}, "hive", "factory/Hive Classic", 0 }, // then Acid Hive, then the user preset
        { {}, "hive", "user/Hive Classic", 2 },
        { { 3, presets::Category::bass }, "", "factory/Hive Classic", -1 },
        { { 1, presets::Category::pad }, "", "user/bass one", 2 },
    };
    for (const auto& c : cases)
    {
        // The selection matches keys byte for byte, so "user/hive classic" finds no row.
        const auto listing = presets::listPresets(temp.library, c.filter, c.search, c.key);
        EXPECT_EQ(listing.selectedRow, c.row) << c.key << " / " << c.search;
        EXPECT_EQ(listing.results, presets::gatherPresets(temp.library, c.filter, c.search));
    }

    // Two files that store one name give two rows with one key: the last wins.
    temp.write("Presets/d.tesselpreset", R"({"name": "bass one", "category": "Bass"})");
    temp.library.rescanUserPresets();
    const auto listing = presets::listPresets(temp.library, { 2, presets::Category::pad }, "", "user/bass one");
    // The user rows are now "bass one" at 0 and 1, then "Hive Classic". The last matching row, 1,
    // is the one selected.
    EXPECT_EQ(listing.selectedRow, 1);
}
} // namespace
} // namespace corvane
