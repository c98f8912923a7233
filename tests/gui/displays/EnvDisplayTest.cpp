/*
 * Drives an EnvDisplay on the shared DisplayTest fixture and checks its two envelope panels. It
 * covers where each dot sits for given parameter values, which dot a point hits, what a drag
 * writes to the host, and how presses, double-clicks, hover and destroying the display open and
 * close gestures. Each fixture sizes the display to 412 x 372 and then clears the host-event log,
 * so a test's log holds only its own events. Dots are addressed as {panel, dot}: panel 0 moves the
 * aenv_* parameters and panel 1 the fenv_* ones, dot 0 is the attack, dot 1 the decay end at the
 * sustain level, and dot 2 the release end.
 */
#include "gui/displays/EnvDisplay.h"
#include "tests/gui/displays/DisplayTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
// A 412 x 372 display: panels 180 wide at x 14 and 218, levels from y 52 (1) to 358 (0).
struct EnvDisplayTest : DisplayTest
{
    // Held through a unique_ptr so a test can destroy the display in the middle of a drag and then
    // check that its gestures were ended.
    std::unique_ptr<EnvDisplay> display = std::make_unique<EnvDisplay>(tree(), theme);

    EnvDisplayTest()
    {
        display->setSize(412, 372);
        log.clear();
    }

    // Asks the display itself where a dot is, so tests follow the current parameter values instead
    // of fixed coordinates.
    juce::Point<float> at(int panel, int dot) { return display->dotPosition({ panel, dot }); }

    // Presses on the dot's current centre, drags through each point in order and releases at the
    // last one, or where it pressed when the path is empty; a held-still click is therefore
    // dragDot with an empty path.
    void dragDot(int panel, int dot, std::initializer_list<juce::Point<float>> path)
    {
        const auto start = at(panel, dot);
        press(*display, start);
        for (const auto& p : path)
            dragTo(*display, p);
        release(*display, path.size() > 0 ? *(path.end() - 1) : start);
    }
};
} // namespace

// Times show as whole milliseconds and sustain as a whole percent: 0.5 and 0.4 ms both show as 0,
// 1.5 ms as 2.
TEST(EnvDisplayText, TimesAndSustain)
{
    EXPECT_EQ(envTimesText(4.0f, 600.0f, 0.75f, 350.0f), "4 / 600 / 75% / 350 ms");
    EXPECT_EQ(envTimesText(0.5f, 20000.0f, 0.0f, 2.0f), "0 / 20000 / 0% / 2 ms");
    EXPECT_EQ(envTimesText(0.4f, 1.5f, 1.0f, 10000.0f), "0 / 2 / 100% / 10000 ms");
}

TEST_F(EnvDisplayTest, DotsSitWhereTheValuesPutThem)
{
    // With the amplifier's defaults of 4 / 600 / 0.75 / 350, the shape fractions 0.0437, 0.2052
    // and 0.5827 of the 180 px panel put the dots at 14 + 7.87, 14 + 36.93 and 14 + 104.89. The
    // decay dot's y is 358 - 0.75 * 306 = 128.5.
    EXPECT_NEAR(at(0, 0).x, 21.87f, 0.05f);
    EXPECT_EQ(at(0, 0).y, 52.0f);
    EXPECT_NEAR(at(0, 1).x, 50.93f, 0.05f);
    EXPECT_NEAR(at(0, 1).y, 128.5f, 0.01f);
    EXPECT_NEAR(at(0, 2).x, 118.89f, 0.05f);
    EXPECT_EQ(at(0, 2).y, 358.0f);
    EXPECT_GE(at(1, 0).x, 218.0f) << "the filter panel starts 24 px after the amplifier's";

    // At the range maxima the attack takes a quarter of the panel (45 px) and the decay another
    // quarter. The release then ends exactly at the panel's right edge, 218 + 180.
    for (const char* id : { "fenv_a", "fenv_d", "fenv_r" })
        fixture.setPlain(id, 20000.0f);
    fixture.setPlain("fenv_s", 1.0f);
    EXPECT_NEAR(at(1, 0).x, 218.0f + 45.0f, 0.01f);
    EXPECT_NEAR(at(1, 1).x, 218.0f + 90.0f, 0.01f);
    EXPECT_EQ(at(1, 1).y, 52.0f);
    EXPECT_NEAR(at(1, 2).x, 218.0f + 180.0f, 0.01f);
}

TEST_F(EnvDisplayTest, TheStrictlyNearestDotWithinFourteenPixelsIsHit)
{
    // Put the amplifier's attack and decay dots on one spot: attack 0.5 ms and decay 1 ms are 3 px apart.
    fixture.setPlain("aenv_a", 0.5f);
    fixture.setPlain("aenv_d", 1.0f);
    fixture.setPlain("aenv_s", 1.0f);
    const auto a = at(0, 0);
    const auto d = at(0, 1);
    // The tie below only means something if both dots are within the hit radius of their midpoint.
    ASSERT_LT(a.getDistanceFrom(d), 14.0f);
    const auto middle = (a + d) / 2.0f;
    ASSERT_EQ(middle.getDistanceFrom(a), middle.getDistanceFrom(d)) << "a true tie";
    EXPECT_EQ(display->dotAt(middle), (EnvDot { 0, 0 })) << "equal distance: the earlier dot";
    EXPECT_EQ(display->dotAt(d.translated(0.5f, 0.0f)), (EnvDot { 0, 1 }));
    // The radius is strict: a point 13.9 px above the filter's release dot still hits it, and one
    // 14.0 px above does not.
    EXPECT_EQ(display->dotAt(at(1, 2).translated(0.0f, -13.9f)), (EnvDot { 1, 2 }));
    EXPECT_EQ(display->dotAt(at(1, 2).translated(0.0f, -14.0f)), std::nullopt);
    // A point between the panels, away from every dot, hits nothing.
    EXPECT_EQ(display->dotAt({ 200.0f, 200.0f }), std::nullopt);
}

TEST_F(EnvDisplayTest, DragsSetTheirDotsParametersWithinTheRanges)
{
    const float bottom = 358.0f;
    // Worked targets: 46 px into a 180 px panel passes the attack's 45 px quarter and clamps to
    // 10000 ms. 22.5 px is half of the attack's axis, giving 10^2 - 1 = 99 ms. 153 px above the
    // bottom is half of the 306 px level range, which is sustain 0.5. Points before a segment's
    // start clamp that segment's time to its minimum.
    const struct
    {
        const char* name;
        int panel, dot;
        juce::Point<float> to;
        const char* id;
        float expected;
    } cases[] {
        { "attack past a quarter of the panel", 0, 0, { 14.0f + 46.0f, 52.0f }, "aenv_a", 10000.0f },
        { "attack far beyond the display", 1, 0, { 3000.0f, -500.0f }, "fenv_a", 10000.0f },
        { "attack left of the panel", 0, 0, { -100.0f, 52.0f }, "aenv_a", 0.5f },
        { "attack an eighth across: 10^2 - 1", 0, 0, { 14.0f + 22.5f, 52.0f }, "aenv_a", 99.0f },
        { "decay dot above the top", 0, 1, { 60.0f, 10.0f }, "aenv_s", 1.0f },
        { "decay dot below the bottom", 1, 1, { 260.0f, bottom + 200.0f }, "fenv_s", 0.0f },
        { "decay dot halfway down", 0, 1, { 60.0f, bottom - 153.0f }, "aenv_s", 0.5f },
        { "decay dot left of the attack", 0, 1, { 0.0f, 100.0f }, "aenv_d", 1.0f },
        { "release left of the sustain end", 0, 2, { 20.0f, bottom }, "aenv_r", 2.0f },
        { "release far right", 1, 2, { 5000.0f, 900.0f }, "fenv_r", 20000.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every envelope parameter goes back to its default before each case, because a dot's x
        // depends on the segments before it, and an earlier case's drag would otherwise move where
        // the next drag starts.
        for (const char* id : { "aenv_a", "aenv_d", "aenv_s", "aenv_r", "fenv_a", "fenv_d", "fenv_s", "fenv_r" })
            fixture.parameter(id).setValueNotifyingHost(fixture.parameter(id).getDefaultValue());
        // Cleared after the reset so the checks see only this drag's events, not the resets.
        log.clear();
        dragDot(c.panel, c.dot, { c.to });
        // The tolerance is relative, a ten-thousandth of the expected value, so an expected
        // sustain of 0 has to be met exactly.
        EXPECT_NEAR(fixture.plain(c.id), c.expected, c.expected * 1e-4f);
        EXPECT_TRUE(gesturesClosed());
    }
}

TEST_F(EnvDisplayTest, ADragIsOneGesturePerParameterOfItsDotFromPressToRelease)
{
    // The decay dot moves both decay time and sustain, so each gets one begin, one set per drag
    // step (three here) and one end; the press and the release add no sets.
    dragDot(0, 1, { { 60.0f, 100.0f }, { 900.0f, -40.0f }, { -50.0f, 600.0f } });
    EXPECT_EQ(kindsFor("aenv_d"), "bssse");
    EXPECT_EQ(kindsFor("aenv_s"), "bssse");
    EXPECT_EQ(log.count('b'), 2) << "no other parameter is touched";

    log.clear();
    // The release dot owns only fenv_r, so one drag step gives begin, set and end for that
    // parameter alone.
    dragDot(1, 2, { { 400.0f, 358.0f } });
    EXPECT_EQ(kindsFor("fenv_r"), "bse");
    EXPECT_EQ(log.count('b'), 1);
    EXPECT_TRUE(gesturesClosed());
}

TEST_F(EnvDisplayTest, PressesAwayFromTheDotsAndOtherButtonsDoNothing)
{
    // None of these may touch the host or repaint: a press-drag away from the dots, a double-click
    // away from them, or a right-button drag started on the attack dot.
    auto& repaints = countRepaints(*display);
    press(*display, { 200.0f, 200.0f });
    dragTo(*display, { 250.0f, 250.0f });
    release(*display, { 250.0f, 250.0f });
    display->mouseDoubleClick(mouseEvent(*display, { 200.0f, 200.0f }, {}, 2));
    press(*display, at(0, 0), rightButton());
    dragTo(*display, { 90.0f, 52.0f });
    release(*display, { 90.0f, 52.0f });
    EXPECT_EQ(log.kinds(), "");
    EXPECT_EQ(repaints.count, 0);
}

TEST_F(EnvDisplayTest, ClosingTheEditorMidDragEndsTheGestures)
{
    press(*display, at(1, 1));
    dragTo(*display, { 300.0f, 150.0f });
    // Destroying the display while the filter's decay dot is held must end both of that dot's open
    // gestures.
    display.reset();
    EXPECT_TRUE(gesturesClosed());
    EXPECT_EQ(log.count('b'), 2);
}

TEST_F(EnvDisplayTest, DoubleClickOnADotIsTwoPressesThenResetsEachParameterInAGestureOfItsOwn)
{
    // A click that does not move begins and ends the dot's two gestures with no set in between.
    const std::vector<HostEvent> firstClick {
        { 'b', "fenv_d" }, { 'b', "fenv_s" }, { 'e', "fenv_d" }, { 'e', "fenv_s" }
    };
    // The reset sets each parameter in its own begin-set-end triple, one after the other. In
    // draggedDown, 30.6 px down from sustain 0.9 gives 0.8, and decay stays at 5000 because x does
    // not move.
    const std::vector<HostEvent> reset { { 'b', "fenv_d" }, { 's', "fenv_d", 450.0f }, { 'e', "fenv_d" },
                                         { 'b', "fenv_s" }, { 's', "fenv_s", 0.25f },  { 'e', "fenv_s" } };
    // A tenth of the 306 px level range down; the double-click then finds the dot where it was left.
    const DoubleClickCase draggedDown { "dragged down before its release",
                                        { 0.0f, 30.6f },
                                        { { 'b', "fenv_d" },
                                          { 'b', "fenv_s" },
                                          { 's', "fenv_d", 5000.0f },
                                          { 's', "fenv_s", 0.8f },
                                          { 'e', "fenv_d" },
                                          { 'e', "fenv_s" } } };
    // The attack on the same panel is left alone.
    expectDoubleClicksSeen(
        *display, [this] { return at(1, 1); }, { { "fenv_a", 300.0f }, { "fenv_d", 5000.0f }, { "fenv_s", 0.9f } },
        firstClick, { { "held still", {}, firstClick }, draggedDown }, reset);
}

TEST_F(EnvDisplayTest, HoverHighlightsADotAndLeavingClearsIt)
{
    auto& repaints = countRepaints(*display);
    // 5 px right of the release dot is inside the hit radius, so hovering picks that dot and shows
    // the drag cursor. Moving on to 6 px finds the same dot and must not repaint a second time.
    display->mouseMove(mouseEvent(*display, at(0, 2).translated(5.0f, 0.0f), {}));
    EXPECT_EQ(display->hoveredDot(), (EnvDot { 0, 2 }));
    EXPECT_EQ(display->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::DraggingHandCursor));
    display->mouseMove(mouseEvent(*display, at(0, 2).translated(6.0f, 0.0f), {}));
    EXPECT_EQ(repaints.count, 1) << "the same dot again";
    display->mouseExit(mouseEvent(*display, { 500.0f, 10.0f }, {}));
    EXPECT_EQ(display->hoveredDot(), std::nullopt);
    EXPECT_EQ(display->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::DraggingHandCursor))
        << "leaving does not touch the cursor";
    // Only a move that hits no dot sets the normal cursor back.
    display->mouseMove(mouseEvent(*display, { 200.0f, 200.0f }, {}));
    EXPECT_EQ(display->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
}
