#include "gui/browser/Browser.h"

#include "presets/BrowserListing.h"
#include "presets/UserPresetEdits.h"
#include "processor/CorvaneTesselProcessor.h"

#include <algorithm>
#include <cmath>

// What the browser does with presets: favourites, save-as, rename and delete.
namespace corvane::gui
{
namespace
{
// The current sound as preset values: every parameter away from its default, so that applying
// the preset later gives the others their defaults again.
std::map<std::string, float> changedParameterValues(juce::AudioProcessor& processor)
{
    std::map<std::string, float> values;
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        if (ranged == nullptr)
            continue;
        const float v = ranged->convertFrom0to1(ranged->getValue());
        const float d = ranged->convertFrom0to1(ranged->getDefaultValue());
        if (std::abs(v - d) > std::max(std::abs(d), 1.0f) * 0.000001f)
            values[ranged->getParameterID().toStdString()] = v;
    }
    return values;
}
} // namespace

void Browser::toggleFavourite(const Preset& preset)
{
    auto& library = processor.presetLibrary;
    const std::string key = presetKey(preset);
    library.setFavourite(key, !library.isFavourite(key));
    refresh(false);
}

void Browser::toggleRowFavourite(int row)
{
    if (row >= 0 && row < static_cast<int>(results.size()))
        toggleFavourite(*results[static_cast<size_t>(row)]);
}

void Browser::toggleCardFavourite()
{
    // The card may show the current preset while the list hides it: the star still works.
    const int row = list.getSelectedRow();
    const Preset* preset = row >= 0 && row < static_cast<int>(results.size())
                             ? results[static_cast<size_t>(row)]
                             : processor.presetLibrary.findByKey(processor.currentPresetKey.load());
    if (preset != nullptr)
        toggleFavourite(*preset);
}

const Preset* Browser::selectedUserPreset() const
{
    const int row = list.getSelectedRow();
    if (row < 0 || row >= static_cast<int>(results.size()))
        return nullptr;
    const Preset* preset = results[static_cast<size_t>(row)];
    return preset->isUser ? preset : nullptr;
}

void Browser::saveAsUserPreset(std::string name, presets::Category category)
{
    Preset preset;
    preset.name = name;
    preset.category = category;
    preset.isUser = true;
    preset.params = changedParameterValues(processor);
    if (!processor.presetLibrary.saveUserPreset(std::move(preset)))
        return;

    processor.currentPresetKey.store("user/" + makeSafeFileName(name));
    processor.presetDirty = false;
    if (processor.presetStateCallback)
        processor.presetStateCallback();
    refresh(false);

    // A filter or search that hides the new preset gives way to the user presets.
    if (presets::lastRowWithKey(results, processor.currentPresetKey.load()) < 0)
    {
        filter = { presets::PresetFilter::user, presets::Category::pad };
        card.setMode(PresetCard::view);
        refresh(false);
    }
}

void Browser::renameUserPreset(std::string newName)
{
    const Preset* preset = selectedUserPreset();
    if (preset == nullptr)
        return;
    const bool wasCurrent = processor.currentPresetKey.load() == presetKey(*preset);
    // The library rescans: the preset and every pointer in results are stale from here on.
    if (!corvane::renameUserPreset(processor.presetLibrary, *preset, newName))
        return;

    if (wasCurrent)
    {
        processor.currentPresetKey.store("user/" + makeSafeFileName(newName));
        if (processor.presetStateCallback)
            processor.presetStateCallback();
    }
    refresh(false);
}

void Browser::deleteUserPreset()
{
    // The current key is left as it is: the bar shows the deleted preset's name until it refreshes.
    if (const Preset* preset = selectedUserPreset())
        corvane::deleteUserPreset(processor.presetLibrary, *preset);
    refresh(false);
}
} // namespace corvane::gui
