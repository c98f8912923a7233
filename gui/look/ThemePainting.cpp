/*
 * Painting helpers shared by the widgets: translucent black and white, inset frames, vertical
 * gradients, pill buttons, LEDs, shadowed labels, panels, a cached offscreen render and text
 * editor styling. They draw with the palette and the font function and keep no state of their own.
 * drawCachedImage is the only one that keeps anything between calls, and it keeps it in an image
 * that the caller owns.
 */
#include "gui/look/ThemePainting.h"

#include "gui/look/Typefaces.h"

#include <algorithm>
#include <cmath>

namespace corvane::gui
{
juce::Colour blackAt(juce::uint8 alpha)
{
    // The first channel is braced as juce::uint8 to match the constructor that takes four bytes.
    return juce::Colour(juce::uint8 { 0 }, 0, 0, alpha);
}

juce::Colour whiteAt(juce::uint8 alpha)
{
    return juce::Colour(juce::uint8 { 0xff }, 0xff, 0xff, alpha);
}

juce::Rectangle<float> frameInset(const juce::Rectangle<float>& area, float by)
{
    // Each side moves in by the amount, and width and height stop at 0, so a large inset never
    // gives a negative size. An inset of 0.5 puts a 1-pixel stroke just inside the area.
    return { area.getX() + by, area.getY() + by, std::max(area.getWidth() - 2.0f * by, 0.0f),
             std::max(area.getHeight() - 2.0f * by, 0.0f) };
}

juce::ColourGradient verticalGradient(juce::Colour top, juce::Colour bottom, float topY, float bottomY, float x)
{
    // Both ends share x, so the colour changes only with y; false makes the gradient linear rather
    // than radial.
    return juce::ColourGradient(top, x, topY, bottom, x, bottomY, false);
}

void drawPillBackground(juce::Graphics& g, const juce::Rectangle<float>& area, bool active, const Rgb& accent,
                        bool hover)
{
    constexpr float corner = 2.5f;
    juce::Colour top { 0xff22313e };
    juce::Colour bottom { 0xff161f28 };
    // Inactive pills are grey and lighten by 8% on hover; active ones keep the fixed dark
    // gradient, hovered or not.
    if (!active)
    {
        const float t = hover ? 0.08f : 0.0f;
        top = toColour(lighten({ 0x5b, 0x65, 0x6e }, t));
        bottom = toColour(lighten({ 0x3a, 0x42, 0x49 }, t));
    }
    g.setGradientFill(verticalGradient(top, bottom, area.getY(), area.getBottom()));
    g.fillRoundedRectangle(area, corner);

    g.setColour(whiteAt(active ? 0x0f : 0x2e));
    // A 1-pixel highlight along the top edge, stopping 2.5 short of each end to clear the rounded
    // corners; it is brighter on inactive pills.
    g.fillRect(juce::Rectangle<float>(area.getX() + 2.5f, area.getY(), std::max(area.getWidth() - 5.0f, 0.0f), 1.0f));

    g.setColour(blackAt(0xbf));
    g.drawRoundedRectangle(frameInset(area, 0.5f), corner, 1.0f);

    if (active)
    {
        g.setColour(toColour(accent, 0x8c));
        // Active pills add an accent ring one pixel inside the dark outline.
        g.drawRoundedRectangle(frameInset(area, 1.5f), corner, 1.0f);
    }
}

void drawLed(juce::Graphics& g, float cx, float cy, bool lit, const Rgb& accent)
{
    Rgb core { 0x16, 0x1a, 0x1e };
    if (lit)
    {
        // A lit LED adds a translucent halo 9 across and a core lightened 40% toward white, both
        // centred on cx, cy.
        g.setColour(toColour(accent, 0x4c));
        g.fillEllipse(cx - 4.5f, cy - 4.5f, 9.0f, 9.0f);
        core = lighten(accent, 0.4f);
    }
    g.setColour(toColour(core));
    g.fillEllipse(cx - 2.2f, cy - 2.2f, 4.4f, 4.4f);
}

void drawShadowedText(juce::Graphics& g, const juce::String& text, const juce::Rectangle<float>& area, float size,
                      int face, const Rgb& colour)
{
    g.setFont(font(size, face));
    // The shadow is the same text one pixel lower, drawn first so the text covers it.
    g.setColour(blackAt(0x73));
    g.drawText(text, area.translated(0.0f, 1.0f), juce::Justification::centred, false);
    g.setColour(toColour(colour));
    g.drawText(text, area, juce::Justification::centred, false);
}

void drawChoiceLabel(juce::Graphics& g, const juce::String& text, const juce::Rectangle<float>& area, bool selected,
                     const Rgb& accent)
{
    // Unselected labels use the shadowed text colour; a selected one is drawn without a shadow, in
    // a lightened accent.
    if (!selected)
    {
        drawShadowedText(g, text, area, 10.0f, Face::Bold, palette.text);
        return;
    }
    g.setColour(toColour(lighten(accent, 0.3f)));
    g.setFont(font(10.0f, Face::Bold));
    g.drawText(text, area, juce::Justification::centred, false);
}

void drawPanel(juce::Graphics& g, const juce::Rectangle<float>& area)
{
    constexpr float corner = 3.0f;
    g.setGradientFill(
        verticalGradient(juce::Colour(0xff101419), juce::Colour(0xff1c232a), area.getY(), area.getBottom()));
    g.fillRoundedRectangle(area, corner);

    g.setColour(blackAt(0xcc));
    g.drawRoundedRectangle(frameInset(area, 0.5f), corner, 1.0f);

    g.setColour(whiteAt(0x12));
    // A faint 1-pixel light line along the bottom edge, inset 3 at each end to clear the corners.
    g.fillRect(juce::Rectangle<float>(area.getX() + 3.0f, area.getBottom() - 1.0f,
                                      std::max(area.getWidth() - 6.0f, 0.0f), 1.0f));
}

void drawCachedImage(juce::Graphics& g, juce::Image& image, const juce::Rectangle<float>& area, bool stale,
                     juce::Image::PixelFormat format, const std::function<void(juce::Graphics&)>& render)
{
    // Sized in physical pixels, so the cached image stays as sharp as drawing straight to the
    // screen: a 100 by 20 area at scale 2 gives a 200 by 40 image.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int width = std::max(1, static_cast<int>(std::ceil(scale * area.getWidth())));
    const int height = std::max(1, static_cast<int>(std::ceil(scale * area.getHeight())));
    // Rendered again when the caller marks the image stale, when it is empty or when the physical
    // size has changed; otherwise the stored image is reused.
    if (stale || image.isNull() || image.getWidth() != width || image.getHeight() != height)
    {
        juce::Image rendered(format, width, height, true, juce::NativeImageType());
        juce::Graphics rg(rendered);
        // Lets render draw in the area's own units, with the origin at the image's corner rather
        // than at the area's position.
        rg.addTransform(juce::AffineTransform::scale(static_cast<float>(width) / area.getWidth(),
                                                     static_cast<float>(height) / area.getHeight()));
        render(rg);
        image = rendered;
    }
    // Scales the image back to the logical size and moves it to the area's corner.
    g.drawImageTransformed(image, juce::AffineTransform::scale(area.getWidth() / static_cast<float>(image.getWidth()),
                                                               area.getHeight() / static_cast<float>(image.getHeight()))
                                      .translated(area.getX(), area.getY()));
}

void styleTextEditor(juce::TextEditor& editor, const juce::String& placeholder)
{
    const auto accent = toColour(palette.accents[0]);
    editor.setFont(font(13.0f, Face::Regular));
    editor.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xff101419));
    editor.setColour(juce::TextEditor::textColourId, toColour(palette.text));
    editor.setColour(juce::TextEditor::highlightColourId, accent.withAlpha(static_cast<juce::uint8>(0x59)));
    editor.setColour(juce::TextEditor::outlineColourId, blackAt(0xcc));
    editor.setColour(juce::TextEditor::focusedOutlineColourId, accent.withAlpha(static_cast<juce::uint8>(0xb2)));
    editor.setColour(juce::CaretComponent::caretColourId, accent);
    editor.setTextToShowWhenEmpty(placeholder, toColour(palette.textDim, 0xcc));
    editor.setIndents(10, 7);
    // Focusing the editor selects all its text, so typing replaces it.
    editor.setSelectAllWhenFocused(true);
}
} // namespace corvane::gui
