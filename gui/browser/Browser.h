#pragma once

#include "gui/browser/BrowserSidebar.h"
#include "gui/browser/PresetCard.h"
#include "gui/browser/PresetList.h"
#include "gui/look/Theme.h"
#include "presets/PresetFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace corvane
{
class CorvaneTesselProcessor;
}

namespace corvane::gui
{
// The preset browser: a search box, the sidebar of filters, the list of matching presets and the
// preset card. Choosing a row applies its preset; the card's confirmations save, rename and
// delete user presets. It takes the place of the pages while it is shown.
class Browser : public juce::Component, public juce::TextEditor::Listener, public juce::KeyListener
{
public:
    Browser(CorvaneTesselProcessor& processor, const ThemeSource& theme, std::function<void()> onClose);
    ~Browser() override;

    // Rebuilds the results, the sidebar counts, the list and the card; with rescan it first rereads
    // the user folder and the favourites file.
    void refresh(bool rescan);

    // Applies the preset of a row (limited to the list) and selects it.
    void selectRow(int row);

    const presets::PresetFilter& getFilter() const { return filter; }
    const juce::String& getQuery() const { return query; }

    void visibilityChanged() override;
    bool keyPressed(const juce::KeyPress& key) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    void resized() override;
    void textEditorTextChanged(juce::TextEditor& editor) override;

    std::function<void()> onClose;

    // The presets that match the filter and the search text: factory presets in bank order, then
    // user presets in name order. Rebuilt by every refresh; read by the preset bar's stepping.
    std::vector<const Preset*> results;

    juce::TextEditor search;
    BrowserSidebar sidebar;
    PresetList list;
    PresetCard card;

private:
    void selectFilter(presets::PresetFilter f);
    void toggleRowFavourite(int row);
    void toggleCardFavourite();
    void saveAsUserPreset(std::string name, presets::Category category);
    void renameUserPreset(std::string newName);
    void deleteUserPreset();

    void toggleFavourite(const Preset& preset);
    void refreshCardMode();
    const Preset* selectedUserPreset() const;

    CorvaneTesselProcessor& processor;
    presets::PresetFilter filter;
    juce::String query;
};
} // namespace corvane::gui
