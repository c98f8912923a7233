#pragma once

#include "gui/look/Theme.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace corvane::gui
{
// The panel behind a display with its title on the left and its value text on the right.
void drawDisplayHeader(juce::Graphics& g, int width, int height, const juce::String& title, const juce::String& value,
                       Role role);

// A response curve: a sharp line over a translucent fill down (or up) to the baseline.
void strokeCurve(juce::Graphics& g, const std::vector<juce::Point<float>>& points, float baselineY, const Rgb& colour,
                 float fillAlpha);

// The round handle of an interactive display, drawn bigger while hovered or dragged.
void drawGrabHandle(juce::Graphics& g, juce::Point<float> centre, bool big, const Rgb& colour);

// An alpha fraction as an alpha byte: 0 at or below 0, 255 at or above 1, rounded in between.
juce::uint8 alphaByte(float fraction);

// The waveform plot of the oscillator and LFO displays.
struct WavePlot
{
    float left;
    float width;
    float height;
    float centre;
};
WavePlot wavePlot(int width, int height);

// The faint horizontal rule across a plot.
void drawRule(juce::Graphics& g, float x0, float x1, float y);
} // namespace corvane::gui
