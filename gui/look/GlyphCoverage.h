#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace corvane::gui
{
// What an OpenType font file says about itself without a font engine: the code points its
// character map gives a glyph, and how much of its line height one em takes. Read once from the
// file's bytes; a file that can't be read covers nothing.
class GlyphCoverage
{
public:
    GlyphCoverage(const void* fontFile, size_t size);

    bool contains(std::uint32_t codePoint) const;

    // units per em / (ascender - descender): fonts normalise their outlines to the line height,
    // so two fonts' glyphs match in size after scaling by the ratio of this value.
    float emPerLine() const { return emFraction; }

private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges; // first..last, sorted, disjoint
    float emFraction = 1.0f;
};
} // namespace corvane::gui
