#pragma once

#include "gui/look/Theme.h"
#include "presets/PresetLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace corvane::gui
{
// The tag column of a row: "user" for a user preset, then its first two tags, joined by " · ".
juce::String rowTagsText(const Preset& preset);

// The browser's scrolling list of matching presets: name, category, tags and a favourite star per
// row. A passive view: the browser hands it the rows and answers its clicks.
class PresetList : public juce::Component
{
public:
    PresetList(const ThemeSource& theme, const PresetLibrary& library);
    ~PresetList() override;

    // Takes over the rows and the selected row (-1 for none) and scrolls the selection into view.
    void setItems(std::vector<const Preset*> rows, int selected);

    int getSelectedRow() const { return selectedRow; }
    float getScrollOffset() const { return scrollOffset; }
    const std::vector<const Preset*>& getItems() const { return items; }

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    std::function<void(int)> onSelect;          // a row was clicked outside its star
    std::function<void(int)> onToggleFavourite; // a row's star was clicked

    static constexpr float rowPitch = 26.0f;
    static constexpr float rowHeight = 24.0f;
    static constexpr float inset = 6.0f;

private:
    float maxScroll() const;
    float limitScroll(float offset) const;
    int rowAt(juce::Point<float> position) const;
    void paintRow(juce::Graphics& g, int row, float w) const;

    [[maybe_unused]] const ThemeSource& theme;
    const PresetLibrary& library;
    std::vector<const Preset*> items;
    int selectedRow = -1;
    int hoverRow = -1;
    float scrollOffset = 0.0f;
};
} // namespace corvane::gui
