#pragma once

#include "gui/displays/ParamView.h"

#include <cstdint>

namespace corvane::gui
{
// One second of the LFO's shape at its rate. It takes no clicks.
class LfoDisplay : public ParamView
{
public:
    LfoDisplay(juce::AudioProcessorValueTreeState& parameters, const ThemeSource& theme);

    void paint(juce::Graphics& g) override;
};

// The cycles drawn across the plot: the rate, kept where a cycle is still readable.
float lfoCycles(float rateHz);
// The held value of sample-and-hold cycle n, in [-1, 1): the same for the same cycle at every paint.
float lfoHold(std::int32_t cycle);
// The shape's value in cycle n at phase p in [0, 1).
float lfoShape(int shape, std::int32_t cycle, float p);

// "LFO  ·  SINE".
juce::String lfoTitle(int shape);
// "5.00 Hz  ·  1 s".
juce::String lfoValueText(float rateHz);
} // namespace corvane::gui
