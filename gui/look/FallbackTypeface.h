#pragma once

#include "gui/look/GlyphCoverage.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace corvane::gui
{
// One face that draws every character from the first of its fonts that has a glyph for it: the
// primary font for all it covers, the fallbacks (shared by every face) for the rest. The primary
// gives the metrics; fallback glyphs are scaled to its em size. A character no font covers is
// drawn by the primary, as its missing-glyph box.
class FallbackTypeface : public juce::Typeface
{
public:
    struct Font
    {
        juce::Typeface::Ptr typeface;
        const GlyphCoverage* coverage;
    };

    // The first font is the primary; its name and style become this face's.
    explicit FallbackTypeface(std::vector<Font> fonts);

    // The index of the font that draws the character, or -1 when none has a glyph for it.
    int fontFor(juce::juce_wchar c) const;

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth(const juce::String& text) override;
    void getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph(int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph(int glyphNumber, const juce::AffineTransform& transform,
                                          float fontHeight) override;
    bool isHinted() const override;

private:
    // A glyph number carries its font in the bits above the font's own glyph number.
    static constexpr int fontShift = 24;

    float scaleOf(size_t font) const;

    std::vector<Font> fonts;
};
} // namespace corvane::gui
