/*
 * Drives a FilterDisplay on the shared DisplayTest fixture. It checks the title and value texts,
 * where the handle sits for a cutoff and resonance under each filter type, and how a press or drag
 * turns the pointer into those two parameters. It also covers gestures, hover and type changes.
 * The plot puts cutoff on a logarithmic 20 Hz to 20 kHz axis across 384 px and level over 72 dB
 * down 290 px, with +24 dB at the top, so the handle's height depends on the type through
 * filterMagnitude. A press begins gestures for both cutoff and res, the press and every move set
 * both, and the release ends both.
 */
#include "gui/displays/FilterDisplay.h"
#include "gui/displays/FilterMagnitude.h"
#include "tests/gui/displays/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane::gui;
using namespace corvane::gui::testing;
using corvane::testing::pumpMessages;

namespace
{
// A 412 x 338 display: plot from x 14 to 398 and y 34 to 324, 0 dB at y 130.67.
struct FilterDisplayTest : DisplayTest
{
    // Held through a unique_ptr so a test can destroy the display mid-drag.
    std::unique_ptr<FilterDisplay> display = std::make_unique<FilterDisplay>(tree(), theme);

    FilterDisplayTest()
    {
        display->setSize(412, 338);
        log.clear();
    }

    // Per the handle cases, f_type 0 is the ladder, 1 low-pass 12, 2 band-pass and 3 high-pass 12.
    void setType(int type) { fixture.setPlain("f_type", static_cast<float>(type)); }
};

// 24 dB of the 72 dB range below the top: 34 + 290 / 3 = 130.67.
constexpr float zeroDbY = 34.0f + 290.0f / 3.0f;
} // namespace

TEST(FilterDisplayText, TitlesAndValueTexts)
{
    const char* dot = "  \xc2\xb7  ";
    EXPECT_EQ(filterTitle(0), "FILTER" + juce::String::fromUTF8(dot) + "LADDER LP 24");
    EXPECT_EQ(filterTitle(3), "FILTER" + juce::String::fromUTF8(dot) + "HP 12");
    // Cutoffs under 1 kHz show in Hz with one decimal, so 999.9 stays in Hz, while 1800 shows as
    // 1.8 kHz. Resonance is a whole percent.
    EXPECT_EQ(filterValueText(1800.0f, 0.25f), "1.8 kHz   RES 25%");
    EXPECT_EQ(filterValueText(20.0f, 1.0f), "20.0 Hz   RES 100%");
    EXPECT_EQ(filterValueText(999.9f, 0.0f), "999.9 Hz   RES 0%");
}

TEST_F(FilterDisplayTest, HandleSitsAtTheCutoffOnTheLevelThere)
{
    // x is 14 + 384 * ln(cutoff / 20) / ln(1000), so 1000 Hz lands at 14 + 384 * 3.912 / 6.9078 =
    // 231.5. y is 34 + 290 * (24 - dB) / 72, so the ladder's 0.25 level (-12.04 dB) lands at
    // 179.2. Levels above +24 dB, such as low-pass 12's +26 dB, are held at the top.
    const struct
    {
        const char* name;
        int type;
        float cutoff, res, x, y;
    } cases[] {
        { "low-pass 12 at full resonance: +26 dB, held at the top", 1, 1000.0f, 1.0f,
          14.0f + 384.0f * std::log(50.0f) / 6.9077554f, 34.0f },
        { "ladder at full resonance: level 15, about +23.5 dB", 0, 20.0f, 1.0f, 14.0f,
          34.0f + 290.0f * (24.0f - 23.5218f) / 72.0f },
        { "ladder at resonance 0: level 0.25, -12 dB", 0, 20000.0f, 0.0f, 398.0f, 34.0f + 290.0f * 36.0412f / 72.0f },
        { "high-pass 12 at resonance 0: -6 dB", 3, 20.0f, 0.0f, 14.0f, 34.0f + 290.0f * 30.0206f / 72.0f },
        { "band-pass at resonance 0: the 0 dB line", 2, 1000.0f, 0.0f, 14.0f + 384.0f * std::log(50.0f) / 6.9077554f,
          zeroDbY },
        { "band-pass halfway", 2, 1000.0f, 0.5f, 14.0f + 384.0f * std::log(50.0f) / 6.9077554f,
          (zeroDbY + 34.0f) / 2.0f },
        { "band-pass at full resonance: the top", 2, 1000.0f, 1.0f, 14.0f + 384.0f * std::log(50.0f) / 6.9077554f,
          34.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        setType(c.type);
        fixture.setPlain("cutoff", c.cutoff);
        fixture.setPlain("res", c.res);
        const auto h = display->handlePosition();
        EXPECT_NEAR(h.x, c.x, 0.05f);
        EXPECT_NEAR(h.y, c.y, 0.05f);
    }
}

TEST_F(FilterDisplayTest, APressMovesTheHandleToThePointerWithinTheRanges)
{
    // One press sets both parameters. x gives the cutoff on the log axis, clamped to 20..20000 Hz.
    // The height gives resonance 0 at or below the lowest handle and 1 at the top, under every
    // type. The middle, 206 px, is half the log range: 20 * sqrt(1000) = 632.5 Hz.
    const struct
    {
        const char* name;
        float x, y, cutoff, res;
    } cases[] {
        { "left edge", 14.0f, 400.0f, 20.0f, 0.0f },
        { "beyond the left edge, below everything", -200.0f, 5000.0f, 20.0f, 0.0f },
        { "right edge", 398.0f, 34.0f, 20000.0f, 1.0f },
        { "beyond the right edge, above everything", 2000.0f, -5000.0f, 20000.0f, 1.0f },
        { "the middle of the axis", 206.0f, 400.0f, 20.0f * std::sqrt(1000.0f), 0.0f },
    };
    for (const auto& c : cases)
        for (const int type : { 0, 1, 2, 3 })
        {
            SCOPED_TRACE(std::string(c.name) + ", type " + std::to_string(type));
            setType(type);
            press(*display, { c.x, c.y });
            release(*display, { c.x, c.y });
            // The tolerance is relative to the expected cutoff, so 20 Hz and 20 kHz are held
            // equally tightly.
            EXPECT_NEAR(fixture.plain("cutoff"), c.cutoff, c.cutoff * 1e-4f);
            EXPECT_FLOAT_EQ(fixture.plain("res"), c.res);
        }
}

TEST_F(FilterDisplayTest, DraggingVerticallyFindsTheResonanceWhoseHandleMatches)
{
    for (const int type : { 0, 1, 2, 3 })
        for (const float target : { 0.1f, 0.5f, 0.9f })
        {
            SCOPED_TRACE("type " + std::to_string(type) + ", resonance " + std::to_string(target));
            setType(type);
            // handleY gives the handle's y for a resonance under the current type. Dragging to
            // that y must recover the resonance within 0.002 and put the handle back under the
            // pointer, so a vertical drag inverts the level curve.
            const float y = display->handleY(target);
            // The press at y 300 first sets some other resonance, so only the drag can carry the
            // value to the target.
            press(*display, { 100.0f, 300.0f });
            dragTo(*display, { 100.0f, y });
            release(*display, { 100.0f, y });
            EXPECT_NEAR(fixture.plain("res"), target, 0.002f);
            EXPECT_NEAR(display->handlePosition().y, y, 0.05f);
        }
    // Within half a pixel of the highest handle counts as full resonance; anything below the lowest as none.
    for (const int type : { 0, 1, 2, 3 })
    {
        SCOPED_TRACE("type " + std::to_string(type));
        setType(type);
        const struct
        {
            float y, res;
        } edges[] { { display->handleY(1.0f) + 0.5f, 1.0f }, { display->handleY(0.0f) + 0.01f, 0.0f } };
        for (const auto& edge : edges)
        {
            press(*display, { 100.0f, edge.y });
            release(*display, { 100.0f, edge.y });
            EXPECT_EQ(fixture.plain("res"), edge.res);
        }
    }
}

TEST_F(FilterDisplayTest, ADragIsOneGesturePerParameterEvenWhenItLeavesThePanel)
{
    press(*display, { 100.0f, 200.0f });
    // isDragging is true from the left press until the release.
    EXPECT_TRUE(display->isDragging());
    for (const juce::Point<float> p : { juce::Point<float>(150.0f, 150.0f), { 500.0f, -80.0f }, { -300.0f, 900.0f } })
        dragTo(*display, p);
    release(*display, { -300.0f, 900.0f });
    EXPECT_FALSE(display->isDragging());
    // The press plus three moves gives four sets for each parameter and none on release. The last
    // point, far left and below, clamps to 20 Hz and resonance 0.
    EXPECT_EQ(kindsFor("cutoff"), "bsssse");
    EXPECT_EQ(kindsFor("res"), "bsssse");
    EXPECT_TRUE(gesturesClosed());
    EXPECT_FLOAT_EQ(fixture.plain("cutoff"), 20.0f);
    EXPECT_FLOAT_EQ(fixture.plain("res"), 0.0f);
}

TEST_F(FilterDisplayTest, OtherButtonsAndASecondPressStartNothing)
{
    // A right-button press, drag and release must leave the log empty.
    press(*display, { 100.0f, 200.0f }, rightButton());
    dragTo(*display, { 150.0f, 100.0f });
    release(*display, { 150.0f, 100.0f });
    EXPECT_EQ(log.kinds(), "");

    press(*display, { 100.0f, 200.0f });
    press(*display, { 300.0f, 100.0f });
    release(*display, { 300.0f, 100.0f });
    EXPECT_EQ(kindsFor("cutoff"), "bse") << "the second press neither begins nor moves anything";
    EXPECT_TRUE(gesturesClosed());
}

TEST_F(FilterDisplayTest, ClosingTheEditorMidDragEndsTheGestures)
{
    press(*display, { 100.0f, 200.0f });
    dragTo(*display, { 120.0f, 180.0f });
    display.reset();
    EXPECT_TRUE(gesturesClosed());
    EXPECT_EQ(log.count('b'), 2);
}

TEST_F(FilterDisplayTest, DoubleClickIsTwoShortDragsThenResetsEachParameterInAGestureOfItsOwn)
{
    // Two thirds across is 2 kHz, and the top is full resonance under any filter type.
    const juce::Point<float> at { 14.0f + 384.0f * 2.0f / 3.0f, 34.0f };
    const std::vector<HostEvent> firstClick { { 'b', "cutoff" },    { 'b', "res" },    { 's', "cutoff", 2000.0f },
                                              { 's', "res", 1.0f }, { 'e', "cutoff" }, { 'e', "res" } };
    const std::vector<HostEvent> reset { { 'b', "cutoff" }, { 's', "cutoff", 1800.0f }, { 'e', "cutoff" },
                                         { 'b', "res" },    { 's', "res", 0.25f },      { 'e', "res" } };
    // Offsetting 128 px right and 400 px down from 270, 34 lands at x 398, the right edge, and far
    // below the plot: 20000 Hz and resonance 0.
    const DoubleClickCase draggedAway { "dragged to the bottom right before its release",
                                        { 128.0f, 400.0f },
                                        { { 'b', "cutoff" },
                                          { 'b', "res" },
                                          { 's', "cutoff", 2000.0f },
                                          { 's', "res", 1.0f },
                                          { 's', "cutoff", 20000.0f },
                                          { 's', "res", 0.0f },
                                          { 'e', "cutoff" },
                                          { 'e', "res" } } };
    expectDoubleClicksSeen(
        *display, [at] { return at; }, { { "cutoff", 1800.0f }, { "res", 0.25f } }, firstClick,
        { { "held still", {}, firstClick }, draggedAway }, reset);
}

TEST_F(FilterDisplayTest, HoverNearTheHandleRepaintsOnlyWhenItChanges)
{
    auto& repaints = countRepaints(*display);
    const auto h = display->handlePosition();
    // 13 px away is inside the hover radius. Moving 10 px up keeps the hover, so the count must
    // stay at 1.
    display->mouseMove(mouseEvent(*display, h.translated(13.0f, 0.0f), {}));
    EXPECT_TRUE(display->isHovered());
    display->mouseMove(mouseEvent(*display, h.translated(0.0f, -10.0f), {}));
    EXPECT_EQ(repaints.count, 1);
    display->mouseMove(mouseEvent(*display, h.translated(14.0f, 0.0f), {}));
    EXPECT_FALSE(display->isHovered()) << "14 px away is outside";
    EXPECT_EQ(repaints.count, 2);
    display->mouseMove(mouseEvent(*display, h, {}));
    // Leaving the display clears the hover even when the pointer was on the handle.
    display->mouseExit(mouseEvent(*display, { 500.0f, 500.0f }, {}));
    EXPECT_FALSE(display->isHovered());
}

TEST_F(FilterDisplayTest, ANewFilterTypeMovesTheHandleOnTheNextPaint)
{
    // Resonance 0.5 puts the band-pass handle halfway between the 0 dB line and the top, more than
    // 10 px from where the previous type put it.
    fixture.setPlain("res", 0.5f);
    pumpMessages();
    auto& repaints = countRepaints(*display);
    const float before = display->handlePosition().y;
    setType(2);
    // Changing f_type alone does not repaint; the single repaint comes once messages are pumped.
    EXPECT_EQ(repaints.count, 0);
    pumpMessages();
    EXPECT_EQ(repaints.count, 1);
    EXPECT_NEAR(display->handlePosition().y, (zeroDbY + 34.0f) / 2.0f, 0.05f);
    EXPECT_GT(std::abs(display->handlePosition().y - before), 10.0f);
}
