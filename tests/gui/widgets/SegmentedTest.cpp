/*
 * Tests the segmented selector against a choice parameter. Clicks map an x position to an equal
 * share of the width and send one begin, value, end gesture to the host log. Painting splits the
 * width into pill bodies separated by 3 px gaps, with only the selected segment lit. The Selectors
 * fixture builds a five-way LFO shape selector at a given width and collects pill bodies as the
 * gradient-filled paths of one paint.
 */
#include "gui/widgets/Segmented.h"
#include "gui/look/ThemePainting.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
struct Selectors : WidgetTest
{
    std::unique_ptr<Segmented> lfoShapes(int width)
    {
        auto s = std::make_unique<Segmented>(fixture.typed<juce::AudioParameterChoice>("lfo_wave"), theme, Role::Lfo,
                                             juce::StringArray { "SINE", "TRI", "SAW", "SQR", "S&H" });
        s->setSize(width, 26);
        return s;
    }

    // The pill bodies are the only gradient-filled shapes a selector paints.
    static std::vector<juce::Rectangle<float>> segmentBodies(juce::Component& c)
    {
        juce::Image image(juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        RecordingRenderer renderer(image);
        juce::Graphics g(renderer);
        c.paint(g);
        std::vector<juce::Rectangle<float>> bodies;
        for (const auto& op : renderer.ops)
            if (op.kind == RecordingRenderer::Kind::Path && op.fill.isGradient())
                bodies.push_back(op.bounds);
        return bodies;
    }
};
} // namespace

TEST_F(Selectors, ClicksPickEqualPartsOfTheWidthInOneCompleteGesture)
{
    auto selector = lfoShapes(328);
    auto& shape = fixture.typed<juce::AudioParameterChoice>("lfo_wave");
    // Each of five parts of 328 px is 65.6 wide, so x 65 stays in segment 0, 66 falls in 1 and 196
    // (2.99 parts) falls in 2. Positions left of 0 or past the width clamp to the first or last
    // segment.
    const struct
    {
        float x;
        int index;
    } cases[] { { 0.0f, 0 }, { 65.0f, 0 }, { 66.0f, 1 }, { 196.0f, 2 }, { 327.9f, 4 }, { -20.0f, 0 }, { 500.0f, 4 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        // Every expected index differs from 3, so resetting to 3 first makes each click a change
        // that must log a whole gesture.
        shape.setValueNotifyingHost(shape.convertTo0to1(3.0f));
        log.clear();
        click(*selector, c.x);
        EXPECT_EQ(shape.getIndex(), c.index);
        EXPECT_EQ(log.kinds(), "bse");
        // Five choices normalise to steps of 0.25, so index 2 is sent as 0.5.
        EXPECT_FLOAT_EQ(log.lastValue(), static_cast<float>(c.index) / 4.0f);
    }

    // A click on the segment already selected, and clicks with the right or middle button, must
    // reach the host as nothing at all.
    log.clear();
    click(*selector, 300.0f); // the last case left the fifth segment selected
    click(*selector, 10.0f, rightButton());
    click(*selector, 10.0f, juce::ModifierKeys(juce::ModifierKeys::middleButtonModifier));
    EXPECT_EQ(log.kinds(), "");
    EXPECT_EQ(shape.getIndex(), 4);
}

TEST_F(Selectors, SegmentsShareTheWidthWithThreePixelGaps)
{
    auto five = lfoShapes(328);
    const auto bodies = segmentBodies(*five);
    ASSERT_EQ(bodies.size(), 5u);
    // Five bodies share 328 px less four 3 px gaps: 316 / 5 = 63.2 wide, each starting 63.2 + 3 =
    // 66.2 after the previous one.
    const float starts[] { 0.0f, 66.2f, 132.4f, 198.6f, 264.8f };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(bodies[i].getX(), starts[i], 1e-3f) << i;
        EXPECT_NEAR(bodies[i].getWidth(), 63.2f, 1e-3f) << i;
    }

    Segmented two(fixture.typed<juce::AudioParameterChoice>("mode"), theme, Role::Lfo,
                  juce::StringArray { "POLY", "MONO LEGATO" });
    two.setSize(288, 26);
    const auto pair = segmentBodies(two);
    ASSERT_EQ(pair.size(), 2u);
    // Two bodies on 288 px: (288 - 3) / 2 = 142.5 wide, the second starting at 142.5 + 3 = 145.5.
    EXPECT_NEAR(pair[0].getWidth(), 142.5f, 1e-4f);
    EXPECT_NEAR(pair[1].getX(), 145.5f, 1e-4f);
}

TEST_F(Selectors, SelectedSegmentIsLitWithAnUnshadowedAccentLabel)
{
    auto selector = lfoShapes(328);
    auto& shape = fixture.typed<juce::AudioParameterChoice>("lfo_wave");
    shape.setValueNotifyingHost(shape.convertTo0to1(1.0f)); // TRI

    juce::Image image(juce::Image::ARGB, 328, 26, true);
    RecordingRenderer renderer(image);
    {
        juce::Graphics g(renderer);
        g.fillAll(juce::Colours::black);
        selector->paint(g);
    }
    const auto accent = accentColour(Role::Lfo);
    // Labels are told apart by glyph colour: the three glyphs of TRI in the lightened accent must
    // all lie in the second segment, from 66.2 to 66.2 + 63.2 = 129.4.
    const auto selectedGlyphs = renderer.withColour(toColour(lighten(accent, 0.3f)), RecordingRenderer::Kind::Glyph);
    ASSERT_EQ(selectedGlyphs.size(), 3u);
    for (const auto& op : selectedGlyphs)
        EXPECT_TRUE(op.bounds.getX() >= 66.2f && op.bounds.getX() < 129.4f);
    const auto plain = renderer.withColour(toColour(palette.text), RecordingRenderer::Kind::Glyph);
    const auto shadows = renderer.withColour(blackAt(0x73), RecordingRenderer::Kind::Glyph);
    EXPECT_EQ(plain.size(), 13u) << "SINE SAW SQR S&H";
    EXPECT_EQ(shadows.size(), 13u) << "only the other labels have shadows";

    // The dot at the top of each segment is lit only on the selected one.
    for (int i = 0; i < 5; ++i)
    {
        // 31.6 is half of a segment's 63.2 px width, so cx is each segment's centre column,
        // sampled at row 6.
        const int cx = static_cast<int>(static_cast<float>(i) * 66.2f + 31.6f);
        const auto core = i == 1 ? toColour(lighten(accent, 0.4f)) : juce::Colour(0xff161a1e);
        EXPECT_TRUE(coloursNear(image.getPixelAt(cx, 6), core)) << "segment " << i;
    }
}
