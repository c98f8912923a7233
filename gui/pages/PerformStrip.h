#pragma once

#include "gui/look/Theme.h"
#include "gui/widgets/Knob.h"

#include <memory>
#include <vector>

namespace corvane::gui
{
// The nine knobs of the PERFORM strip, value on top, as children of the strip.
std::vector<std::unique_ptr<Knob>> createPerformKnobs(juce::AudioProcessorValueTreeState& parameters,
                                                      const ThemeSource& theme, juce::Component& strip);

// Spreads the knobs across the strip, from x 110 to 12 pixels short of its right edge.
void layoutPerformKnobs(const std::vector<std::unique_ptr<Knob>>& knobs, int stripWidth);
} // namespace corvane::gui
