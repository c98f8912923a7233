#pragma once

#include "gui/look/Theme.h"
#include "gui/widgets/Pressable.h"
#include "presets/PresetFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace corvane::gui
{
// One sidebar entry: a colour swatch, a label and the number of presets its filter holds.
class SidebarItem : public Pressable
{
public:
    SidebarItem(presets::PresetFilter filter, juce::String label, Rgb colour, const ThemeSource& theme,
                std::function<void()> onClick);

    void paint(juce::Graphics& g) override;

    const presets::PresetFilter filter;
    const juce::String label;
    const Rgb colour;

    // Written by the browser at every refresh, which then repaints the entry.
    int count = 0;
    bool selected = false;

private:
    [[maybe_unused]] const ThemeSource& theme;
};

// The browser's left column: one entry per filter (all, favourites, user presets, each category).
class BrowserSidebar : public juce::Component
{
public:
    BrowserSidebar(const ThemeSource& theme, std::function<void(presets::PresetFilter)> onSelect);
    ~BrowserSidebar() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    std::vector<std::unique_ptr<SidebarItem>> items;

private:
    void addItem(presets::PresetFilter filter, juce::String label, Rgb colour);

    const ThemeSource& theme;
    std::function<void(presets::PresetFilter)> onSelect;
};
} // namespace corvane::gui
