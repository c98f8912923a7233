#pragma once

#include "gui/displays/ParamView.h"

namespace corvane::gui
{
// The filter's magnitude response from 20 Hz to 20 kHz and +24 dB to -48 dB, with a handle at the
// cutoff: dragging it sets the cutoff across and the resonance up and down, a double-click resets both.
class FilterDisplay : public ParamView
{
public:
    FilterDisplay(juce::AudioProcessorValueTreeState& parameters, const ThemeSource& theme);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    // The handle's height for a resonance under the current filter type.
    float handleY(float resonance) const;
    // The handle's centre for the current values.
    juce::Point<float> handlePosition() const;
    // Sets the cutoff and resonance that put the handle at this point.
    void dragTo(juce::Point<float> p);

    bool isDragging() const { return dragging; }
    bool isHovered() const { return hover; }

private:
    float plotWidth() const;
    float plotHeight() const;
    float xOf(float hz) const;
    float yOf(float dB) const;

    bool dragging = false;
    bool hover = false;
};

// "FILTER  ·  LADDER LP 24".
juce::String filterTitle(int type);
// "1.8 kHz   RES 25%".
juce::String filterValueText(float cutoffHz, float resonance);
} // namespace corvane::gui
