#pragma once

#include "gui/look/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvane::gui
{
// The rounded text button of the header row and the preset card; it acts on the press.
class PillButton : public juce::Component
{
public:
    // The accent picker is asked on every paint, so the owner can signal state through it.
    PillButton(juce::String label, const ThemeSource& theme, std::function<Rgb(const Palette&)> accent,
               std::function<void()> onClick);

    void setText(juce::String text);
    float getPreferredWidth() const;
    const juce::String& getText() const { return label; }

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

private:
    juce::String label;
    const ThemeSource& theme;
    std::function<Rgb(const Palette&)> accent;
    std::function<void()> onClick;
};
} // namespace corvane::gui
