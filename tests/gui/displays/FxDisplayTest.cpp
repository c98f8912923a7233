/*
 * Tests the effects display's model functions and its painting. fxSpan picks the time window shown
 * from the reverb decay and the delay time. echoTaps lists twelve echoes from the delay time and
 * feedback. echoBarHeight and reverbTailHeight turn those into heights bounded by the plot. The
 * fixture then paints the display into a recording renderer and picks echo bars and the chorus
 * line out of the recorded paths to check where they are drawn.
 */
#include "gui/displays/FxDisplay.h"
#include "tests/gui/displays/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
using Kind = RecordingRenderer::Kind;

// A 412 x 372 display: plot from x 14 to 398, height 308, baseline at y 204.
struct FxDisplayTest : DisplayTest
{
    FxDisplay display { tree(), theme };

    FxDisplayTest() { display.setSize(412, 372); }

    // The echo bars painted: 6 px wide rounded bars in the effects accent with some height.
    std::vector<juce::Rectangle<float>> bars()
    {
        std::vector<juce::Rectangle<float>> found;
        const auto painted = paintRecorded(display);
        for (const auto& op : painted->ops)
            if (op.kind == Kind::Path && op.fill.isColour()
                && op.fill.colour.withAlpha(juce::uint8 { 0xff }) == toColour(palette.accents[4])
                && std::abs(op.bounds.getWidth() - 6.0f) < 0.01f && op.bounds.getHeight() > 0.0f)
                found.push_back(op.bounds);
        return found;
    }
};
} // namespace

TEST(FxDisplayModel, SpanShowsTheTailAndTheEchoesWithinOneToEightSeconds)
{
    const struct
    {
        // The span is held between 1 and 8 s: 1.5 s echoes or a 20 s decay push it to 8, and 10 ms
        // echoes with a 0.3 s decay leave it at 1. The text has one decimal, so 2.4375 shows as
        // 2.4 s.
        float decay, delayMs, span;
        const char* text;
    } cases[] {
        { 0.3f, 1500.0f, 8.0f, "8.0 s" },   { 0.3f, 10.0f, 1.0f, "1.0 s" },   { 20.0f, 375.0f, 8.0f, "8.0 s" },
        { 2.5f, 375.0f, 2.4375f, "2.4 s" }, { 0.3f, 2000.0f, 8.0f, "8.0 s" }, { 4.0f, 10.0f, 2.4f, "2.4 s" },
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(fxSpan(c.decay, c.delayMs), c.span) << c.decay << " s, " << c.delayMs << " ms";
        EXPECT_EQ(fxValueText(fxSpan(c.decay, c.delayMs)), c.text);
    }
}

TEST(FxDisplayModel, EchoesAlternateAndFadeByTheFeedback)
{
    // With feedback 0.5 the levels halve per echo, 1, 0.5, ..., 0.5^11, and the times are whole
    // multiples of the delay.
    const auto taps = echoTaps(375.0f, 0.5f);
    ASSERT_EQ(taps.size(), 12u);
    for (size_t i = 0; i < taps.size(); ++i)
    {
        EXPECT_FLOAT_EQ(taps[i].timeMs, 375.0f * static_cast<float>(i + 1));
        EXPECT_FLOAT_EQ(taps[i].level, std::pow(0.5f, static_cast<float>(i)));
        EXPECT_EQ(taps[i].right, i % 2 == 1) << "the first echo is on the left";
    }
    EXPECT_EQ(echoTaps(10.0f, 0.0f)[0].level, 1.0f) << "the first echo is heard even without feedback";
    EXPECT_EQ(echoTaps(10.0f, 0.0f)[1].level, 0.0f);
}

TEST(FxDisplayModel, GeometryIsFiniteAndInsideThePlotAtEveryEdge)
{
    // Bars must stay within 0.44 of the plot height (135.5 of 308 px) and the reverb tail within
    // 0.46 (141.7 px) for every edge value of delay, feedback, mix, decay, time and damping.
    const float plotHeight = 308.0f;
    for (const float delayMs : { 10.0f, 375.0f, 2000.0f })
        for (const float fb : { 0.0f, 0.35f, 0.95f })
            for (const float mix : { 0.0f, 1.0f })
                for (const auto& tap : echoTaps(delayMs, fb))
                {
                    const float h = echoBarHeight(tap, mix, plotHeight);
                    ASSERT_TRUE(std::isfinite(tap.timeMs) && h >= 0.0f && h <= 0.44f * plotHeight) << h;
                }
    for (const float decay : { 0.0f, 0.3f, 2.5f, 20.0f })
        for (const float t : { 0.0f, 0.5f, 8.0f })
            for (const float mix : { 0.0f, 1.0f })
                for (const float damp : { 0.0f, 1.0f })
                {
                    const float a = reverbTailHeight(t, decay, mix, damp, plotHeight);
                    ASSERT_TRUE(std::isfinite(a) && a >= 0.0f && a <= 0.46f * plotHeight) << a;
                }
    EXPECT_NEAR(reverbTailHeight(8.0f, 20.0f, 1.0f, 0.0f, plotHeight)
                    / reverbTailHeight(0.0f, 20.0f, 1.0f, 0.0f, plotHeight),
                std::pow(10.0f, -1.2f), 1e-6f)
        << "a 20 s decay has fallen to 10^-1.2 at the right edge of 8 s";
}

TEST_F(FxDisplayTest, EchoBarsUpToTheEndOfTheSpanAlternatingAboutTheBaseline)
{
    // Bar centres sit at 14 + time / span * 384. In the first case the span is 8 s, so echoes at
    // 1.5, 3, 4.5, 6 and 7.5 s land at 86, 158, 230, 302 and 374 px. In the second the span is 1
    // s, so all twelve end by 120 ms, 46 px into the plot.
    const struct
    {
        const char* name;
        float delayMs, fb, decay;
        size_t drawn;
    } cases[] {
        { "1.5 s echoes over 8 s: the sixth, at 9 s, ends the row", 1500.0f, 0.5f, 0.3f, 5 },
        { "10 ms echoes: all twelve crowd the left edge", 10.0f, 0.5f, 0.3f, 12 },
        { "no feedback: only the first echo has a height", 375.0f, 0.0f, 2.5f, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fixture.setPlain("dl_time", c.delayMs);
        fixture.setPlain("dl_fb", c.fb);
        fixture.setPlain("rv_decay", c.decay);
        const auto found = bars();
        ASSERT_EQ(found.size(), c.drawn);
        // Expected positions use the same span the display derives from the decay and delay.
        const float span = fxSpan(c.decay, c.delayMs);
        for (size_t i = 0; i < found.size(); ++i)
        {
            const float x = 14.0f + c.delayMs * 0.001f * static_cast<float>(i + 1) / span * 384.0f;
            EXPECT_NEAR(found[i].getCentreX(), x, 0.01f);
            // Even-indexed echoes stand on the baseline at y 204; odd-indexed ones hang from it.
            if (i % 2 == 0)
                EXPECT_NEAR(found[i].getBottom(), 204.0f, 0.01f) << "left echoes stand on the baseline";
            else
                EXPECT_NEAR(found[i].getY(), 204.0f, 0.01f) << "right echoes hang below it";
        }
    }
}

TEST_F(FxDisplayTest, ChorusLineWobblesWithDepthAndIsFlatWithout)
{
    // Takes the last wide path starting at least 31 px in with its top above y 46, which is where
    // the chorus line is drawn.
    const auto chorusBounds = [this] {
        juce::Rectangle<float> found;
        const auto painted = paintRecorded(display);
        for (const auto& op : painted->ops)
            if (op.kind == Kind::Path && op.bounds.getX() >= 31.0f && op.bounds.getY() < 46.0f
                && op.bounds.getWidth() > 300.0f)
                found = op.bounds;
        return found;
    };
    fixture.setPlain("ch_depth", 0.0f);
    // With no depth the line is flat at y 40, so its bounds are only the 2 px stroke; full depth
    // makes them 8 px taller.
    EXPECT_NEAR(chorusBounds().getCentreY(), 40.0f, 0.01f);
    EXPECT_NEAR(chorusBounds().getHeight(), 2.0f, 0.01f) << "only the stroke's thickness";
    fixture.setPlain("ch_depth", 1.0f);
    EXPECT_NEAR(chorusBounds().getHeight(), 8.0f + 2.0f, 0.1f);
}
