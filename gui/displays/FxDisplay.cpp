/*
 * Paints a picture of the chorus, ping-pong delay and reverb on one shared time axis, span seconds
 * long, chosen by fxSpan. The reverb is a filled decay mirrored about a central baseline, the
 * echoes are bars above and below it, and the chorus is a sine line along the top. Everything
 * comes from the ten effect parameters read afresh on each paint. The free helpers hold all the
 * sizing arithmetic and take plain numbers.
 */
#include "gui/displays/FxDisplay.h"

#include "gui/displays/DisplayPainting.h"
#include "gui/look/Typefaces.h"
#include "processor/ParameterText.h"

#include <algorithm>
#include <cmath>

namespace corvane::gui
{
namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float plotLeft = 14.0f;
constexpr float plotTop = 50.0f;
constexpr int tailSegments = 160;
constexpr int chorusSegments = 200;
constexpr int tapCount = 12;
} // namespace

FxDisplay::FxDisplay(juce::AudioProcessorValueTreeState& tree, const ThemeSource& themeSource)
    : ParamView(tree, themeSource,
                { "ch_mix", "ch_rate", "ch_depth", "dl_mix", "dl_time", "dl_fb", "rv_mix", "rv_size", "rv_decay",
                  "rv_damp" })
{
    // Clicks pass through to whatever lies beneath.
    setInterceptsMouseClicks(false, false);
}

float fxSpan(float reverbDecaySeconds, float delayMs)
{
    // Example: a 2 s decay and a 500 ms delay give max(1.2, 3.25) = 3.25 s, which stays inside the
    // 1..8 bounds.
    return std::clamp(std::max(0.6f * reverbDecaySeconds, 0.001f * delayMs * 6.5f), 1.0f, 8.0f);
}

std::vector<EchoTap> echoTaps(float delayMs, float feedback)
{
    std::vector<EchoTap> taps;
    taps.reserve(tapCount);
    for (int k = 1; k <= tapCount; ++k)
        taps.push_back({ static_cast<float>(k) * delayMs, std::pow(feedback, static_cast<float>(k - 1)), k % 2 == 0 });
    return taps;
}

float reverbTailHeight(float t, float decaySeconds, float mix, float damping, float plotHeight)
{
    // 60 dB down (10^-3) after the decay time.
    return std::pow(10.0f, -3.0f * t / std::max(0.1f, decaySeconds)) * (0.55f * mix + 0.45f) * (0.46f * plotHeight)
         * (1.0f - 0.3f * damping);
}

float echoBarHeight(const EchoTap& tap, float delayMix, float plotHeight)
{
    // At zero mix a bar keeps half its height.
    return tap.level * (0.44f * plotHeight) * (0.5f * delayMix + 0.5f);
}

juce::String fxValueText(float spanSeconds)
{
    return formatWithDecimals(spanSeconds, 1, " s");
}

void FxDisplay::paint(juce::Graphics& g)
{
    const float delayMs = value("dl_time");
    const float feedback = value("dl_fb");
    const float delayMix = value("dl_mix");
    const float decay = value("rv_decay");
    const float reverbMix = value("rv_mix");
    const float damping = value("rv_damp");
    const float chorusMix = value("ch_mix");
    const float chorusRate = value("ch_rate");
    const float depth = value("ch_depth");

    const float span = fxSpan(decay, delayMs);
    drawDisplayHeader(g, getWidth(), getHeight(), "EFFECTS", fxValueText(span), Role::Fx);

    const float width = std::max(0.0f, static_cast<float>(getWidth()) - 28.0f);
    // 50 px above the plot and 14 px below it; the baseline sits at mid-height.
    const float height = std::max(0.0f, static_cast<float>(getHeight()) - 64.0f);
    const float base = plotTop + height / 2.0f;
    const auto accent = palette.accents[4];
    drawRule(g, plotLeft, plotLeft + width, base);

    juce::Path tail;
    tail.preallocateSpace(3 * 2 * (tailSegments + 1) + 4);
    tail.startNewSubPath(plotLeft, base);
    std::vector<juce::Point<float>> lower;
    lower.reserve(tailSegments + 1);
    // t runs from 0 to span over 161 points, tracing the upper edge and storing its mirror.
    for (int i = 0; i <= tailSegments; ++i)
    {
        const float t = static_cast<float>(i) / tailSegments * span;
        const float a = reverbTailHeight(t, decay, reverbMix, damping, height);
        const float x = plotLeft + t / span * width;
        tail.lineTo(x, base - a);
        lower.push_back({ x, base + a });
    }
    // Walking the lower edge backwards closes a single outline without it crossing itself.
    for (auto it = lower.rbegin(); it != lower.rend(); ++it)
        tail.lineTo(*it);
    tail.closeSubPath();
    g.setColour(toColour(accent, alphaByte(0.2f * reverbMix + 0.14f)));
    g.fillPath(tail);

    for (const auto& tap : echoTaps(delayMs, feedback))
    {
        const float ts = tap.timeMs * 0.001f;
        // Taps come in time order, so the first one past the span ends the loop.
        if (ts > span)
            break;
        const float h = echoBarHeight(tap, delayMix, height);
        // Bars are 6 px wide and centred on their time.
        const float x = plotLeft + ts / span * width - 3.0f;
        g.setColour(toColour(accent, alphaByte(0.55f * tap.level + 0.45f)));
        g.fillRoundedRectangle(x, tap.right ? base : base - h, 6.0f, h, 3.0f);
    }

    g.setFont(font(9.0f, Face::Bold));
    g.setColour(toColour(palette.textDim));
    g.drawText("L  ECHOES", juce::Rectangle<float>(plotLeft, plotTop, 120.0f, 12.0f), juce::Justification::centredLeft,
               false);
    g.drawText("R  ECHOES", juce::Rectangle<float>(plotLeft, plotTop + height - 12.0f, 120.0f, 12.0f),
               juce::Justification::centredLeft, false);
    g.setColour(toColour(accent, 0xb2));
    g.drawText("REVERB TAIL", juce::Rectangle<float>(plotLeft + width - 120.0f, base + 6.0f, 120.0f, 12.0f),
               juce::Justification::centredRight, false);

    juce::Path chorus;
    chorus.preallocateSpace(3 * (chorusSegments + 1));
    for (int j = 0; j <= chorusSegments; ++j)
    {
        const float t = static_cast<float>(j) / chorusSegments;
        // The chorus line runs from x = 32 to the plot's right edge, swinging ±4*depth px about y
        // = 40, above plotTop. span*rate cycles across it keep the rate true to the time axis; a 2
        // s span at 0.5 Hz gives one cycle.
        const juce::Point<float> p(32.0f + t * (width - 18.0f),
                                   40.0f + 4.0f * depth * std::sin(twoPi * span * chorusRate * t));
        if (j == 0)
            chorus.startNewSubPath(p);
        else
            chorus.lineTo(p);
    }
    g.setColour(toColour(accent, alphaByte(0.65f * chorusMix + 0.35f)));
    g.strokePath(chorus, juce::PathStrokeType(2.0f));

    g.setColour(toColour(accent, 0xb2));
    g.drawText("CHORUS", juce::Rectangle<float>(plotLeft + width - 80.0f, 44.0f, 80.0f, 12.0f),
               juce::Justification::centredRight, false);
}
} // namespace corvane::gui
