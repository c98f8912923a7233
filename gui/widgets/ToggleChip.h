#pragma once

#include "gui/look/Theme.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvane::gui
{
// A single pill with an indicator dot for a switch parameter; a click flips it in one host gesture.
class ToggleChip : public juce::Component
{
public:
    ToggleChip(juce::AudioParameterBool& param, const ThemeSource& theme, Role role, juce::String label);

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    juce::AudioParameterBool& getParameter() const { return parameter; }
    const juce::String& getLabel() const { return label; }
    Role getRole() const { return role; }

private:
    juce::AudioParameterBool& parameter;
    [[maybe_unused]] const ThemeSource& theme;
    Role role;
    juce::String label;
    juce::ParameterAttachment attachment;
};
} // namespace corvane::gui
