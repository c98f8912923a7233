#pragma once

#include "gui/look/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvane
{
class CorvaneTesselProcessor;
}

namespace corvane::gui
{
// The header's current-preset strip: category tag, name, an edited dot and two step arrows; a
// click anywhere else opens the browser. It copies what it shows, so no rescan of the user folder
// can leave it pointing at a preset that has gone.
class PresetBar : public juce::Component
{
public:
    PresetBar(CorvaneTesselProcessor& processor, const ThemeSource& theme, std::function<void()> onOpen,
              std::function<void(int)> onStep);

    // Re-reads the current preset from the processor and repaints.
    void refresh();

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    std::function<void()> onOpen;
    std::function<void(int)> onStep;

    // What the bar shows now.
    const juce::String& shownName() const { return name; }
    const juce::String& shownCategory() const { return categoryText; }
    Rgb shownColour() const { return categoryColour; }
    bool showsDirty() const { return dirty; }

private:
    CorvaneTesselProcessor& processor;
    [[maybe_unused]] const ThemeSource& theme;
    juce::String name;
    juce::String categoryText;
    Rgb categoryColour { 0xff, 0xff, 0xff };
    bool dirty = false;
};
} // namespace corvane::gui
