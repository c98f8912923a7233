/*
 * Drives a Knob with synthetic mouse and wheel events and checks both the parameter value and the
 * host notifications it produces. KnobFixture builds a knob on a named parameter, then clears the
 * log, so log.kinds() lists only what the knob sent: 'b' and 'e' bracket a gesture and 's' marks a
 * value sent inside it. Press, drag and release act at x 31, so only vertical travel matters, and
 * expected values follow from a full-range sweep of 300 pixels, or 3000 with Shift.
 */
#include "gui/widgets/Knob.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
// A knob on a continuous parameter whose normalised and plain values coincide (resonance, 0..1),
// with every host notification logged from the given start value on.
struct KnobFixture : WidgetTest
{
    std::unique_ptr<Knob> knobOn(const char* id, float startValue)
    {
        fixture.parameter(id).setValueNotifyingHost(startValue);
        auto knob = std::make_unique<Knob>(fixture.parameter(id), theme, Role::Filter, "");
        knob->setSize(62, 79);
        // Clearing after the start value is set keeps that setup notification out of the
        // expectations.
        log.clear();
        return knob;
    }

    void press(Knob& k, float y, bool shift = false, int clicks = 1)
    {
        k.mouseDown(mouseEvent(k, { 31.0f, y }, leftButton(shift), clicks));
    }
    void drag(Knob& k, float y, bool shift = false) { k.mouseDrag(mouseEvent(k, { 31.0f, y }, leftButton(shift))); }
    // Release always lands at y 40 whatever the last drag, so its position adds no movement.
    void release(Knob& k) { k.mouseUp(mouseEvent(k, { 31.0f, 40.0f }, juce::ModifierKeys())); }

    float value(const char* id) { return fixture.parameter(id).getValue(); }
};
} // namespace

TEST_F(KnobFixture, DragSweepsTheRangeInThreeHundredPixelsOrThreeThousandWithShift)
{
    const struct
    {
        bool shift;
        float expected;
    } cases[] { { false, 0.7f }, { true, 0.25f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shift ? "fine" : "coarse");
        auto knob = knobOn("res", 0.2f);
        // Upward travel of 150 pixels: 150 / 300 = 0.5 gives 0.2 + 0.5 = 0.7, and 150 / 3000 =
        // 0.05 gives 0.25 with Shift.
        press(*knob, 200.0f, c.shift);
        drag(*knob, 50.0f, c.shift);
        EXPECT_NEAR(value("res"), c.expected, 1e-5f);
        release(*knob);
        EXPECT_EQ(log.kinds(), "bse") << "one gesture from press to release";
    }
}

TEST_F(KnobFixture, ShiftChangeMidDragReanchorsWithoutAJump)
{
    auto knob = knobOn("res", 0.2f);
    press(*knob, 200.0f);
    drag(*knob, 100.0f);
    // 100 pixels of coarse travel adds 100 / 300, about 0.333.
    EXPECT_NEAR(value("res"), 0.2f + 100.0f / 300.0f, 1e-5f);

    drag(*knob, 90.0f, true); // Shift goes down after ten more pixels: nothing moves
    EXPECT_NEAR(value("res"), 0.2f + 100.0f / 300.0f, 1e-5f);
    drag(*knob, 60.0f, true);
    // 30 pixels of fine travel from the new anchor at 90 adds 0.01.
    EXPECT_NEAR(value("res"), 0.2f + 100.0f / 300.0f + 30.0f / 3000.0f, 1e-5f);

    drag(*knob, 50.0f); // Shift released: re-anchored again, then coarse
    drag(*knob, 20.0f);
    EXPECT_NEAR(value("res"), 0.2f + 100.0f / 300.0f + 30.0f / 3000.0f + 30.0f / 300.0f, 1e-5f);
    release(*knob);
    EXPECT_EQ(log.count('b'), 1);
    EXPECT_EQ(log.count('e'), 1);
    // Only the three drags that moved the value sent one each, to 100, 60 and 20; the two
    // re-anchoring drags sent none.
    EXPECT_EQ(log.count('s'), 3);
}

TEST_F(KnobFixture, DragClampsAtTheEndsAndSendsNothingBeyondThem)
{
    const struct
    {
        float toY, furtherY, expected;
    } cases[] { { -1000.0f, -2000.0f, 1.0f }, { 1000.0f, 2000.0f, 0.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        auto knob = knobOn("res", 0.2f);
        press(*knob, 40.0f);
        drag(*knob, c.toY);
        // Exact equality holds because the value is clamped to the end of the range, not computed.
        EXPECT_EQ(value("res"), c.expected);
        drag(*knob, c.furtherY);
        release(*knob);
        // A single 's': the drag further past the end sends nothing more.
        EXPECT_EQ(log.kinds(), "bse");
    }
}

TEST_F(KnobFixture, SteppedParametersSendNothingUntilADragReachesTheNextStep)
{
    // Octave: seven steps, so one step is a sixth of the range (50 pixels) and snapping flips at 25.
    auto knob = knobOn("o1_oct", 0.5f);
    press(*knob, 200.0f);
    drag(*knob, 190.0f);
    drag(*knob, 180.0f);
    EXPECT_EQ(log.kinds(), "b");
    drag(*knob, 170.0f);
    // At 170 the drag is 30 pixels from the anchor, past the 25-pixel half step, so the value
    // snaps from 3/6 to 4/6.
    EXPECT_EQ(log.kinds(), "bs");
    EXPECT_NEAR(value("o1_oct"), 4.0f / 6.0f, 1e-6f);
    drag(*knob, 165.0f);
    drag(*knob, 140.0f);
    // At 140 the travel is 60 pixels, 1.2 steps, which still rounds to the same step, so nothing
    // new is sent.
    EXPECT_EQ(log.kinds(), "bs");
    release(*knob);

    // A choice parameter moves in whole choices too.
    auto type = knobOn("f_type", 0.0f);
    press(*type, 200.0f);
    drag(*type, 160.0f);
    // A value of 1/3 for the second choice means four choices, a 100-pixel step; 40 pixels is
    // under the 50-pixel half step, while 60 at y 140 selects that second choice.
    EXPECT_EQ(log.kinds(), "b");
    drag(*type, 140.0f);
    EXPECT_NEAR(value("f_type"), 1.0f / 3.0f, 1e-6f);
    release(*type);
    EXPECT_EQ(log.kinds(), "bse");
}

TEST_F(KnobFixture, WheelStepsAreCompleteGesturesOfTwoPercentPerNotch)
{
    // A classic notch of 0.46875 moves 0.02, a tenth of that with Shift; the larger axis is used,
    // and a positive horizontal delta or a reversed wheel lowers the value. From 0.99 the step is
    // cut to the 0.01 left, and at 1.0 or with no movement nothing is sent.
    const struct
    {
        const char* name;
        float deltaX, deltaY;
        bool reversed, smooth, shift;
        float start, expectedChange;
    } cases[] {
        { "one classic notch up", 0.0f, 0.46875f, false, false, false, 0.5f, 0.02f },
        { "with Shift", 0.0f, 0.46875f, false, false, true, 0.5f, 0.002f },
        { "horizontal wins when larger", 0.46875f, 0.1f, false, false, false, 0.5f, -0.02f },
        { "reversed", 0.0f, 0.46875f, true, false, false, 0.5f, -0.02f },
        { "smooth", 0.0f, 20.0f / 512.0f, false, true, false, 0.5f, 0.02f },
        { "clamped at the top", 0.0f, 0.46875f, false, false, false, 0.99f, 0.01f },
        { "at the top already", 0.0f, 0.46875f, false, false, false, 1.0f, 0.0f },
        { "no movement", 0.0f, 0.0f, false, false, false, 0.5f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto knob = knobOn("res", c.start);
        juce::MouseWheelDetails wheel { c.deltaX, c.deltaY, c.reversed, c.smooth, false };
        const auto mods = c.shift ? juce::ModifierKeys(juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        knob->mouseWheelMove(mouseEvent(*knob, { 31.0f, 40.0f }, mods), wheel);
        EXPECT_NEAR(value("res"), c.start + c.expectedChange, 1e-5f);
        // A wheel step that changes the value is a whole gesture of its own; one that cannot
        // change it logs nothing, not even an empty gesture.
        EXPECT_EQ(log.kinds(), c.expectedChange == 0.0f ? "" : "bse");
    }
}

TEST_F(KnobFixture, WheelDuringADragJoinsTheOpenGesture)
{
    auto knob = knobOn("res", 0.5f);
    press(*knob, 40.0f);
    // The wheel sends its step inside the gesture the press opened, adding no begin or end of its
    // own.
    knob->mouseWheelMove(mouseEvent(*knob, { 31.0f, 40.0f }, leftButton()), { 0.0f, 0.46875f, false, false, false });
    EXPECT_EQ(log.kinds(), "bs");
    release(*knob);
    EXPECT_EQ(log.kinds(), "bse");
}

TEST_F(KnobFixture, DoubleClickResetsToTheDefaultInsideTheGestureOfItsSecondPress)
{
    // As JUCE delivers a double-click: two presses and releases, the second press counting two
    // clicks, then the double-click itself after the second release.
    const struct
    {
        const char* name;
        float start;
        float wobbleY; // where the hand drifts to before the second release
        const char* expected;
    } cases[] {
        { "away from the default", 0.8f, 40.0f, "bebse" },
        { "with the hand drifting before the release", 0.8f, 10.0f, "bebse" },
        { "at the default already", 0.25f, 40.0f, "bebe" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto knob = knobOn("res", c.start);
        press(*knob, 40.0f);
        release(*knob);
        press(*knob, 40.0f, false, 2);
        // The second press, counting two clicks, resets "res" to its default of 0.25 at once,
        // inside the gesture that press opened.
        EXPECT_NEAR(value("res"), 0.25f, 1e-6f) << "reset by the press";
        EXPECT_EQ(log.count('b') - log.count('e'), 1) << "exactly one gesture open until release";
        // The drift from y 40 to 10 would be 0.1 of coarse travel, yet the value must stay at the
        // default until release.
        drag(*knob, c.wobbleY);
        knob->mouseUp(mouseEvent(*knob, { 31.0f, c.wobbleY }, juce::ModifierKeys(), 2));
        knob->mouseDoubleClick(mouseEvent(*knob, { 31.0f, c.wobbleY }, juce::ModifierKeys(), 2));
        EXPECT_NEAR(value("res"), 0.25f, 1e-6f);
        // Away from the default the log holds the first press's gesture, then the second's with
        // its reset; at the default the reset sends nothing, leaving two empty gestures, and
        // mouseDoubleClick adds nothing either way.
        EXPECT_EQ(log.kinds(), c.expected);
    }
}

TEST_F(KnobFixture, DestroyingTheKnobEndsTheGestureItHolds)
{
    const struct
    {
        const char* name;
        // A plain function pointer, which the captureless lambdas below convert to.
        void (*before)(KnobFixture&, Knob&);
        const char* expected;
    } cases[] {
        { "mid-drag",
          [](KnobFixture& f, Knob& k) {
              f.press(k, 100.0f);
              f.drag(k, 80.0f);
          },
          "bse" },
        { "holding a double-click's second press",
          [](KnobFixture& f, Knob& k) {
              f.press(k, 40.0f);
              f.release(k);
              f.press(k, 40.0f, false, 2);
          },
          "bebse" },
        { "after the release",
          [](KnobFixture& f, Knob& k) {
              f.press(k, 100.0f);
              f.drag(k, 80.0f);
              f.release(k);
          },
          "bse" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto knob = knobOn("res", 0.8f);
        c.before(*this, *knob);
        // Destroying the knob while a gesture is open must send its 'e'; once released,
        // destruction sends nothing more.
        knob.reset();
        EXPECT_EQ(log.kinds(), c.expected);
    }
}

TEST_F(KnobFixture, OtherButtonsAndASecondPressAreIgnored)
{
    auto knob = knobOn("res", 0.2f);
    // A right-button press and drag move nothing and open no gesture.
    knob->mouseDown(mouseEvent(*knob, { 31.0f, 200.0f }, rightButton()));
    knob->mouseDrag(mouseEvent(*knob, { 31.0f, 50.0f }, rightButton()));
    release(*knob);
    EXPECT_EQ(log.kinds(), "");
    EXPECT_FLOAT_EQ(value("res"), 0.2f);

    press(*knob, 200.0f);
    press(*knob, 100.0f); // must not re-anchor or open a second gesture
    drag(*knob, 170.0f);
    // The second press keeps the anchor at 200, so 30 pixels up gives 0.2 + 0.1; re-anchoring at
    // 100 would have made the same drag 70 pixels downward.
    EXPECT_NEAR(value("res"), 0.3f, 1e-5f);
    release(*knob);
    EXPECT_EQ(log.kinds(), "bse");
}
