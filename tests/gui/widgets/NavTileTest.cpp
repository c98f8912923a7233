/*
 * Paints a nav tile selected and unselected and samples its body, right-edge outline and dot
 * column to check the accent highlighting, then counts repaints to check which summary and
 * selection changes redraw. Expected colours are built from the body gradient lightened by t and
 * from black overlays at fixed alphas.
 */
#include "gui/widgets/NavTile.h"
#include "gui/look/ThemePainting.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

TEST(NavTile, SelectedTileIsOutlinedAndLitInItsAccent)
{
    ThemeSource theme;
    NavTile tile("FILTER", "LP 24  ·  1.80 kHz", theme, Role::Filter, nullptr);
    tile.setSize(150, 50);
    const auto accent = toColour(accentColour(Role::Filter));
    const struct
    {
        bool selected;
        float t;
        juce::Colour outline, dot;
    } cases[] {
        { true, 0.1f, accent, accent },
        { false, 0.0f, juce::Colour(), juce::Colour() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.selected);
        tile.setSelected(c.selected);
        const auto image = paintComponent(tile);
        const auto body = [&](int y) {
            return gradientAt(toColour(lighten({ 0x2a, 0x30, 0x36 }, c.t)),
                              toColour(lighten({ 0x15, 0x19, 0x1d }, c.t)), 0.0f, 50.0f, y);
        };
        EXPECT_TRUE(coloursNear(image.getPixelAt(146, 25), body(25)));
        // Unselected, the outline pixel at x 149, the last column, is the body darkened by black
        // at 0xcc instead of the accent.
        const auto outline = c.selected ? c.outline : body(25).overlaidWith(blackAt(0xcc));
        EXPECT_TRUE(coloursNear(image.getPixelAt(149, 25), outline));
        const auto column = body(25).overlaidWith(blackAt(0x59));
        // (12, 25) is on the dot, lit in the accent only when selected; (3, 25) lies left of it
        // and keeps the darkened column either way.
        EXPECT_TRUE(coloursNear(image.getPixelAt(12, 25), c.selected ? c.dot : column));
        EXPECT_TRUE(coloursNear(image.getPixelAt(3, 25), column)) << "outside the dot's glow";
    }
}

TEST(NavTile, SummaryRepaintsOnlyWhenItChangesAndSelectionAlways)
{
    ThemeSource theme;
    NavTile tile("LFO", "", theme, Role::Lfo, nullptr);
    tile.setSize(150, 50);
    auto& repaints = countRepaints(tile);
    // Repaints from construction and setSize are discarded so only the calls below count.
    repaints.count = 0;

    tile.setSummary("SINE");
    tile.setSummary("SINE");
    EXPECT_EQ(repaints.count, 1);
    tile.setSelected(false);
    tile.setSelected(false);
    // One repaint for the changed summary, none for the repeat, and one for each setSelected call
    // even though the selection stays false.
    EXPECT_EQ(repaints.count, 3);
}
