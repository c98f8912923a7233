/*
 * Creates the PERFORM strip's knobs from a fixed table and spreads them evenly across a strip of a
 * given width. createPerformKnobs must run before layoutPerformKnobs, which places the knobs it
 * returned. The returned vector owns the knobs, while the strip holds them only as children.
 */
#include "gui/pages/PerformStrip.h"

namespace corvane::gui
{
namespace
{
struct PerformKnobSpec
{
    const char* id;
    Role role;
    const char* label;
};

// Eight of these also have a knob on a page; the volume has only this one.
constexpr PerformKnobSpec performKnobSpecs[] {
    { "o1_detune", Role::Osc, "DETUNE" },  { "sub", Role::Osc, "SUB" },       { "cutoff", Role::Filter, "CUTOFF" },
    { "res", Role::Filter, "RES" },        { "aenv_a", Role::Env, "ATTACK" }, { "aenv_r", Role::Env, "RELEASE" },
    { "lfo_rate", Role::Lfo, "LFO RATE" }, { "rv_mix", Role::Fx, "REVERB" },  { "master", Role::Perform, "VOLUME" },
};

constexpr float stripHeight = 96.0f;
constexpr float firstKnobX = 110.0f;
constexpr float rightMargin = 12.0f;
constexpr float knobWidth = 62.0f;
} // namespace

std::vector<std::unique_ptr<Knob>> createPerformKnobs(juce::AudioProcessorValueTreeState& parameters,
                                                      const ThemeSource& theme, juce::Component& strip)
{
    std::vector<std::unique_ptr<Knob>> knobs;
    for (const auto& spec : performKnobSpecs)
    {
        auto* parameter = parameters.getParameter(spec.id);
        jassert(parameter != nullptr);
        auto knob = std::make_unique<Knob>(*parameter, theme, spec.role, spec.label);
        // Puts the value text on top and the label in a pill below; it must be set before the knob
        // is shown.
        knob->showValue = true;
        strip.addAndMakeVisible(*knob);
        knobs.push_back(std::move(knob));
    }
    return knobs;
}

void layoutPerformKnobs(const std::vector<std::unique_ptr<Knob>>& knobs, int stripWidth)
{
    const auto n = static_cast<float>(knobs.size());
    // With fewer than two knobs the step would divide by n − 1 = 0, so nothing is placed.
    if (knobs.size() < 2)
        return;
    // The gap between knobs is the width left after the margins and knobs, split over n − 1 gaps.
    // For width 800 with nine knobs: 800 − 110 − 12 − 558 = 120, a 15-pixel gap and a step of 77.
    // The last knob then sits at 726 and ends at 788, 12 short of the edge.
    const float step = (static_cast<float>(stripWidth) - firstKnobX - rightMargin - knobWidth * n) / (n - 1.0f)
                     + knobWidth;
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const float h = knobs[i]->layoutHeight();
        // Centres the knob in the 96-pixel strip: a 40-pixel body gives a height of 78.82 and y =
        // 8.59, which rounds to 9.
        knobs[i]->setBounds(juce::roundToInt(firstKnobX + static_cast<float>(i) * step),
                            juce::roundToInt((stripHeight - h) * 0.5f), static_cast<int>(knobWidth),
                            juce::roundToInt(h));
    }
}
} // namespace corvane::gui
