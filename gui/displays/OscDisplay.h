#pragma once

#include "gui/displays/ParamView.h"
#include "processor/ParameterIds.h"

namespace corvane::gui
{
// Two cycles of one oscillator's wave with its unison voices behind it. It takes no clicks.
class OscDisplay : public ParamView
{
public:
    OscDisplay(juce::AudioProcessorValueTreeState& parameters, const ThemeSource& theme, const OscParamIds& ids,
               int oscIndex);

    void paint(juce::Graphics& g) override;

private:
    const OscParamIds& paramIds;
    int oscIndex;
};

// The wave's value at phase p in [0, 1); the pulse width is already clamped for drawing.
float oscShape(int wave, float p, float pulseWidth);

// "OSC 1  ·  SAW".
juce::String oscTitle(int oscIndex, int wave);
// "+1 OCT  -5 ST  ·  5 VOICES", or only the voices when the pitch is not shifted.
juce::String oscValueText(int octave, int semitone, int unison);
} // namespace corvane::gui
