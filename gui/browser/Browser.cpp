/*
 * Builds the preset browser and keeps its parts in step with the library. The constructor wires
 * the list's and card's callbacks to private handlers and the sidebar's to selectFilter. Those
 * paths end in refresh, which asks presets::listPresets for the matching presets, a count per
 * sidebar entry and the row to select from the filter, search text and current key, then hands
 * these to the sidebar, list and card. Showing the browser rescans the user folder and favourites;
 * hiding it puts the card back into view mode.
 */
#include "gui/browser/Browser.h"

#include "gui/look/ThemePainting.h"
#include "presets/BrowserListing.h"
#include "processor/CorvaneTesselProcessor.h"

#include <algorithm>

namespace corvane::gui
{
Browser::Browser(CorvaneTesselProcessor& owner, const ThemeSource& theme, std::function<void()> close)
    : onClose(std::move(close)),
      sidebar(theme, [this](presets::PresetFilter f) { selectFilter(f); }),
      list(theme, owner.presetLibrary),
      card(owner, theme),
      processor(owner)
{
    styleTextEditor(search, juce::String::fromUTF8("\xe2\x8c\x95  Search presets\xe2\x80\xa6"));
    search.addListener(this);
    search.addKeyListener(this);
    // Return and Escape are left to the key listener, so either key closes the browser even while
    // typing in the search box.
    search.setEscapeAndReturnKeysConsumed(false);
    addAndMakeVisible(search);

    addAndMakeVisible(sidebar);
    addAndMakeVisible(list);
    addAndMakeVisible(card);
    // Lets arrow keys reach keyPressed when the browser itself has focus.
    setWantsKeyboardFocus(true);

    list.onSelect = [this](int row) { selectRow(row); };
    list.onToggleFavourite = [this](int row) { toggleRowFavourite(row); };
    card.onToggleFavourite = [this] { toggleCardFavourite(); };
    card.onSave = [this](std::string name, presets::Category category) { saveAsUserPreset(std::move(name), category); };
    card.onRename = [this](std::string name) { renameUserPreset(std::move(name)); };
    card.onDelete = [this] { deleteUserPreset(); };

    refresh(false);
}

Browser::~Browser() = default;

void Browser::refresh(bool rescan)
{
    auto& library = processor.presetLibrary;
    if (rescan)
    {
        library.rescanUserPresets();
        library.loadFavourites();
    }

    const std::string currentKey = processor.currentPresetKey.load();
    auto listing = presets::listPresets(library, filter, query.toStdString(), currentKey);
    results = std::move(listing.results);

    for (size_t i = 0; i < sidebar.items.size(); ++i)
    {
        auto& item = *sidebar.items[i];
        // Entries beyond the listing's counts show 0.
        item.count = i < listing.counts.size() ? listing.counts[i] : 0;
        item.selected = item.filter == filter;
        item.repaint();
    }

    const int selected = listing.selectedRow;
    list.setItems(results, selected);
    // With no matching row the card still shows what findByKey returns for the current key.
    card.setPreset(selected >= 0 ? results[static_cast<size_t>(selected)] : library.findByKey(currentKey));
    refreshCardMode();
}

void Browser::refreshCardMode()
{
    // A save-as in progress starts again from the new state; a rename or delete confirmation ends.
    card.setMode(card.getMode() == PresetCard::saveAs ? PresetCard::saveAs : PresetCard::view);
}

void Browser::selectFilter(presets::PresetFilter f)
{
    filter = f;
    card.setMode(PresetCard::view);
    refresh(false);
}

void Browser::selectRow(int row)
{
    if (results.empty())
        return;
    // Clamping keeps arrow steps in range: Up on row 0 asks for -1 and stays on 0, Down on the
    // last row stays there.
    const int i = std::clamp(row, 0, static_cast<int>(results.size()) - 1);
    // Applying notifies the editor, which refreshes this browser: hold the preset, not the vector.
    const Preset* preset = results[static_cast<size_t>(i)];
    processor.applyPreset(*preset);
    list.setItems(results, i);
    card.setPreset(preset);
    refreshCardMode();
}

bool Browser::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Modified keys go to other handlers.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    if (key.getKeyCode() == juce::KeyPress::upKey || key.getKeyCode() == juce::KeyPress::downKey)
    {
        const int r = list.getSelectedRow();
        // With nothing selected either arrow picks row 0.
        selectRow(r < 0 ? 0 : r + (key.getKeyCode() == juce::KeyPress::upKey ? -1 : 1));
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::returnKey || key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        if (onClose)
            onClose();
        return true;
    }
    return false;
}

bool Browser::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    return keyPressed(key);
}

void Browser::textEditorTextChanged(juce::TextEditor& editor)
{
    // Every keystroke re-filters the list.
    query = editor.getText();
    refresh(false);
}

void Browser::visibilityChanged()
{
    // Hiding abandons any save-as, rename or delete confirmation on the card.
    if (!isVisible())
    {
        card.setMode(PresetCard::view);
        return;
    }
    // Other instances may have saved, deleted or starred presets since the last look.
    refresh(true);
    // Focus is taken only when the browser is actually on screen, not merely marked visible.
    if (isShowing())
        search.grabKeyboardFocus();
}

void Browser::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // With w = 900 the search and sidebar take x 0 to 180, the list x 190 to 628 and the card x
    // 638 to 900, leaving 10 px gaps.
    search.setBounds(0, 0, 180, 30);
    sidebar.setBounds(0, 36, 180, h - 36);
    list.setBounds(190, 0, w - 462, h);
    card.setBounds(w - 262, 0, 262, h);
}
} // namespace corvane::gui
