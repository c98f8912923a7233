#pragma once

#include "gui/displays/HandleView.h"

namespace corvane::gui
{
// The filter's magnitude response from 20 Hz to 20 kHz and +24 dB to -48 dB, with a handle at the
// cutoff: dragging it sets the cutoff across and the resonance up and down, a double-click resets both.
class FilterDisplay : public HandleView
{
public:
    FilterDisplay(juce::AudioProcessorValueTreeState& parameters, const ThemeSource& theme);

    void paint(juce::Graphics& g) override;

    // The handle's height for a resonance under the current filter type.
    float handleY(float resonance) const;
    // The handle's centre for the current values.
    juce::Point<float> handlePosition() const;
    // Sets the cutoff and resonance that put the handle at this point.
    void dragTo(juce::Point<float> p);

    bool isDragging() const { return draggedHandle.has_value(); }
    bool isHovered() const { return litHandle.has_value(); }

private:
    float plotWidth() const;
    float plotHeight() const;
    float xOf(float hz) const;
    float yOf(float dB) const;

    // The one handle is taken by a press anywhere, and lit near its centre.
    std::optional<int> handleAt(juce::Point<float> p) const override;
    std::optional<int> handleLitAt(juce::Point<float> p) const override;
    juce::MouseCursor cursorOver(std::optional<int> litHandle) const override;
    std::vector<const char*> parametersOf(int handle) const override;
    void handlePressed(int handle, juce::Point<float> p) override;
    void dragHandle(int handle, juce::Point<float> p) override;
};

// "FILTER  ·  LADDER LP 24".
juce::String filterTitle(int type);
// "1.8 kHz   RES 25%".
juce::String filterValueText(float cutoffHz, float resonance);
} // namespace corvane::gui
