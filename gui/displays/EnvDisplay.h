#pragma once

#include "gui/displays/EnvelopeShape.h"
#include "gui/displays/HandleView.h"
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
class EnvDisplay : public HandleView
{
public:
    EnvDisplay(juce::AudioProcessorValueTreeState& parameters, const ThemeSource& theme);

    void paint(juce::Graphics& g) override;

    EnvShape shapeOf(int panel) const;
    // The dot nearest to the point within 14 px; at equal distance the earlier panel and dot.
    std::optional<EnvDot> dotAt(juce::Point<float> q) const;
    juce::Point<float> dotPosition(EnvDot d) const;

    std::optional<EnvDot> draggedDot() const { return dotOf(draggedHandle); }
    std::optional<EnvDot> hoveredDot() const { return dotOf(litHandle); }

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
    // Dots are the handles 0 to 5, panel by panel.
    static std::optional<EnvDot> dotOf(std::optional<int> handle);
    void paintPanel(juce::Graphics& g, const Geometry& geo, int panel);

    std::optional<int> handleAt(juce::Point<float> p) const override;
    juce::MouseCursor cursorOver(std::optional<int> litHandle) const override;
    std::vector<const char*> parametersOf(int handle) const override;
    void handlePressed(int handle, juce::Point<float> p) override;
    void dragHandle(int handle, juce::Point<float> p) override;
};

// "4 / 600 / 75% / 350 ms".
juce::String envTimesText(float attackMs, float decayMs, float sustain, float releaseMs);
} // namespace corvane::gui
