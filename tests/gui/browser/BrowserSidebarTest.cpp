/*
 * Tests the browser's sidebar on its own, sized 180×336 as the browser lays it out, with a
 * callback that appends each chosen filter to `chosen`. The entries are ALL, FAVOURITES and USER,
 * then one per category in enum order. The tests check each entry's filter, label, colour, count
 * and bounds, and that only a left press reports a filter. They also use a recording renderer to
 * check how a chosen entry, its counts and the separator are painted.
 */
#include "gui/browser/BrowserSidebar.h"
#include "gui/browser/CategoryName.h"
#include "gui/look/ThemePainting.h"
#include "presets/BrowserListing.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
using Kind = RecordingRenderer::Kind;

struct SidebarTest : ::testing::Test
{
    ThemeSource theme;
    std::vector<presets::PresetFilter> chosen;
    BrowserSidebar sidebar { theme, [this](presets::PresetFilter f) { chosen.push_back(f); } };

    SidebarTest() { sidebar.setSize(180, 336); }
};
} // namespace

TEST(CategoryName, IsTheDisplayNameInUpperCase)
{
    // Indexed by the enum value, so the order here must match `presets::Category`: index 3 is
    // LEAD, 7 is BASS and 11 is FX.
    const char* expected[] { "STRINGS", "PAD",  "PLUCK", "LEAD",  "KEYS", "SYNTH PIANO", "E-PIANO",
                             "BASS",    "WIND", "METAL", "GLASS", "FX",   "PERCUSSION" };
    for (int c = 0; c < presets::numCategories; ++c)
        EXPECT_EQ(categoryName(static_cast<presets::Category>(c)), expected[c]);
}

TEST_F(SidebarTest, SixteenEntriesWithTheirFiltersLabelsColoursAndPlaces)
{
    ASSERT_EQ(sidebar.items.size(), 16u);
    const std::pair<const char*, Rgb> firstThree[] {
        { "ALL", palette.text },
        { "\xe2\x98\x85 FAVOURITES", palette.accents[0] },
        { "USER", palette.textDim },
    };
    for (size_t i = 0; i < sidebar.items.size(); ++i)
    {
        const auto& item = *sidebar.items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(item.filter, presets::sidebarFilters[i]);
        if (i < 3)
        {
            EXPECT_EQ(item.label, juce::String::fromUTF8(firstThree[i].first));
            EXPECT_EQ(item.colour, firstThree[i].second);
        }
        else
        {
            EXPECT_EQ(item.label, categoryName(static_cast<presets::Category>(i - 3)));
            EXPECT_EQ(item.colour, categoryColour(static_cast<int>(i) - 3));
        }
        EXPECT_EQ(item.getTitle(), item.label);
        EXPECT_EQ(item.count, 0);
        EXPECT_FALSE(item.selected);
        // The first three rows start at 6 and step 20: 6, 26, 46. Category rows start at 73,
        // leaving room for the separator. For example, entry 15 is at 73 + 20·12 = 313, so the
        // last bottom is 313 + 19 = 332, as checked below.
        const int top = i < 3 ? 6 + 20 * static_cast<int>(i) : 73 + 20 * (static_cast<int>(i) - 3);
        EXPECT_EQ(item.getBounds(), juce::Rectangle<int>(6, top, 168, 19));
    }
    EXPECT_EQ(sidebar.items.back()->getBottom(), 332);
}

TEST_F(SidebarTest, ALeftPressChoosesTheEntrysFilter)
{
    // Each entry gets a right press and then a left one. Only the two left presses may reach
    // `chosen`. Entry 14 is category 14 − 3 = 11, FX.
    for (const size_t i : { 1u, 14u })
    {
        auto& item = *sidebar.items[i];
        item.mouseDown(mouseEvent(item, { 30.0f, 9.0f }, rightButton()));
        item.mouseDown(mouseEvent(item, { 30.0f, 9.0f }, leftButton()));
    }
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], (presets::PresetFilter { 1, presets::Category::pad }));
    EXPECT_EQ(chosen[1], (presets::PresetFilter { 3, presets::Category::fx }));
}

TEST_F(SidebarTest, TheChosenEntryIsAnActivePillInItsColourWithALightLabel)
{
    // Entry 3 + 3 is category 3, LEAD.
    auto& lead = *sidebar.items[3 + 3];
    lead.selected = true;
    lead.count = 13;
    const auto recorded = paintRecorded(sidebar, true);

    const auto leadColour = categoryColour(3);
    // The ring is the category colour at alpha 0x8c, and exactly one path uses it.
    const auto ring = recorded->withColour(toColour(leadColour, 0x8c), Kind::Path);
    EXPECT_EQ(ring.size(), 1u) << "only the chosen entry wears the accent ring";

    // Its label "LEAD" is light; every other label keeps its own colour.
    const auto lightLabels = recorded->withColour(toColour(palette.text), Kind::Glyph);
    // 3 + 4 glyphs in the light text colour: the letters of ALL and of LEAD.
    EXPECT_EQ(lightLabels.size(), 3u + 4u) << "ALL and LEAD";
    EXPECT_TRUE(recorded->withColour(toColour(leadColour), Kind::Glyph).empty());
    // An unchosen category keeps its own colour: BASS draws its 4 letters in category 7's colour.
    EXPECT_EQ(recorded->withColour(toColour(categoryColour(7)), Kind::Glyph).size(), 4u) << "BASS";

    // Counts: sixteen, one of them two digits.
    EXPECT_EQ(recorded->withColour(toColour(palette.textDim), Kind::Glyph).size(), 17u + 4u) << "USER and the counts";

    // The separator between USER and the categories.
    const auto lines = recorded->withColour(whiteAt(0x1f), Kind::Path);
    ASSERT_EQ(lines.size(), 1u);
    // The separator is centred at y 69, between the USER row (46 to 65) and the first category at
    // 73. It runs from x 12 to 168, inset 12 from each side of the 180-wide sidebar.
    EXPECT_NEAR(lines[0].bounds.getCentreY(), 69.0f, 0.01f);
    EXPECT_NEAR(lines[0].bounds.getX(), 12.0f, 0.01f);
    EXPECT_NEAR(lines[0].bounds.getRight(), 168.0f, 0.01f);
}
