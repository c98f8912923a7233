#include "gui/look/Typefaces.h"

#include "FontData.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace corvane::gui;

namespace
{
struct Described
{
    juce::String name, style;
};

// How the platform describes an Inter face made from memory. FreeType reports the family and
// the style apart. JUCE 7's Windows back end reports the face's full name and no style, as
// Windows itself names a font installed from memory (with MSVC too); the weight is still the
// face's own, which the widths below show.
Described interFace(const char* style)
{
#if JUCE_WINDOWS
    return { juce::String("Inter ") + style, {} };
#else
    return { "Inter", style };
#endif
}
} // namespace

TEST(Typefaces, EditorsOpenTogetherShareOneSetAndTheLastToCloseFreesIt)
{
    auto* first = new std::shared_ptr<Faces>(getFaces());
    auto* second = new std::shared_ptr<Faces>(getFaces());
    EXPECT_EQ(first->get(), second->get());

    const std::weak_ptr<Faces> watch = *first;
    releaseFaces(first);
    EXPECT_FALSE(watch.expired()) << "the second editor still holds the set";
    releaseFaces(second);
    EXPECT_TRUE(watch.expired()) << "the last editor to close frees the set";

    auto* third = new std::shared_ptr<Faces>(getFaces());
    EXPECT_EQ(third->use_count(), 1) << "a new editor gets a freshly made set";
    releaseFaces(third);
}

TEST(Typefaces, FontKeepsItsTypefaceAliveAfterTheSetIsFreed)
{
    const std::weak_ptr<Faces> watch = getFaces();
    const auto f = font(12.0f, Face::Bold);
    EXPECT_TRUE(watch.expired()) << "no editor open: the set is freed again before font returns";
    ASSERT_NE(f.getTypefacePtr(), nullptr);
    EXPECT_EQ(f.getTypefacePtr()->getName(), interFace("Bold").name);
    EXPECT_GT(textWidth(f, "PRESETS"), 0.0f);
}

TEST(Typefaces, EachFaceIsItsInterWeight)
{
    const std::array<const char*, 4> styles { "Light", "Regular", "Semi Bold", "Bold" };
    for (int face = 0; face < 4; ++face)
    {
        const auto f = font(11.0f, face);
        ASSERT_NE(f.getTypefacePtr(), nullptr);
        const auto expected = interFace(styles[static_cast<size_t>(face)]);
        EXPECT_EQ(f.getTypefacePtr()->getName(), expected.name) << face;
        EXPECT_EQ(f.getTypefacePtr()->getStyle(), expected.style) << face;
    }
    EXPECT_LT(textWidth(font(11.0f, Face::Light), "MMMM"), textWidth(font(11.0f, Face::Bold), "MMMM"));
}

// The height is ascent plus descent; Inter's line (ascender 2728 + descender 680 units) spans
// 3408 units of which the capitals take 2048, so an "H" at height 11 stands 11 * 2048 / 3408 high.
TEST(Typefaces, HeightIsAscentPlusDescentAsTheFontTablesDefineThem)
{
    const auto f = font(11.0f, Face::SemiBold);
    EXPECT_FLOAT_EQ(f.getHeight(), 11.0f);
    EXPECT_NEAR(f.getAscent() + f.getDescent(), 11.0f, 1e-4f);
    EXPECT_NEAR(f.getAscent(), 11.0f * 2728.0f / 3408.0f, 1e-3f);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(f, "H", 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);
    EXPECT_NEAR(outline.getBounds().getHeight(), 11.0f * 2048.0f / 3408.0f, 0.02f);
}

namespace
{
juce::Path outlineOf(const juce::String& text, int face)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font(20.0f, face), text, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);
    return outline;
}
} // namespace

// Inter has no "▸" and no "⌕"; the faces draw them from DejaVu Sans and DejaVu Sans Mono.
TEST(Typefaces, MarksInterLacksComeFromTheFallbackFontsInEveryFace)
{
    const auto box = juce::String::charToString(0xe001); // no font has it: the missing-glyph box
    for (int face = 0; face < 4; ++face)
    {
        for (const juce::juce_wchar mark : { 0x25b8, 0x2315 })
        {
            const auto text = juce::String::charToString(mark);
            EXPECT_TRUE(charactersWithoutGlyph(text, face).isEmpty()) << face;
            const auto drawn = outlineOf(text, face);
            EXPECT_FALSE(drawn.isEmpty()) << face;
            EXPECT_NE(drawn, outlineOf(box, face)) << "drawn as a box, face " << face;
        }
        EXPECT_EQ(charactersWithoutGlyph("A" + box + "B" + box, face), box);
    }
}

// A fallback glyph takes Inter's em size, and sits in line between Inter's own glyphs.
TEST(Typefaces, AFallbackGlyphSitsInLineAtInterSize)
{
    const auto f = font(20.0f, Face::Bold);
    const auto arrow = juce::String::fromUTF8("\xe2\x96\xb8");
    juce::GlyphArrangement line;
    line.addLineOfText(f, "MONO" + arrow + "X", 0.0f, 0.0f);
    ASSERT_EQ(line.getNumGlyphs(), 6);
    for (int i = 1; i < 6; ++i)
        EXPECT_GT(line.getGlyph(i).getLeft(), line.getGlyph(i - 1).getLeft()) << i;
    EXPECT_NEAR(line.getGlyph(5).getLeft() - line.getGlyph(4).getLeft(), f.getStringWidthFloat(arrow), 1e-3f);

    // The same triangle from DejaVu Sans itself, at the height that gives it Inter's em.
    const auto dejaVu = juce::Typeface::createSystemTypefaceFor(FontData::DejaVuSans_ttf,
                                                                static_cast<size_t>(FontData::DejaVuSans_ttfSize));
    const float height = 20.0f * (2816.0f / 3408.0f) / (2048.0f / 2384.0f);
    juce::GlyphArrangement reference;
    reference.addLineOfText(juce::Font(dejaVu).withHeight(height), arrow, 0.0f, 0.0f);
    juce::Path expected;
    reference.createPath(expected);
    const auto bounds = outlineOf(arrow, Face::Bold).getBounds();
    EXPECT_NEAR(bounds.getWidth(), expected.getBounds().getWidth(), 0.01f);
    EXPECT_NEAR(bounds.getY(), expected.getBounds().getY(), 0.01f);
    EXPECT_NEAR(bounds.getBottom(), expected.getBounds().getBottom(), 0.01f) << "on the same baseline";
}
