#pragma once

#include "gui/displays/EnvelopeShape.h"
#include "gui/displays/ParamView.h"
#include "processor/ParameterIds.h"

#include <optional>

namespace corvane::gui
{
// One of the three dots of an envelope panel.
struct EnvDot
{
    int panel; // 0 amplifier, 1 filter
    int dot;   // 0 attack peak, 1 decay end and sustain, 2 release end

    bool operator==(const EnvDot&) const = default;
};

// Both envelopes side by side on a logarithmic time axis, each with three dots: dragging a dot sets
// its times (and the sustain), a double-click on it resets them.
class EnvDisplay : public ParamView
{
public:
    EnvDisplay(juce::AudioProcessorValueTreeState& parameters, const ThemeSource& theme);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    EnvShape shapeOf(int panel) const;
    // The dot nearest to the point within 14 px; at equal distance the earlier panel and dot.
    std::optional<EnvDot> dotAt(juce::Point<float> q) const;
    juce::Point<float> dotPosition(EnvDot d) const;

    std::optional<EnvDot> draggedDot() const { return dragDot; }
    std::optional<EnvDot> hoveredDot() const { return hoverDot; }

private:
    struct Geometry
    {
        float panelWidth;
        float shapeHeight;
        float bottom;
        float panelX(int panel) const { return 14.0f + static_cast<float>(panel) * (panelWidth + 24.0f); }
    };
    Geometry geometry() const;
    static const EnvParamIds& idsOf(int panel);
    static std::vector<const char*> parametersOf(EnvDot d);
    void paintPanel(juce::Graphics& g, const Geometry& geo, int panel);

    std::optional<EnvDot> dragDot;
    std::optional<EnvDot> hoverDot;
};

// "4 / 600 / 75% / 350 ms".
juce::String envTimesText(float attackMs, float decayMs, float sustain, float releaseMs);
} // namespace corvane::gui
