#pragma once

#include "gui/look/Theme.h"
#include "gui/widgets/PillButton.h"
#include "presets/Preset.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvane
{
class CorvaneTesselProcessor;
}

namespace corvane::gui
{
// The browser's detail panel: the chosen preset with its filter and amp previews, a favourite star
// and SAVE AS…, RENAME and DELETE; in its other modes the save-as form, the rename form and the
// delete confirmation. It only collects input: the browser performs what the callbacks report.
class PresetCard : public juce::Component
{
public:
    enum Mode : int
    {
        view = 0,
        saveAs = 1,
        rename = 2,
        confirmDelete = 3
    };

    PresetCard(CorvaneTesselProcessor& processor, const ThemeSource& theme);
    ~PresetCard() override;

    // The preset to show, or null. Written before setMode, which lays out and repaints.
    void setPreset(const Preset* p) { preset = p; }
    const Preset* getPreset() const { return preset; }

    void setMode(int m);
    int getMode() const { return mode; }

    // Performs what the current mode asks for; a form whose name has no safe form stays open.
    void confirm();

    // The value the shown preset gives a parameter, or the parameter's default.
    float presetValue(const char* parameterId) const;

    presets::Category getCategory() const { return category; }

    void paint(juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onToggleFavourite;
    std::function<void(std::string, presets::Category)> onSave;
    std::function<void(std::string)> onRename;
    std::function<void()> onDelete;

    // Public so that the browser's tests and pictures can reach them as a user would.
    PillButton favouriteButton;
    PillButton saveAsButton;
    PillButton renameButton;
    PillButton deleteButton;
    PillButton confirmButton;
    PillButton cancelButton;
    std::vector<std::unique_ptr<PillButton>> categoryPills;
    juce::TextEditor nameEditor;

private:
    void paintForm(juce::Graphics& g, float w) const;
    void paintPreset(juce::Graphics& g, float w) const;
    void paintFilterPreview(juce::Graphics& g, float w) const;
    void paintAmpPreview(juce::Graphics& g, float w) const;
    bool shownIsFavourite() const;

    CorvaneTesselProcessor& processor;
    const ThemeSource& theme;
    const Preset* preset = nullptr;
    int mode = view;
    presets::Category category = presets::Category::pad;
};
} // namespace corvane::gui
