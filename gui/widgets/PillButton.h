#pragma once

#include "gui/look/Theme.h"
#include "gui/widgets/Pressable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvane::gui
{
// The rounded text button of the header row and the preset card; it acts on the press.
class PillButton : public Pressable
{
public:
    // The accent picker is asked on every paint, so the owner can signal state through it.
    PillButton(juce::String label, const ThemeSource& theme, std::function<Rgb(const Palette&)> accent,
               std::function<void()> onClick);

    void setText(juce::String text);
    float getPreferredWidth() const;
    const juce::String& getText() const { return label; }

    void paint(juce::Graphics& g) override;

private:
    juce::String label;
    [[maybe_unused]] const ThemeSource& theme;
    std::function<Rgb(const Palette&)> accent;
};
} // namespace corvane::gui
