#pragma once

#include "gui/displays/ParamView.h"

#include <vector>

namespace corvane::gui
{
// The three effects on one time axis: the chorus as a wobbling line, the ping-pong echoes as bars
// (left above the baseline, right below) and the reverb tail as a filled decay. It takes no clicks.
class FxDisplay : public ParamView
{
public:
    FxDisplay(juce::AudioProcessorValueTreeState& parameters, const ThemeSource& theme);

    void paint(juce::Graphics& g) override;
};

struct EchoTap
{
    float timeMs;
    float level;
    bool right;
};

// The seconds shown: enough for most of the reverb tail and six and a half echoes, from 1 to 8.
float fxSpan(float reverbDecaySeconds, float delayMs);
// The first twelve echoes of a ping-pong delay, alternating left and right.
std::vector<EchoTap> echoTaps(float delayMs, float feedback);
// The tail's half height at t seconds, for a plot of the given height.
float reverbTailHeight(float t, float decaySeconds, float mix, float damping, float plotHeight);
// An echo bar's height, for a plot of the given height.
float echoBarHeight(const EchoTap& tap, float delayMix, float plotHeight);

// "2.4 s".
juce::String fxValueText(float spanSeconds);
} // namespace corvane::gui
