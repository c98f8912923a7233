/*
 * Checks that hovering lightens a nav tile, a pill button and a knob. Each widget is painted
 * before and after a MouseOverDesk moves the mouse over it, and sampled pixels are compared with
 * expected colours. For the tile, selection outranks hover: a selected tile keeps its own
 * lightening whether or not the mouse is over it.
 */
#include "gui/look/ThemePainting.h"
#include "gui/widgets/Knob.h"
#include "gui/widgets/NavTile.h"
#include "gui/widgets/PillButton.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MouseOverDesk.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

TEST(Hover, TileLightensUnderTheMouseButSelectionDecidesWhenSelected)
{
    ThemeSource theme;
    NavTile tile("ENVELOPES", "", theme, Role::Env, nullptr);
    tile.setSize(150, 50);
    MouseOverDesk desk(tile);

    // Expected tile body: both gradient ends lightened by t, sampled at y 25 of the 50-pixel
    // height.
    const auto body = [](float t) {
        return gradientAt(toColour(lighten({ 0x2a, 0x30, 0x36 }, t)), toColour(lighten({ 0x15, 0x19, 0x1d }, t)), 0.0f,
                          50.0f, 25);
    };
    // Hover alone lightens by 0.05 and selection by 0.1; selection with hover stays at 0.1 rather
    // than adding the two.
    const struct
    {
        bool selected, over;
        float t;
    } cases[] { { false, false, 0.0f }, { false, true, 0.05f }, { true, false, 0.1f }, { true, true, 0.1f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.selected ? "selected" : "not selected") + (c.over ? ", under the mouse" : ""));
        tile.setSelected(c.selected);
        // The test stops here if the desk cannot put the mouse where the case needs it.
        ASSERT_TRUE(c.over ? desk.moveOver() : desk.moveAway());
        // x 146 is four pixels inside the right edge of the 150-pixel tile.
        EXPECT_TRUE(coloursNear(paintComponent(tile).getPixelAt(146, 25), body(c.t)));
    }
}

TEST(Hover, PillAndKnobBrightenUnderTheMouse)
{
    ThemeSource theme;
    PillButton pill(
        "INIT", theme, [](const Palette& p) { return p.text; }, nullptr);
    pill.setSize(60, 24);
    MouseOverDesk pillDesk(pill);
    // Pixel (3, 12) is in the pill's grey body at mid-height of 24; hovering moves both gradient
    // ends to lighter greys.
    EXPECT_TRUE(coloursNear(paintComponent(pill).getPixelAt(3, 12),
                            gradientAt(juce::Colour(0xff5b656e), juce::Colour(0xff3a4249), 0.0f, 24.0f, 12)));
    ASSERT_TRUE(pillDesk.moveOver());
    EXPECT_TRUE(coloursNear(paintComponent(pill).getPixelAt(3, 12),
                            gradientAt(juce::Colour(0xff68717a), juce::Colour(0xff4a5158), 0.0f, 24.0f, 12)));

    ProcessorFixture fixture;
    fixture.parameter("res").setValueNotifyingHost(0.5f);
    Knob knob(fixture.parameter("res"), theme, Role::Osc, "RES");
    knob.setSize(62, 79);
    MouseOverDesk knobDesk(knob);
    // (30, 30) is a pointer pixel at value 0.5; hovering brightens it from the oscillator accent
    // to the same lighter tint a drag gives.
    EXPECT_TRUE(coloursNear(paintComponent(knob).getPixelAt(30, 30), juce::Colour(0xff4fd2ff)));
    ASSERT_TRUE(knobDesk.moveOver());
    EXPECT_TRUE(coloursNear(paintComponent(knob).getPixelAt(30, 30), juce::Colour(0xff95e4ff)));
}
