#pragma once

#include "gui/look/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvane::gui
{
juce::Colour blackAt(juce::uint8 alpha);
juce::Colour whiteAt(juce::uint8 alpha);

// The area shrunk by `by` on every side, never below zero size: outlines sit half a pixel inside
// their area so that a one-pixel stroke covers whole pixels.
juce::Rectangle<float> frameInset(const juce::Rectangle<float>& area, float by);

// A two-stop gradient running straight down the given span, the first colour at the top.
juce::ColourGradient verticalGradient(juce::Colour top, juce::Colour bottom, float topY, float bottomY, float x = 0.0f);

// The body of a pill button, a segment or a chip.
void drawPillBackground(juce::Graphics& g, const juce::Rectangle<float>& area, bool active, const Rgb& accent,
                        bool hover);

// A small indicator dot centred on (cx, cy).
void drawLed(juce::Graphics& g, float cx, float cy, bool lit, const Rgb& accent);

// Centred text over a one-pixel drop shadow.
void drawShadowedText(juce::Graphics& g, const juce::String& text, const juce::Rectangle<float>& area, float size,
                      int face, const Rgb& colour);

// The label of a segment or chip: the lightened accent without shadow when selected, otherwise
// the text colour over its shadow.
void drawChoiceLabel(juce::Graphics& g, const juce::String& text, const juce::Rectangle<float>& area, bool selected,
                     const Rgb& accent);

// The dark rounded panel behind the browser's parts and the display headers.
void drawPanel(juce::Graphics& g, const juce::Rectangle<float>& area);

// For what costs more to draw than to copy: draws the image stretched over the area, rendering it
// first (with `render`, in the area's own units from (0, 0)) when it is stale, missing, or holds
// another number of pixels than the area covers on this context's device.
void drawCachedImage(juce::Graphics& g, juce::Image& image, const juce::Rectangle<float>& area, bool stale,
                     juce::Image::PixelFormat format, const std::function<void(juce::Graphics&)>& render);

// Gives a text field the editor's look.
void styleTextEditor(juce::TextEditor& editor, const juce::String& placeholder);
} // namespace corvane::gui
