/*
 * Tests GlyphCoverage, which reads a font file held in memory. It answers whether a code point has
 * a glyph and gives the ratio of units per em to line height. It runs on the fonts embedded in
 * FontData and on truncated or foreign bytes. For those it must report no glyphs yet still a
 * positive ratio.
 */
#include "gui/look/GlyphCoverage.h"

#include "FontData.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane::gui;

namespace
{
// Casts FontData's int sizes to the size_t the constructor takes.
GlyphCoverage coverageOf(const char* data, int size)
{
    return { data, static_cast<size_t>(size) };
}
} // namespace

// The marks the editor draws, and which of the embedded fonts holds each.
TEST(GlyphCoverage, ReadsWhichFontHoldsEachMark)
{
    const auto inter = coverageOf(FontData::InterBold_otf, FontData::InterBold_otfSize);
    const auto sans = coverageOf(FontData::DejaVuSans_ttf, FontData::DejaVuSans_ttfSize);
    const auto mono = coverageOf(FontData::DejaVuSansMono_ttf, FontData::DejaVuSansMono_ttfSize);
    const struct
    {
        std::uint32_t codePoint;
        bool inInter, inSans, inMono;
    } cases[] {
        { 'A', true, true, true },         { 0xb7, true, true, true },       // middle dot
        { 0x2039, true, true, true },      { 0x203a, true, true, true },     // single angle quotes
        { 0x2026, true, true, true },      { 0x2605, true, true, true },     // ellipsis, black star
        { 0x25b8, false, true, true },     { 0x2315, false, false, true },   // small triangle, telephone recorder
        { 0xe001, false, false, false },   { 0x1f680, false, false, false }, // private use, a rocket
        { 0x10ffff, false, false, false },
    };
    // Each code point is checked against all three faces, and any failure prints the code point in
    // hex.
    for (const auto& c : cases)
    {
        EXPECT_EQ(inter.contains(c.codePoint), c.inInter) << std::hex << c.codePoint;
        EXPECT_EQ(sans.contains(c.codePoint), c.inSans) << std::hex << c.codePoint;
        EXPECT_EQ(mono.contains(c.codePoint), c.inMono) << std::hex << c.codePoint;
    }
}

// Inter: 2816 units per em over a line of 2728 + 680; DejaVu Sans: 2048 over 1901 + 483.
TEST(GlyphCoverage, EmPerLineComesFromTheHeadAndHheaTables)
{
    // The expected ratios are units per em over ascender plus descender. That is 2816 / (2728 +
    // 680) ≈ 0.826 for Inter and 2048 / (1901 + 483) ≈ 0.859 for DejaVu Sans.
    EXPECT_NEAR(coverageOf(FontData::InterRegular_otf, FontData::InterRegular_otfSize).emPerLine(), 2816.0f / 3408.0f,
                1e-6f);
    EXPECT_NEAR(coverageOf(FontData::DejaVuSans_ttf, FontData::DejaVuSans_ttfSize).emPerLine(), 2048.0f / 2384.0f,
                1e-6f);
}

TEST(GlyphCoverage, ATruncatedOrForeignFileCoversNothing)
{
    // Sizes 0, 11 and 300 cut the real Inter file short, and the 4096 repeated bytes are not a
    // font at all.
    const std::vector<char> garbage(4096, '\x7f');
    const struct
    {
        const char* data;
        int size;
    } cases[] {
        { FontData::InterBold_otf, 0 },
        { FontData::InterBold_otf, 11 },
        { FontData::InterBold_otf, 300 },
        { garbage.data(), static_cast<int>(garbage.size()) },
    };
    for (const auto& c : cases)
    {
        const auto coverage = coverageOf(c.data, c.size);
        EXPECT_FALSE(coverage.contains('A')) << c.size;
        // Even without a readable file, emPerLine must stay positive.
        EXPECT_GT(coverage.emPerLine(), 0.0f) << c.size;
    }
}
