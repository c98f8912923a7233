#pragma once

#include "gui/widgets/ParamKnob.h"

namespace corvane::gui
{
// The rotary knob: label, metallic body, value arc, pointer and value text.
class Knob : public ParamKnob
{
public:
    // An empty label shows the parameter's name in upper case.
    Knob(juce::RangedAudioParameter& param, const ThemeSource& theme, Role role, juce::String label);

    void paint(juce::Graphics& g) override;

    // Value text on top and the label in a dark pill below (the PERFORM strip); set before showing.
    bool showValue = false;

    const juce::String& getLabel() const { return label; }
    Role getRole() const { return role; }

    // The height the builders give the knob: the label band, the body and the value line below it.
    float layoutHeight() const;

    // The static body as last rendered, at the device's pixel size.
    const juce::Image& cachedBody() const { return bodyImage; }

private:
    float diameter() const;
    void renderBody(juce::Graphics& g, const juce::Rectangle<float>& area);

    int size = 0;
    Role role;
    juce::String label;
    juce::Image bodyImage;
    const Palette* bodyPalette = nullptr;
};
} // namespace corvane::gui
