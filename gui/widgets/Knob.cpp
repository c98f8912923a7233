/*
 * Paints the rotary knob in two layers. The static metallic body is rendered into an image and
 * reused until its pixel size or the palette changes. The track arc, value arc and pointer are
 * drawn live over it on each paint. Without showValue, the label sits in a pill in an 18.5-pixel
 * band on top, with the body below and the value text under it. With showValue, the value text
 * goes on top and the label in a dark pill below. The parameter's normalised value sets both the
 * arc's end and the pointer's angle.
 */
#include "gui/widgets/Knob.h"

#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"

#include <algorithm>
#include <cmath>

namespace corvane::gui
{
namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;
// Arc angles run clockwise from twelve o'clock: a 270-degree sweep from half past seven to half past four.
constexpr float arcStart = static_cast<float>(1.25 * pi);
constexpr float arcEnd = static_cast<float>(2.75 * pi);
// sweep equals arcEnd − arcStart, so a value of 0.5 ends the arc at 2π, straight up.
constexpr float sweep = static_cast<float>(1.5 * pi);
// The pointer's angle is measured from the positive x axis (y down), so it matches the arc's end.
constexpr float pointerStart = static_cast<float>(0.75 * pi);
// Each equals the matching arc angle less the quarter turn from twelve o'clock to the x axis:
// 1.25π − 0.5π = 0.75π.
constexpr float pointerEnd = static_cast<float>(2.25 * pi);

// Band heights that follow the caption fonts' line heights.
constexpr float labelBand = 18.50390625f;
constexpr float textLine = 13.3203125f;

void fillCircle(juce::Graphics& g, float cx, float cy, float radius)
{
    g.fillEllipse(cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
}

void strokeArc(juce::Graphics& g, float cx, float cy, float radius, float from, float to)
{
    juce::Path arc;
    // true starts the arc as a new sub-path, so no line joins it to the origin.
    arc.addCentredArc(cx, cy, radius, radius, 0.0f, from, to, true);
    g.strokePath(arc, juce::PathStrokeType(1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

Knob::Knob(juce::RangedAudioParameter& param, const ThemeSource& themeSource, Role knobRole, juce::String caption)
    : ParamKnob(param, themeSource),
      role(knobRole),
      label(caption.isEmpty() ? param.getName(64).toUpperCase() : std::move(caption))
{
}

float Knob::diameter() const
{
    // size starts at 0, which gives a 40-pixel body; 1 gives 48 and any other value 64.
    return size == 0 ? 40.0f : (size == 1 ? 48.0f : 64.0f);
}

float Knob::layoutHeight() const
{
    // The constant is labelBand plus a 5-pixel gap plus textLine plus 2 pixels: 18.50390625 + 5 +
    // 13.3203125 + 2. A 40-pixel body gives 78.82421875.
    return diameter() + 38.82421875f;
}

void Knob::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const float d = diameter();
    // The body is centred across the width, below the label band; a 62-wide knob with a 40-pixel
    // body puts it at x 11.
    const juce::Rectangle<float> body((w - d) / 2.0f, labelBand, d, d);
    // The value line's top: 40 + 18.50390625 + 5 = 63.50390625 for the smallest body.
    const float y2 = d + labelBand + 5.0f;

    if (!showValue)
    {
        g.setColour(toColour(palette.greyDark));
        // std::max keeps the pill's width from going negative on a knob narrower than 4 pixels.
        g.fillRoundedRectangle(juce::Rectangle<float>(2.0f, 0.0f, std::max(w - 4.0f, 0.0f), 15.50390625f), 3.0f);
        g.setColour(blackAt(0x40));
        // Half-pixel offsets put the one-pixel outline on whole pixels.
        g.drawRoundedRectangle(juce::Rectangle<float>(2.5f, 0.5f, std::max(w - 5.0f, 0.0f), 14.50390625f), 3.0f, 1.0f);
        drawShadowedText(g, label, { 0.0f, 2.0f, w, 11.50390625f }, 9.5f, Face::SemiBold, palette.text);
        renderBody(g, body);
        drawShadowedText(g, parameter.getCurrentValueAsText(), { 0.0f, y2, w, textLine }, 11.0f, Face::SemiBold,
                         palette.text);
        return;
    }

    g.setColour(toColour(palette.text));
    g.setFont(font(10.5f, Face::SemiBold));
    g.drawText(parameter.getCurrentValueAsText(), juce::Rectangle<float>(0.0f, 1.0f, w, 13.50390625f),
               juce::Justification::centred, false);
    renderBody(g, body);
    g.setColour(juce::Colour(0xff3c444c));
    g.fillRoundedRectangle(juce::Rectangle<float>(2.0f, y2, std::max(w - 4.0f, 0.0f), textLine), 3.0f);
    g.setColour(blackAt(0x80));
    g.drawRoundedRectangle(juce::Rectangle<float>(2.5f, y2 + 0.5f, std::max(w - 5.0f, 0.0f), 12.3203125f), 3.0f, 1.0f);
    drawShadowedText(g, label, { 0.0f, y2, w, textLine }, 9.5f, Face::Bold, palette.text);
}

void Knob::renderBody(juce::Graphics& g, const juce::Rectangle<float>& area)
{
    const float d = area.getWidth();

    // Only the pixel size and the palette shape the body; value, accent and hover are drawn on top.
    drawCachedImage(g, bodyImage, area, bodyPalette != &palette, juce::Image::ARGB, [d](juce::Graphics& ig) {
        const float c = d / 2.0f;
        const float r = c - 4.0f;
        const float cap = r - 3.0f;

        ig.setColour(blackAt(0x4c));
        fillCircle(ig, c, c + 1.0f, r + 0.5f);
        ig.setGradientFill(verticalGradient(juce::Colour(0xffd4dbe1), juce::Colour(0xff6e7984), c - r, c + r, c));
        fillCircle(ig, c, c, r);
        ig.setColour(juce::Colour(0xff111417));
        fillCircle(ig, c, c, r - 2.0f);
        ig.setGradientFill(verticalGradient(juce::Colour(0xff646e77), juce::Colour(0xff4c555e), c - cap, c + cap, c));
        fillCircle(ig, c, c, cap);
        ig.setColour(whiteAt(0x2e));
        ig.drawEllipse(c - cap + 0.5f, c - cap + 0.5f, 2.0f * cap - 1.0f, 2.0f * cap - 1.0f, 1.0f);
    });
    // Recorded after drawing, so the next paint finds the image current for this palette.
    bodyPalette = &palette;

    const float cx = area.getCentreX();
    const float cy = area.getCentreY();
    const float v = parameter.getValue();
    const Rgb accent = accentColour(role);
    const bool lit = dragging || isMouseOver();
    // The arc runs 1.25 pixels inside the area's edge, outside the body's outer ring, which is
    // drawn at d/2 − 4.
    const float radius = d / 2.0f - 1.25f;

    // The full track is drawn first so the value arc covers it from the start.
    g.setColour(blackAt(0x59));
    strokeArc(g, cx, cy, radius, arcStart, arcEnd);

    g.setColour(toColour(accent, lit ? 0xff : 0xd9));
    // A value near zero draws no arc at all. Values above 1 stop at the arc's end.
    if (v > 0.0001f)
        strokeArc(g, cx, cy, radius, arcStart, v > 1.0f ? arcEnd : arcStart + sweep * v);

    g.setColour(toColour(lit ? lighten(accent, 0.4f) : accent));
    // Values above 1 pin the pointer to its end and values below 0 to its start. For v = 0.5 the
    // angle is 0.75π + 0.75π = 1.5π, pointing straight up because y runs downward.
    const float a = v > 1.0f ? pointerEnd : pointerStart + sweep * std::max(v, 0.0f);
    // The pointer runs from 45% of the inner radius to 8.5 pixels inside the edge; a 40-pixel body
    // gives 5.85 to 11.5.
    const float k1 = 0.45f * (d / 2.0f - 7.0f);
    const float k2 = d / 2.0f - 8.5f;
    juce::Path pointer;
    pointer.startNewSubPath(cx + k1 * std::cos(a), cy + k1 * std::sin(a));
    pointer.lineTo(cx + k2 * std::cos(a), cy + k2 * std::sin(a));
    g.strokePath(pointer, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace corvane::gui
