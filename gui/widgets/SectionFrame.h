#pragma once

#include "gui/look/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvane::gui
{
// The titled panel behind a group of knobs; it only paints, and clicks pass through to its children.
class SectionFrame : public juce::Component
{
public:
    explicit SectionFrame(const ThemeSource& theme);

    void setHeading(juce::String newTitle, Role newRole);
    void paint(juce::Graphics& g) override;

    juce::String title;
    // The PERFORM strip's darker variant; set by the builder before the frame is shown.
    bool dark = false;
    Role role = Role::Perform;

private:
    [[maybe_unused]] const ThemeSource& theme;
};
} // namespace corvane::gui
