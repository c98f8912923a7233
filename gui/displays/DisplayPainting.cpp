/*
 * Painting helpers shared by the display panels: a panel header with title and value, a curve both
 * filled and stroked, a round grab handle, a horizontal rule, and the plot geometry for wave
 * displays. Each draws into the given Graphics with theme colours and keeps no state.
 */
#include "gui/displays/DisplayPainting.h"

#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"

#include <algorithm>
#include <cmath>

namespace corvane::gui
{
// The title box covers the left 60% and the right-aligned value box the right 60% less 14 px, so
// the two overlap in the middle fifth.
void drawDisplayHeader(juce::Graphics& g, int width, int height, const juce::String& title, const juce::String& value,
                       Role role)
{
    const auto w = static_cast<float>(width);
    drawPanel(g, { 0.0f, 0.0f, w, static_cast<float>(height) });

    g.setColour(toColour(accentColour(role)));
    g.setFont(font(10.5f, Face::Bold));
    g.drawText(title, juce::Rectangle<float>(14.0f, 8.0f, 0.6f * w, 18.0f), juce::Justification::centredLeft, false);

    g.setColour(toColour(palette.text));
    g.setFont(font(10.5f, Face::SemiBold));
    g.drawText(value, juce::Rectangle<float>(0.4f * w, 8.0f, 0.6f * w - 14.0f, 18.0f),
               juce::Justification::centredRight, false);
}

// Clamps a 0..1 fraction and rounds it to a byte, so 0.3 gives 77.
juce::uint8 alphaByte(float fraction)
{
    if (fraction <= 0.0f)
        return 0;
    if (fraction >= 1.0f)
        return 255;
    return static_cast<juce::uint8>(std::lround(fraction * 255.0f));
}

void strokeCurve(juce::Graphics& g, const std::vector<juce::Point<float>>& points, float baselineY, const Rgb& colour,
                 float fillAlpha)
{
    // Fewer than two points draw nothing.
    if (points.size() < 2)
        return;
    juce::Path line;
    line.preallocateSpace(static_cast<int>(points.size()) * 3 + 1);
    line.startNewSubPath(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        line.lineTo(points[i]);

    // The fill copies the line and closes it down to baselineY, so the area under the curve is
    // shaded at fillAlpha while the line is stroked opaque.
    juce::Path area(line);
    area.lineTo(points.back().x, baselineY);
    area.lineTo(points.front().x, baselineY);
    area.closeSubPath();

    g.setColour(toColour(colour, alphaByte(fillAlpha)));
    g.fillPath(area);
    g.setColour(toColour(colour));
    g.strokePath(line, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawGrabHandle(juce::Graphics& g, juce::Point<float> centre, bool big, const Rgb& colour)
{
    // A big handle has radius 8 and a small one 6, each with a glow 5 px wider at lower alpha and
    // a 4 px centre dot in the background colour.
    const float r = big ? 8.0f : 6.0f;
    const float glow = r + 5.0f;
    g.setColour(toColour(colour, big ? 0x4c : 0x2e));
    g.fillEllipse(centre.x - glow, centre.y - glow, 2.0f * glow, 2.0f * glow);
    g.setColour(toColour(colour));
    g.fillEllipse(centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
    g.setColour(toColour(palette.bgTop));
    g.fillEllipse(centre.x - 2.0f, centre.y - 2.0f, 4.0f, 4.0f);
}

WavePlot wavePlot(int width, int height)
{
    // 60 px of height is kept for the header and margins: a 200 × 160 display gives 14, 172, 100
    // and a centre line at y 90.
    const float plotHeight = std::max(0.0f, static_cast<float>(height) - 60.0f);
    return { 14.0f, std::max(0.0f, static_cast<float>(width) - 28.0f), plotHeight, 40.0f + plotHeight / 2.0f };
}

void drawRule(juce::Graphics& g, float x0, float x1, float y)
{
    g.setColour(whiteAt(0x12));
    g.drawLine(x0, y, x1, y, 1.0f);
}
} // namespace corvane::gui
