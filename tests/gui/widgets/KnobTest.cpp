/*
 * Paints knobs into images and samples fixed pixels to check how the arc, pointer, label plate and
 * value pill follow the parameter value, the role, a drag and the showValue flag. The KnobPaint
 * fixture builds each knob on the "res" parameter after setting its value, and the named points
 * are spots the arc and pointer fully cover at this size. A recording renderer is used where
 * individual glyph draws must be counted, and the body-cache test compares pixel-data pointers to
 * tell a reused image from a rebuilt one.
 */
#include "gui/widgets/Knob.h"
#include "gui/look/ThemePainting.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
// A 62 x 79 page knob: body centre (31, 38.5039), arc radius 18.75, pointer from 5.85 to 11.5 out.
struct KnobPaint : WidgetTest
{
    // Background the knobs are painted over, so blended colours can be predicted from it.
    const juce::Colour grey { 0xff404040 };

    // The value is set before construction so the knob starts at it.
    std::unique_ptr<Knob> knob(Role role, float value)
    {
        fixture.parameter("res").setValueNotifyingHost(value);
        auto k = std::make_unique<Knob>(fixture.parameter("res"), theme, role, "RES");
        k->setSize(62, 79);
        return k;
    }
};

// Pixels that a 1.5-pixel arc stroke or a 2-pixel pointer covers completely.
const juce::Point<int> nineOClock { 12, 38 };
const juce::Point<int> threeOClock { 49, 38 };
const juce::Point<int> pointerUp { 30, 30 };
const juce::Point<int> pointerDownLeft { 24, 44 };
const juce::Point<int> pointerDownRight { 37, 45 };
} // namespace

TEST_F(KnobPaint, ArcEndAndPointerFollowTheValue)
{
    const auto accent = toColour(palette.accents[1]);
    // The unfilled track is the background darkened by black at alpha 0x59; the filled arc lays
    // the accent at alpha 0xd9 over that track.
    const auto track = grey.overlaidWith(blackAt(0x59));
    const auto arc = track.overlaidWith(accent.withAlpha(static_cast<juce::uint8>(0xd9)));
    // At 0 nothing is filled and the pointer sits at the lower-left start; at 0.5 the arc has
    // passed nine o'clock but not three and the pointer points up; at 1 both ends are filled and
    // the pointer reaches the lower right.
    const struct
    {
        float value;
        juce::Colour left, right;
        juce::Point<int> pointer;
    } cases[] { { 0.0f, track, track, pointerDownLeft },
                { 0.5f, arc, track, pointerUp },
                { 1.0f, arc, arc, pointerDownRight } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        auto k = knob(Role::Filter, c.value);
        const auto image = paintComponent(*k, 1.0f, grey);
        EXPECT_TRUE(coloursNear(image.getPixelAt(nineOClock.x, nineOClock.y), c.left, 4));
        EXPECT_TRUE(coloursNear(image.getPixelAt(threeOClock.x, threeOClock.y), c.right, 4));
        for (const auto p : { pointerUp, pointerDownLeft, pointerDownRight })
        {
            // Each pointer spot must match the accent when it is the expected one and must not
            // otherwise, so a pointer drawn in two places also fails.
            const bool here = p == c.pointer;
            EXPECT_EQ(coloursNear(image.getPixelAt(p.x, p.y), accent, 6), here)
                << "pointer " << (here ? "missing at " : "unexpected at ") << p.x << "," << p.y;
        }
    }
}

TEST_F(KnobPaint, PerformRoleDrawsInTheTextColourAndDraggingLightensThePointer)
{
    auto perform = knob(Role::Perform, 0.5f);
    // The Perform role draws its pointer in the text colour instead of an accent.
    EXPECT_TRUE(coloursNear(paintComponent(*perform, 1.0f, grey).getPixelAt(pointerUp.x, pointerUp.y),
                            juce::Colour(0xffe8eef3)));

    auto osc = knob(Role::Osc, 0.5f);
    auto image = paintComponent(*osc, 1.0f, grey);
    EXPECT_TRUE(coloursNear(image.getPixelAt(pointerUp.x, pointerUp.y), juce::Colour(0xff4fd2ff)));

    // A left press starts a drag, which repaints the pointer in the lighter tint and draws the arc
    // without its transparency, so the nine o'clock pixel shows the pure accent, not a blend with
    // the track.
    osc->mouseDown(mouseEvent(*osc, { 31.0f, 40.0f }, leftButton()));
    image = paintComponent(*osc, 1.0f, grey);
    EXPECT_TRUE(coloursNear(image.getPixelAt(pointerUp.x, pointerUp.y), juce::Colour(0xff95e4ff)));
    const auto track = grey.overlaidWith(blackAt(0x59));
    EXPECT_TRUE(coloursNear(image.getPixelAt(nineOClock.x, nineOClock.y), juce::Colour(0xff4fd2ff), 4))
        << "the arc is opaque while dragging, over " << track.toDisplayString(true);
    // Releasing ends the drag begun above before the knob goes out of scope.
    osc->mouseUp(mouseEvent(*osc, { 31.0f, 40.0f }, juce::ModifierKeys()));
}

TEST_F(KnobPaint, ValueKnobSwapsTheLabelPlateForALabelPillBelow)
{
    auto k = knob(Role::Perform, 0.5f);
    auto image = paintComponent(*k, 1.0f, grey);
    // Without showValue the label plate is at the top, so (4, 7) is dark grey and (4, 70) bare
    // background; with it the top is bare and a pill colour appears near the bottom.
    EXPECT_TRUE(coloursNear(image.getPixelAt(4, 7), toColour(palette.greyDark)));
    EXPECT_TRUE(coloursNear(image.getPixelAt(4, 70), grey));

    k->showValue = true;
    image = paintComponent(*k, 1.0f, grey);
    EXPECT_TRUE(coloursNear(image.getPixelAt(4, 7), grey));
    EXPECT_TRUE(coloursNear(image.getPixelAt(4, 70), juce::Colour(0xff3c444c)));
}

TEST_F(KnobPaint, BodyIsCachedPerPixelSizeAndNotPerValue)
{
    auto k = knob(Role::Osc, 0.3f);
    // No body image exists before the first paint.
    EXPECT_TRUE(k->cachedBody().isNull());

    paintComponent(*k, 1.5f);
    // At scale 1.5 the body is 60 pixels square, 40 logical pixels times 1.5; at scale 2 it
    // becomes 80.
    ASSERT_EQ(k->cachedBody().getWidth(), 60);
    EXPECT_EQ(k->cachedBody().getHeight(), 60);
    const auto* firstBody = k->cachedBody().getPixelData();

    fixture.parameter("res").setValueNotifyingHost(0.9f);
    paintComponent(*k, 1.5f);
    // The same pixel-data pointer means the cached image was reused, not redrawn.
    EXPECT_EQ(k->cachedBody().getPixelData(), firstBody) << "a value change must not rebuild the body";

    paintComponent(*k, 2.0f);
    EXPECT_EQ(k->cachedBody().getWidth(), 80);
    EXPECT_EQ(k->cachedBody().getHeight(), 80);
    EXPECT_NE(k->cachedBody().getPixelData(), firstBody);
}

TEST_F(KnobPaint, EmptyLabelShowsTheParameterNameInCapitals)
{
    fixture.parameter("res").setValueNotifyingHost(0.5f);
    Knob named(fixture.parameter("res"), theme, Role::Filter, "");
    named.setSize(62, 79);
    // Painting straight into a RecordingRenderer, instead of through paintComponent, lets the test
    // list each glyph drawn and its colour.
    juce::Image image(juce::Image::ARGB, 62, 79, true);
    RecordingRenderer renderer(image);
    juce::Graphics g(renderer);
    named.paint(g);
    // The label is shadowed text in the plate: one glyph per letter of "RESONANCE" in the text colour
    // above y 15, and the value text "50%" below the body.
    int labelGlyphs = 0;
    for (const auto& op : renderer.withColour(toColour(palette.text), RecordingRenderer::Kind::Glyph))
        labelGlyphs += op.bounds.getY() < 15.0f ? 1 : 0;
    // One glyph per letter of the parameter name shows the name was drawn in place of the empty
    // label.
    EXPECT_EQ(labelGlyphs, juce::String("RESONANCE").length());
}
