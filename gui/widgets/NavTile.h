#pragma once

#include "gui/look/Theme.h"
#include "gui/widgets/Pressable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvane::gui
{
// One of the page tiles: page name, a one-line summary of the page and an indicator dot.
class NavTile : public Pressable
{
public:
    NavTile(juce::String title, juce::String summary, const ThemeSource& theme, Role role,
            std::function<void()> onClick);

    void setSummary(juce::String s);
    void setSelected(bool s);

    void paint(juce::Graphics& g) override;

    const juce::String& getSummary() const { return summary; }
    bool isSelected() const { return selected; }

private:
    juce::String title;
    juce::String summary;
    [[maybe_unused]] const ThemeSource& theme;
    Role role;
    bool selected = false;
};
} // namespace corvane::gui
