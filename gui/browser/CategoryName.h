#pragma once

#include "presets/Preset.h"

#include <juce_core/juce_core.h>

namespace corvane::gui
{
// A category's display name in upper case ("SYNTH PIANO"), as the browser labels categories.
// Takes a category in 0..12.
juce::String categoryName(presets::Category category);
} // namespace corvane::gui
