/*
 * Tests the shared painting helpers by their output. The pill background and the LED are painted
 * into real images and read back pixel by pixel. Piece geometry and the shadowed text are checked
 * through a RecordingRenderer that logs each fill, path and glyph with its colour and bounds.
 * Expected colours are built by compositing each layer over the one below with
 * juce::Colour::overlaidWith, then compared with coloursNear.
 */
#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
// Opaque black, so every composited expectation starts from a known colour.
const juce::Colour background { 0xff000000 };
const Rgb accent { 0x4f, 0xd2, 0xff };

juce::Image paintPill(bool active, bool hover, float width, float height)
{
    // The 60 by 40 image is larger than any pill drawn here, leaving untouched background around
    // it.
    juce::Image image(juce::Image::ARGB, 60, 40, true);
    juce::Graphics g(image);
    g.fillAll(background);
    drawPillBackground(g, { 0.0f, 0.0f, width, height }, active, accent, hover);
    return image;
}
} // namespace

TEST(PillBackground, BodyHighlightAndOutlinesHaveTheirColours)
{
    // The hover colours are the inactive ones lightened by 0.08, matching the pill hover cases in
    // the lighten test. An active pill uses the same colours with or without hover.
    const struct
    {
        const char* name;
        bool active;
        bool hover;
        juce::Colour top, bottom;
        juce::uint8 highlight;
    } cases[] {
        { "inactive", false, false, juce::Colour(0xff5b656e), juce::Colour(0xff3a4249), 0x2e },
        { "inactive under the mouse", false, true, juce::Colour(0xff68717a), juce::Colour(0xff4a5158), 0x2e },
        { "active", true, false, juce::Colour(0xff22313e), juce::Colour(0xff161f28), 0x0f },
        { "active ignores hover", true, true, juce::Colour(0xff22313e), juce::Colour(0xff161f28), 0x0f },
    };
    constexpr int w = 50;
    constexpr int h = 24;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto image = paintPill(c.active, c.hover, w, h);
        // The body is a vertical gradient from top at y 0 to bottom at y h, sampled at the given
        // row.
        const auto body = [&](int y) { return gradientAt(c.top, c.bottom, 0.0f, h, y); };

        EXPECT_TRUE(coloursNear(image.getPixelAt(w / 2, h / 2), body(h / 2)));
        // Row 0 carries the highlight under the outer outline.
        EXPECT_TRUE(coloursNear(image.getPixelAt(w / 2, 0),
                                body(0).overlaidWith(whiteAt(c.highlight)).overlaidWith(blackAt(0xbf))));
        // Column 0 is the outer outline composited over the body at the same row.
        EXPECT_TRUE(coloursNear(image.getPixelAt(0, h / 2), body(h / 2).overlaidWith(blackAt(0xbf))));
        // Column 1 is the accent ring of an active pill and plain body otherwise.
        const auto ring = c.active ? body(h / 2).overlaidWith(toColour(accent, 0x8c)) : body(h / 2);
        EXPECT_TRUE(coloursNear(image.getPixelAt(1, h / 2), ring));
    }
}

TEST(PillBackground, TinyWidthsClampEveryPieceAtZero)
{
    const struct
    {
        float width;
        float highlightWidth, outerWidth, ringWidth;
    } cases[] { { 4.0f, 0.0f, 3.0f, 1.0f }, { 0.5f, 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, 0.0f } };
    for (const auto& c : cases)
    {
        // Each width is drawn at (2, 2), 12 px high, as an active pill so the accent ring is
        // present.
        SCOPED_TRACE(c.width);
        juce::Image image(juce::Image::ARGB, 20, 20, true);
        RecordingRenderer renderer(image);
        juce::Graphics g(renderer);
        drawPillBackground(g, { 2.0f, 2.0f, c.width, 12.0f }, true, accent, false);

        const auto highlight = renderer.withColour(whiteAt(0x0f), RecordingRenderer::Kind::Rect);
        ASSERT_EQ(highlight.size(), 1u);
        // The highlight keeps its x of 4.5 even when its width is clamped to zero.
        EXPECT_FLOAT_EQ(highlight[0].bounds.getX(), 4.5f);
        EXPECT_FLOAT_EQ(highlight[0].bounds.getWidth(), c.highlightWidth);

        // A stroke of thickness 1 widens the outlined rectangle by half a pixel on each side.
        const auto outer = renderer.withColour(blackAt(0xbf), RecordingRenderer::Kind::Path);
        const auto ring = renderer.withColour(toColour(accent, 0x8c), RecordingRenderer::Kind::Path);
        ASSERT_EQ(outer.size(), 1u);
        ASSERT_EQ(ring.size(), 1u);
        // Stroke bounds exceed the rectangle by half a pixel on each side. So x 2 means an outline
        // rectangle starting at 2.5, and x 3 a ring starting at 3.5. At width 4 the outline is 3
        // wide and the ring 1; at 0.5 and 0 both clamp to 0.
        EXPECT_NEAR(outer[0].bounds.getX(), 2.0f, 1e-4f);
        EXPECT_NEAR(outer[0].bounds.getWidth(), c.outerWidth + 1.0f, 1e-4f);
        EXPECT_NEAR(ring[0].bounds.getX(), 3.0f, 1e-4f);
        EXPECT_NEAR(ring[0].bounds.getWidth(), c.ringWidth + 1.0f, 1e-4f);
    }
}

TEST(Led, LitDotGlowsInTheAccentAndUnlitDotIsDark)
{
    for (const bool lit : { true, false })
    {
        SCOPED_TRACE(lit ? "lit" : "unlit");
        juce::Image image(juce::Image::ARGB, 20, 20, true);
        juce::Graphics g(image);
        const juce::Colour grey { 0xff404040 };
        g.fillAll(grey);
        drawLed(g, 10.0f, 10.0f, lit, accent);

        // The lit core is the accent lightened by 0.4, the LED core case of the lighten test. The
        // unlit core is a fixed dark colour.
        const auto core = lit ? juce::Colour(0xff95e4ff) : juce::Colour(0xff161a1e);
        EXPECT_TRUE(coloursNear(image.getPixelAt(9, 9), core));
        EXPECT_TRUE(coloursNear(image.getPixelAt(10, 10), core));
        // Three to four pixels out: inside the glow, outside the core.
        const auto glow = lit ? grey.overlaidWith(toColour(accent, 0x4c)) : grey;
        // The glow pixel is compared with a tolerance of 4. The pixel at (16, 10), six pixels from
        // the centre, must be plain grey in both states.
        EXPECT_TRUE(coloursNear(image.getPixelAt(13, 9), glow, 4));
        EXPECT_TRUE(coloursNear(image.getPixelAt(16, 10), grey));
    }
}

TEST(ShadowedText, DrawsAShadowOnePixelBelowThenTheTextInItsColour)
{
    juce::Image image(juce::Image::ARGB, 80, 30, true);
    RecordingRenderer renderer(image);
    juce::Graphics g(renderer);
    const Rgb colour { 0xe8, 0xee, 0xf3 };
    drawShadowedText(g, "LFO", { 0.0f, 0.0f, 80.0f, 30.0f }, 10.0f, Face::Bold, colour);

    const auto shadow = renderer.withColour(blackAt(0x73), RecordingRenderer::Kind::Glyph);
    const auto text = renderer.withColour(toColour(colour), RecordingRenderer::Kind::Glyph);
    // The text has three letters, so three shadow glyphs and three text glyphs are expected,
    // paired by index.
    ASSERT_EQ(shadow.size(), 3u);
    ASSERT_EQ(text.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(shadow[i].bounds.getX(), text[i].bounds.getX());
        EXPECT_FLOAT_EQ(shadow[i].bounds.getY(), text[i].bounds.getY() + 1.0f);
    }
    // Centred: the text's middle sits at the middle of the area.
    EXPECT_NEAR(text[0].bounds.getX(), (80.0f - textWidth(font(10.0f, Face::Bold), "LFO")) / 2.0f, 0.5f);
}
