/*
 * Tests the oscillator display through a recorded paint. The fixture sizes the display at 412 by
 * 338, paints it into a recording renderer and keeps only the path operations drawn in one colour,
 * so each check counts curves or measures their bounds. Parameters are changed through the
 * fixture's plain setters before each paint. The text helpers for titles and for the octave,
 * semitone and unison line are checked on their own.
 */
#include "gui/displays/OscDisplay.h"
#include "gui/look/Theme.h"
#include "tests/gui/displays/DisplayTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
using Kind = RecordingRenderer::Kind;

struct OscDisplayTest : DisplayTest
{
    OscDisplay display { tree(), theme, corvane::osc1ParamIds, 0 };

    OscDisplayTest() { display.setSize(412, 338); }

    // Every call paints afresh, so the result reflects the parameter values set just before it.
    std::vector<RecordingRenderer::Op> paths(juce::Colour colour)
    {
        return paintRecorded(display)->withColour(colour, Kind::Path);
    }
    // Returns the first accent at the given alpha. Full alpha picks out the main stroke and 0x38
    // the faint unison curves.
    juce::Colour accent(juce::uint8 alpha = 0xff) { return toColour(palette.accents[0], alpha); }
};
} // namespace

TEST(OscDisplayText, TitlesAndValueTexts)
{
    EXPECT_EQ(oscTitle(0, 0), juce::String::fromUTF8("OSC 1  \xc2\xb7  SAW"));
    EXPECT_EQ(oscTitle(1, 2), juce::String::fromUTF8("OSC 2  \xc2\xb7  TRIANGLE"));
    // A line with octave and semitone both at zero shows only the voice count. Once either is
    // non-zero, both come first, positive values take an explicit plus sign, and a single voice
    // stays singular.
    const struct
    {
        int oct, semi, uni;
        const char* expected;
    } cases[] {
        { 0, 0, 1, "1 VOICE" },
        { 0, 0, 8, "8 VOICES" },
        { -3, 0, 5, "-3 OCT  0 ST  \xc2\xb7  5 VOICES" },
        { 1, 7, 1, "+1 OCT  +7 ST  \xc2\xb7  1 VOICE" },
        { 0, -12, 2, "0 OCT  -12 ST  \xc2\xb7  2 VOICES" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(oscValueText(c.oct, c.semi, c.uni), juce::String::fromUTF8(c.expected));
}

TEST_F(OscDisplayTest, OneFaintCurvePerUnisonVoiceFromTwoVoicesOn)
{
    for (const int uni : { 1, 2, 8 })
    {
        SCOPED_TRACE(uni);
        fixture.setPlain("o1_uni", static_cast<float>(uni));
        // One voice draws no faint curve at all; from two voices on there is one per voice, so 8
        // gives 8.
        EXPECT_EQ(paths(accent(0x38)).size(), uni == 1 ? 0u : static_cast<size_t>(uni));
    }
}

TEST_F(OscDisplayTest, CurveHeightFollowsLevelAndPulseNeverFlattens)
{
    // Plot height 278; the main stroke is 2 px thick, so its outline is 2 px taller than the wave. A saw
    // sampled at 400 steps stops a point short of its peak, hence the tolerance.
    const struct
    {
        const char* name;
        int wave;
        float pw, level, expectedHeight;
    } cases[] {
        { "saw at full level", 0, 0.5f, 1.0f, 278.0f + 2.0f },
        { "saw at level 0 keeps a quarter", 0, 0.5f, 0.0f, 0.25f * 278.0f + 2.0f },
        { "pulse width 0 drawn at 5%", 1, 0.0f, 1.0f, 278.0f + 2.0f },
        { "pulse width 1 drawn at 95%", 1, 1.0f, 1.0f, 278.0f + 2.0f },
    };
    // Unison is fixed at one, so exactly one full-alpha stroke is drawn per case.
    fixture.setPlain("o1_uni", 1.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fixture.setPlain("o1_wave", static_cast<float>(c.wave));
        fixture.setPlain("o1_pw", c.pw);
        fixture.setPlain("o1_level", c.level);
        const auto strokes = paths(accent());
        ASSERT_EQ(strokes.size(), 1u);
        // Level 0 gives 0.25 × 278 + 2 = 71.5 px and full level gives 280 px. The 2 px tolerance
        // absorbs the saw's missed peak point.
        EXPECT_NEAR(strokes[0].bounds.getHeight(), c.expectedHeight, 2.0f);
        EXPECT_NEAR(strokes[0].bounds.getCentreY(), 179.0f, 1.0f) << "centred on the plot's centre line";
        // With centre 179 and half-height 139, the plot runs from y 40 to 318. The stroke's x from
        // 13 to 399 is the plot's 14 to 398 widened by the 1 px half-stroke.
        EXPECT_NEAR(strokes[0].bounds.getX(), 13.0f, 0.5f);
        EXPECT_NEAR(strokes[0].bounds.getRight(), 399.0f, 0.5f);
    }
}

TEST_F(OscDisplayTest, TinyDisplaysCollapseOntoThePlotOrigin)
{
    // Narrower than 28 px: every point on x 14. Lower than 60 px: every point on the centre line.
    display.setSize(20, 50);
    // Three voices put several paths in play. At width 20 and height 50, each path must shrink to
    // a point at about (14, 40), the left end and top of the full-size plot, and be no wider than
    // 2.5 px.
    fixture.setPlain("o1_uni", 3.0f);
    for (const auto& op : paths(accent()))
    {
        EXPECT_NEAR(op.bounds.getCentreX(), 14.0f, 0.5f);
        EXPECT_NEAR(op.bounds.getCentreY(), 40.0f, 0.5f);
        EXPECT_LE(op.bounds.getWidth(), 2.5f);
    }
}
