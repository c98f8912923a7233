#pragma once

#include "gui/look/Theme.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvane::gui
{
// A row of pills, one per choice; a click on a segment selects that choice in one host gesture.
class Segmented : public juce::Component
{
public:
    Segmented(juce::AudioParameterChoice& param, const ThemeSource& theme, Role role, juce::StringArray labels);

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    juce::AudioParameterChoice& getParameter() const { return parameter; }
    const juce::StringArray& getLabels() const { return labels; }
    Role getRole() const { return role; }

private:
    juce::AudioParameterChoice& parameter;
    [[maybe_unused]] const ThemeSource& theme;
    Role role;
    juce::StringArray labels;
    juce::ParameterAttachment attachment;
};
} // namespace corvane::gui
