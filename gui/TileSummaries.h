#pragma once

#include <juce_core/juce_core.h>

namespace corvane::gui
{
// The second lines of the page tiles, built from plain parameter values. Choice and integer
// values go to their nearest whole number and are held to the labels there are.
juce::String oscSummary(float wave, float unison);      // "SAW  ·  1 VOICE"
juce::String filterSummary(float type, float cutoffHz); // "LP 12  ·  440.0 Hz"
juce::String envelopeSummary();                         // "AMP  ·  FILTER"
juce::String lfoSummary(float wave, float rateHz);      // "SINE  ·  5.00 Hz"
juce::String effectsSummary();                          // "CHO · DLY · VERB"

// The voice-mode pill: "POLY ▸" for mode 0, "MONO ▸" for anything else.
juce::String voiceModeText(float mode);
} // namespace corvane::gui
