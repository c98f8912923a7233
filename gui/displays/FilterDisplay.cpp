/*
 * Plots the filter's magnitude response on a logarithmic frequency axis and a linear decibel axis,
 * with one handle at the cutoff. handleAt answers 0 for any point, so every left press takes the
 * handle and dragTo moves the cutoff and resonance straight to the pointer. handleLitAt lights the
 * handle only within grabDistance. dragTo inverts xOf for the cutoff and searches handleY by
 * halving for the resonance. paint and handleY both read "f_type" and call filterMagnitude afresh,
 * so the handle follows type changes without stored state.
 */
#include "gui/displays/FilterDisplay.h"

#include "gui/displays/DisplayPainting.h"
#include "gui/displays/FilterMagnitude.h"
#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"
#include "processor/ParameterText.h"

#include <algorithm>
#include <cmath>

namespace corvane::gui
{
namespace
{
constexpr float plotLeft = 14.0f;
constexpr float plotTop = 34.0f;
constexpr float ln1000 = 6.9077554f; // the three decades from 20 Hz to 20 kHz
constexpr float grabDistance = 14.0f;
// The band-pass type's index in filterMagnitude.
constexpr int bandPass = 2;
constexpr int curveSegments = 240;

float decibels(float magnitude)
{
    // The floor keeps the log finite; 1e-6 is -120 dB, which yOf pins to the bottom.
    return 20.0f * std::log10(std::max(1.0e-6f, magnitude));
}
} // namespace

FilterDisplay::FilterDisplay(juce::AudioProcessorValueTreeState& tree, const ThemeSource& themeSource)
    : HandleView(tree, themeSource, { "cutoff", "res", "f_type", "drive" })
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

juce::String filterTitle(int type)
{
    static const char* const labels[] { "LADDER LP 24", "LP 12", "BP 12", "HP 12" };
    // An unknown type keeps the "FILTER" prefix with an empty label.
    const juce::String label = type >= 0 && type < 4 ? labels[type] : "";
    return "FILTER" + wideDotSeparator + label;
}

juce::String filterValueText(float cutoffHz, float resonance)
{
    return juce::String(frequencyToText(cutoffHz)) + "   RES " + juce::String(percentToText(resonance));
}

float FilterDisplay::plotWidth() const
{
    // A 14 px margin on each side.
    return std::max(0.0f, static_cast<float>(getWidth()) - 28.0f);
}

float FilterDisplay::plotHeight() const
{
    // 34 px above the plot and 14 px below it.
    return std::max(0.0f, static_cast<float>(getHeight()) - 48.0f);
}

float FilterDisplay::xOf(float hz) const
{
    // 20 Hz lands at plotLeft and 20 kHz at the right edge. 2 kHz lands two thirds across, since
    // ln(100)/ln(1000) = 2/3. The 0.001 floor keeps the log finite.
    return plotLeft + plotWidth() * std::log(std::max(0.001f, hz) / 20.0f) / ln1000;
}

float FilterDisplay::yOf(float dB) const
{
    // +24 dB at the top and -48 dB at the bottom, clamped beyond both. 0 dB falls at t = 1/3,
    // where the rule and the band-pass zero line are drawn. For example, -12 dB gives t = 0.5.
    const float t = dB > 24.0f ? 0.0f : dB < -48.0f ? 1.0f : (dB - 24.0f) / -72.0f;
    return plotTop + plotHeight() * t;
}

float FilterDisplay::handleY(float resonance) const
{
    const int type = whole("f_type");
    if (type == bandPass)
    {
        // The band-pass level at the cutoff is 0 dB at any resonance, so the handle shows the
        // resonance itself, from the 0 dB line up to the top.
        const float zeroDb = plotTop + plotHeight() / 3.0f;
        return zeroDb - (zeroDb - plotTop) * std::clamp(resonance, 0.0f, 1.0f);
    }
    // Frequency equal to cutoff puts the response at w = 1, so only the resonance matters. For LP
    // 12 this is 1/c: 0.5 (-6 dB) at resonance 0, and 25 at resonance 1, capped to 20 (+26 dB) and
    // pinned to the top.
    return yOf(decibels(filterMagnitude(type, 1000.0f, 1000.0f, resonance)));
}

juce::Point<float> FilterDisplay::handlePosition() const
{
    return { xOf(value("cutoff")), handleY(std::clamp(value("res"), 0.0f, 1.0f)) };
}

void FilterDisplay::dragTo(juce::Point<float> p)
{
    float res = 0.0f;
    // Larger y is lower. At or below the zero-resonance height means 0, and within half a pixel of
    // the full-resonance height means 1.
    if (p.y >= handleY(0.0f))
        res = 0.0f;
    else if (p.y <= handleY(1.0f) + 0.5f)
        res = 1.0f;
    else
    {
        // The handle rises with the resonance for every type, so halving finds the matching height.
        float lo = 0.0f;
        float hi = 1.0f;
        // 40 halvings narrow the interval far past float precision.
        for (int step = 0; step < 40; ++step)
        {
            const float mid = (lo + hi) / 2.0f;
            // Here the handle at mid still sits below the pointer, so more resonance is needed.
            if (handleY(mid) > p.y)
                lo = mid;
            else
                hi = mid;
        }
        res = (lo + hi) / 2.0f;
    }

    // Without a plot to move across, a drag only sets the resonance.
    const float width = plotWidth();
    if (width > 0.0f)
    {
        const float t = std::clamp((p.x - plotLeft) / width, 0.0f, 1.0f);
        // The inverse of xOf: t = 0.5 gives 20 * 1000^0.5, about 632 Hz.
        setParameter("cutoff", 20.0f * std::pow(1000.0f, t));
    }
    setParameter("res", std::clamp(res, 0.0f, 1.0f));
}

std::optional<int> FilterDisplay::handleAt(juce::Point<float>) const
{
    // Any point takes the one handle, so a press anywhere starts a drag.
    return 0;
}

std::optional<int> FilterDisplay::handleLitAt(juce::Point<float> p) const
{
    if (p.getDistanceFrom(handlePosition()) < grabDistance)
        return 0;
    return std::nullopt;
}

juce::MouseCursor FilterDisplay::cursorOver(std::optional<int>) const
{
    return juce::MouseCursor::PointingHandCursor;
}

std::vector<const char*> FilterDisplay::parametersOf(int) const
{
    return { "cutoff", "res" };
}

void FilterDisplay::handlePressed(int, juce::Point<float> p)
{
    // The press itself jumps the handle to the pointer.
    dragTo(p);
}

void FilterDisplay::dragHandle(int, juce::Point<float> p)
{
    dragTo(p);
}

void FilterDisplay::paint(juce::Graphics& g)
{
    const int type = whole("f_type");
    const float cutoff = value("cutoff");
    const float res = value("res");
    drawDisplayHeader(g, getWidth(), getHeight(), filterTitle(type), filterValueText(cutoff, res), Role::Filter);

    const float width = plotWidth();
    const float bottom = plotTop + plotHeight();
    const auto gridFont = font(9.0f, Face::Regular);
    // Grid lines at the three decade marks, each labelled just inside the bottom edge.
    for (const float f : { 100.0f, 1000.0f, 10000.0f })
    {
        const float x = xOf(f);
        g.setColour(whiteAt(0x12));
        g.drawLine(x, plotTop, x, bottom, 1.0f);
        g.setColour(toColour(palette.textDim, 0xb2));
        g.setFont(gridFont);
        g.drawText(f < 1000.0f    ? "100"
                   : f < 10000.0f ? "1k"
                                  : "10k",
                   juce::Rectangle<float>(x + 3.0f, bottom - 14.0f, 30.0f, 12.0f), juce::Justification::centredLeft,
                   false);
    }
    // The 0 dB line, a third of the way down.
    drawRule(g, plotLeft, plotLeft + width, plotTop + plotHeight() / 3.0f);

    std::vector<juce::Point<float>> curve;
    curve.reserve(curveSegments + 1);
    for (int i = 0; i <= curveSegments; ++i)
    {
        // Points are evenly spaced in x, so the frequencies are spaced logarithmically, matching
        // xOf.
        const float t = static_cast<float>(i) / curveSegments;
        const float f = 20.0f * std::pow(1000.0f, std::min(t, 1.0f));
        curve.push_back({ plotLeft + width * t, yOf(decibels(filterMagnitude(type, f, cutoff, res))) });
    }
    strokeCurve(g, curve, bottom, palette.accents[1], 0.22f);

    // Drawn big while dragged or while the pointer is within reach.
    drawGrabHandle(g, handlePosition(), isDragging() || isHovered(), palette.accents[1]);
}
} // namespace corvane::gui
