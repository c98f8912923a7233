#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace corvane::gui
{
// The four embedded Inter faces; the index travels as a plain int.
enum Face : int
{
    Light = 0,
    Regular = 1,
    SemiBold = 2,
    Bold = 3
};

// The typeface set; only the typeface source knows its layout.
struct Faces;

// The set shared by every open editor: created on demand, freed when its last holder lets go.
std::shared_ptr<Faces> getFaces();

// Lets go of an editor window's heap-held share of the set.
void releaseFaces(std::shared_ptr<Faces>* holder);

// A font of the given height (ascent plus descent, in logical pixels) on face 0..3.
juce::Font font(float height, int face);

// The width of the glyphs' bounding box when the text is laid out on one line.
float textWidth(const juce::Font& f, const juce::String& text);

// The characters of the text, each once, that none of the face's fonts has a glyph for: they
// would be drawn as boxes.
juce::String charactersWithoutGlyph(const juce::String& text, int face);
} // namespace corvane::gui
