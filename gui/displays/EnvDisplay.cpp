/*
 * Draws the amp and filter envelopes side by side and lets their six dots be dragged. geometry()
 * splits the width into two panels; shapeOf turns the current parameter values into corner
 * fractions through envShape, and dotPosition turns those into pixels. HandleView drives the
 * mouse: handleAt names a dot as handle panel*3+dot, parametersOf names the parameters whose
 * gestures open, and dragHandle inverts the time axis through attackAt, decayAt and releaseAt to
 * write new values. Every paint and every hit test reads the parameters afresh, so no shape is
 * kept between calls.
 */
#include "gui/displays/EnvDisplay.h"

#include "gui/displays/DisplayPainting.h"
#include "gui/look/Typefaces.h"
#include "processor/ParameterText.h"

#include <algorithm>
#include <cmath>

namespace corvane::gui
{
namespace
{
// The peak's y in both panels; each shape fills from here down to geo.bottom.
constexpr float shapeTop = 52.0f; // level 1
// A dot is taken only when the pointer is strictly closer than this many pixels.
constexpr float grabDistance = 14.0f;
// Points per curved segment. The attack adds one more for its start.
constexpr int segmentPoints = 40;
} // namespace

// The eight envelope parameters this display reads and writes, amp first and then filter.
EnvDisplay::EnvDisplay(juce::AudioProcessorValueTreeState& tree, const ThemeSource& themeSource)
    : HandleView(tree, themeSource,
                { ampEnvParamIds.attack, ampEnvParamIds.decay, ampEnvParamIds.sustain, ampEnvParamIds.release,
                  filterEnvParamIds.attack, filterEnvParamIds.decay, filterEnvParamIds.sustain,
                  filterEnvParamIds.release })
{
}

juce::String envTimesText(float attackMs, float decayMs, float sustain, float releaseMs)
{
    // The " / " separators travel as formatWithDecimals suffixes, so only the sustain percentage
    // needs its own.
    return juce::String(formatWithDecimals(attackMs, 0, " / ")) + formatWithDecimals(decayMs, 0, " / ")
         + percentToText(sustain) + " / " + formatWithDecimals(releaseMs, 0, " ms");
}

EnvDisplay::Geometry EnvDisplay::geometry() const
{
    // A 14 px margin on each side and a 24 px gap between the panels. For example, a width of 400
    // gives innerWidth 372 and panelWidth 174, and panel 1 starts at 14 + 174 + 24 = 212.
    const float innerWidth = std::max(0.0f, static_cast<float>(getWidth()) - 28.0f);
    // 66 px are taken: 52 above the peak and 14 below the baseline. A height of 150 gives
    // shapeHeight 84 and bottom 136.
    const float shapeHeight = std::max(0.0f, static_cast<float>(getHeight()) - 66.0f);
    return { (innerWidth - 24.0f) / 2.0f, shapeHeight, shapeTop + shapeHeight };
}

const EnvParamIds& EnvDisplay::idsOf(int panel)
{
    // Any panel other than 0 reads the filter ids.
    return panel == 0 ? ampEnvParamIds : filterEnvParamIds;
}

std::optional<EnvDot> EnvDisplay::dotOf(std::optional<int> handle)
{
    if (!handle)
        return std::nullopt;
    // Handles 0..2 are the amp dots and 3..5 the filter dots. For example, handle 4 is panel 1,
    // dot 1.
    return EnvDot { *handle / 3, *handle % 3 };
}

std::vector<const char*> EnvDisplay::parametersOf(int handle) const
{
    // An int always converts to an engaged optional, so the result is dereferenced directly.
    const auto d = *dotOf(handle);
    const auto& ids = idsOf(d.panel);
    if (d.dot == 0)
        return { ids.attack };
    // The middle dot moves both the decay time and the sustain level, so both gestures open
    // together.
    if (d.dot == 1)
        return { ids.decay, ids.sustain };
    return { ids.release };
}

EnvShape EnvDisplay::shapeOf(int panel) const
{
    const auto& ids = idsOf(panel);
    return envShape(value(ids.attack), value(ids.decay), value(ids.sustain), value(ids.release));
}

juce::Point<float> EnvDisplay::dotPosition(EnvDot d) const
{
    const auto geo = geometry();
    const auto shape = shapeOf(d.panel);
    const float x0 = geo.panelX(d.panel);
    // Attack dot: end of the attack at peak height. Decay dot: end of the decay at the sustain
    // height. Release dot: end of the release on the baseline. With sustain 0.75, shapeHeight 84
    // and bottom 136, the decay dot's y is 136 - 63 = 73.
    if (d.dot == 0)
        return { x0 + geo.panelWidth * shape.attackX, shapeTop };
    if (d.dot == 1)
        return { x0 + geo.panelWidth * shape.decayX, geo.bottom - shape.sustain * geo.shapeHeight };
    return { x0 + geo.panelWidth * shape.releaseX, geo.bottom };
}

std::optional<EnvDot> EnvDisplay::dotAt(juce::Point<float> q) const
{
    std::optional<EnvDot> found;
    // Starting at grabDistance ignores anything farther away. It then shrinks to the nearest
    // distance found so far.
    float best = grabDistance;
    for (int panel = 0; panel < 2; ++panel)
        for (int dot = 0; dot < 3; ++dot)
        {
            const float dist = q.getDistanceFrom(dotPosition({ panel, dot }));
            if (dist < best)
            {
                found = EnvDot { panel, dot };
                best = dist;
            }
        }
    return found;
}

std::optional<int> EnvDisplay::handleAt(juce::Point<float> p) const
{
    if (const auto d = dotAt(p))
        return d->panel * 3 + d->dot;
    return std::nullopt;
}

juce::MouseCursor EnvDisplay::cursorOver(std::optional<int> lit) const
{
    return lit ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor;
}

void EnvDisplay::handlePressed(int, juce::Point<float>)
{
    // A press changes no value. It only repaints so that the newly dragged dot is drawn big.
    repaint();
}

void EnvDisplay::dragHandle(int handle, juce::Point<float> p)
{
    const auto [panel, dot] = *dotOf(handle);
    const auto& ids = idsOf(panel);
    const auto geo = geometry();
    const auto shape = shapeOf(panel);
    // Panels too small to drag across keep their times; a flat shape keeps its sustain.
    const bool across = geo.panelWidth > 0.0f;
    // f is the fraction across this panel and may fall outside 0..1. timeAt clamps the segment
    // position.
    const float f = across ? (p.x - geo.panelX(panel)) / geo.panelWidth : 0.0f;

    if (dot == 0)
    {
        if (across)
            setParameter(ids.attack, attackAt(4.0f * f));
    }
    else if (dot == 1)
    {
        if (across)
            setParameter(ids.decay, decayAt(4.0f * (f - shape.attackX)));
        // This guard avoids dividing by a zero height. The pointer's height above the baseline
        // becomes the level.
        if (geo.shapeHeight > 0.0f)
            setParameter(ids.sustain, std::clamp((geo.bottom - p.y) / geo.shapeHeight, 0.0f, 1.0f));
    }
    else if (across)
        setParameter(ids.release, releaseAt((f - shape.sustainX) / 0.3f));
}

void EnvDisplay::paint(juce::Graphics& g)
{
    drawDisplayHeader(g, getWidth(), getHeight(), "ENVELOPES", "drag the dots", Role::Env);
    const auto geo = geometry();
    // Both panels share one geometry, computed once per paint.
    for (int panel = 0; panel < 2; ++panel)
        paintPanel(g, geo, panel);
}

void EnvDisplay::paintPanel(juce::Graphics& g, const Geometry& geo, int panel)
{
    const auto& ids = idsOf(panel);
    const float x0 = geo.panelX(panel);
    const float w = geo.panelWidth;

    g.setColour(toColour(palette.textDim));
    g.setFont(font(9.5f, Face::Bold));
    // The label takes the left 40% and the times the right 70%; the two areas overlap.
    g.drawText(panel == 0 ? "AMP" : "FILTER", juce::Rectangle<float>(x0, 32.0f, 0.4f * w, 14.0f),
               juce::Justification::centredLeft, false);
    g.setColour(toColour(palette.textDim, 0xcc));
    g.setFont(font(9.0f, Face::Regular));
    g.drawText(envTimesText(value(ids.attack), value(ids.decay), value(ids.sustain), value(ids.release)),
               juce::Rectangle<float>(x0 + 0.3f * w, 32.0f, 0.7f * w, 14.0f), juce::Justification::centredRight, false);

    drawRule(g, x0, x0 + w, geo.bottom);

    const auto shape = shapeOf(panel);
    const float h = geo.shapeHeight;
    const float bottom = geo.bottom;
    // Exponential segments normalised so that the decay ends exactly on the sustain level and the
    // release exactly on the baseline.
    const float norm = 1.0f - std::exp(-5.0f);
    // Dividing by norm makes settle(0) = 0 and settle(1) = 1 exactly. Midway, settle(0.5) = 0.918
    // / 0.993, which is about 0.924.
    const auto settle = [norm](float u) { return (1.0f - std::exp(-5.0f * u)) / norm; };

    std::vector<juce::Point<float>> curve;
    // 41 attack points + 40 decay + 1 sustain + 40 release = 122.
    curve.reserve(3 * segmentPoints + 2);
    for (int j = 0; j <= segmentPoints; ++j)
    {
        const float t = static_cast<float>(j) / segmentPoints;
        // 1 - (1 - t)^2.2 rises steeply and then flattens, reaching full height at t = 1, where x
        // is attackX.
        curve.push_back({ x0 + w * t * shape.attackX, bottom - (1.0f - std::pow(1.0f - t, 2.2f)) * h });
    }
    // The decay and release loops start at 1 so they don't repeat the previous segment's last
    // point.
    for (int k = 1; k <= segmentPoints; ++k)
    {
        const float u = static_cast<float>(k) / segmentPoints;
        curve.push_back({ x0 + w * (shape.attackX + u * (shape.decayX - shape.attackX)),
                          bottom - (1.0f + settle(u) * (shape.sustain - 1.0f)) * h });
    }
    // The sustain plateau needs only its far end; its start is the decay's last point.
    curve.push_back({ x0 + w * shape.sustainX, bottom - shape.sustain * h });
    for (int l = 1; l <= segmentPoints; ++l)
    {
        const float u = static_cast<float>(l) / segmentPoints;
        curve.push_back({ x0 + w * (shape.sustainX + u * (shape.releaseX - shape.sustainX)),
                          bottom - (1.0f - settle(u)) * shape.sustain * h });
    }
    strokeCurve(g, curve, bottom, palette.accents[2], 0.22f);

    for (int dot = 0; dot < 3; ++dot)
    {
        const EnvDot d { panel, dot };
        // A dot is drawn big while it is dragged or hovered.
        drawGrabHandle(g, dotPosition(d), draggedDot() == d || hoveredDot() == d, palette.accents[2]);
    }
}
} // namespace corvane::gui
