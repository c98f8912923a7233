/*
 * Lays out and draws text from several fonts as if they were one typeface. Each character goes to
 * the first font whose coverage contains it. getGlyphPositions lays out each run of same-font
 * characters with that font, scales its advances by scaleOf, and tags each glyph number with the
 * font's index shifted left by fontShift. The outline and edge-table calls read that tag back to
 * pick the font and apply the same scale, so positions and shapes agree.
 */
#include "gui/look/FallbackTypeface.h"

namespace corvane::gui
{
FallbackTypeface::FallbackTypeface(std::vector<Font> members)
    : juce::Typeface(members.front().typeface->getName(), members.front().typeface->getStyle()),
      fonts(std::move(members))
{
}

int FallbackTypeface::fontFor(juce::juce_wchar c) const
{
    // The first match wins, so earlier fonts take priority for characters that several fonts
    // cover.
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].coverage->contains(static_cast<std::uint32_t>(c)))
            return static_cast<int>(i);
    return -1;
}

float FallbackTypeface::scaleOf(size_t font) const
{
    // The primary's em-per-line divided by this font's. It is 1 for the primary, and a fallback
    // whose value is half the primary's gets scale 2.
    return fonts.front().coverage->emPerLine() / fonts[font].coverage->emPerLine();
}

float FallbackTypeface::getAscent() const
{
    return fonts.front().typeface->getAscent();
}

float FallbackTypeface::getDescent() const
{
    return fonts.front().typeface->getDescent();
}

float FallbackTypeface::getHeightToPointsFactor() const
{
    return fonts.front().typeface->getHeightToPointsFactor();
}

float FallbackTypeface::getStringWidth(const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions(text, glyphs, offsets);
    // getGlyphPositions always adds a leading 0, so the last offset is the full advance and empty
    // text measures 0.
    return offsets.isEmpty() ? 0.0f : offsets.getLast();
}

// Runs of characters from one font are laid out by that font, so kerning holds inside a run.
void FallbackTypeface::getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs,
                                         juce::Array<float>& xOffsets)
{
    // xOffsets holds one more entry than glyphs: the starting 0, then the end of each glyph in
    // turn.
    xOffsets.add(0.0f);
    float x = 0.0f;
    auto p = text.getCharPointer();
    while (!p.isEmpty())
    {
        // Characters no font covers (-1) join the primary's runs, so the primary draws its
        // missing-glyph box for them.
        const int font = std::max(0, fontFor(*p));
        auto end = p;
        while (!end.isEmpty() && std::max(0, fontFor(*end)) == font)
            ++end;

        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        // The run is laid out on its own, so its offsets start at 0 and are shifted by x below.
        fonts[static_cast<size_t>(font)].typeface->getGlyphPositions(juce::String(p, end), runGlyphs, runOffsets);
        const float scale = scaleOf(static_cast<size_t>(font));
        for (int i = 0; i < runGlyphs.size(); ++i)
        {
            // Primary glyphs keep their own number; glyph 7 of font 2 becomes 2 << 24 | 7.
            glyphs.add(font == 0 ? runGlyphs[i] : (font << fontShift | runGlyphs[i]));
            // runOffsets[i + 1] is the end of glyph i in the run, scaled to the primary's em and
            // placed after the earlier runs.
            xOffsets.add(x + runOffsets[i + 1] * scale);
        }
        // Moves x by the run's scaled width so the next run starts where this one ends.
        if (!runOffsets.isEmpty())
            x += runOffsets.getLast() * scale;
        p = end;
    }
}

bool FallbackTypeface::getOutlineForGlyph(int glyphNumber, juce::Path& path)
{
    const auto font = static_cast<size_t>(glyphNumber >> fontShift);
    // Negative numbers, untagged numbers and tags beyond the font list all go to the primary.
    if (glyphNumber < 0 || font == 0 || font >= fonts.size())
        return fonts.front().typeface->getOutlineForGlyph(glyphNumber, path);
    // The mask strips the tag and recovers the fallback font's own glyph number.
    if (!fonts[font].typeface->getOutlineForGlyph(glyphNumber & ((1 << fontShift) - 1), path))
        return false;
    // The same scale that the layout applied to this font's advances.
    path.applyTransform(juce::AffineTransform::scale(scaleOf(font)));
    return true;
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph(int glyphNumber, const juce::AffineTransform& transform,
                                                        float fontHeight)
{
    const auto font = static_cast<size_t>(glyphNumber >> fontShift);
    if (glyphNumber < 0 || font == 0 || font >= fonts.size())
        return fonts.front().typeface->getEdgeTableForGlyph(glyphNumber, transform, fontHeight);
    // The em scale is applied before the caller's transform.
    return fonts[font].typeface->getEdgeTableForGlyph(glyphNumber & ((1 << fontShift) - 1),
                                                      juce::AffineTransform::scale(scaleOf(font)).followedBy(transform),
                                                      fontHeight);
}

bool FallbackTypeface::isHinted() const
{
    return fonts.front().typeface->isHinted();
}
} // namespace corvane::gui
