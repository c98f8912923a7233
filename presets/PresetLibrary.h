#pragma once

#include "presets/Preset.h"

#include <juce_core/juce_core.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvane
{
// Orders user presets by name, ignoring the case of A-Z; other bytes compare as unsigned values.
bool presetNameLess(const Preset& a, const Preset& b);

// The preset store of one plug-in instance: the factory bank, the user presets of the per-user
// "Presets" folder and the favourite preset keys. Message thread only.
class PresetLibrary
{
public:
    explicit PresetLibrary(juce::File dataFolder) : root(std::move(dataFolder)) {}

    // Fills the factory list from the bank compiled into the plug-in.
    void loadFactoryPresets();
    // Fills the factory list from a document's bytes; an unreadable document leaves it empty.
    void loadFactoryPresets(std::string_view document);

    // Rebuilds the user list from the Presets folder; pointers into the old list become stale.
    void rescanUserPresets();

    void loadFavourites();
    void saveFavourites() const;
    void setFavourite(std::string_view key, bool on);
    bool isFavourite(std::string_view key) const;

    // The first preset whose key equals the key byte for byte: factory presets first, then user presets.
    const Preset* findByKey(std::string_view key) const;

    // The file that holds the user preset of this name. The name is made safe first, so a name read
    // from a hand-edited file can never point outside the Presets folder.
    juce::File userPresetFile(std::string_view name) const;

    // The file an entry of the user list was read from, always one directly in the Presets folder;
    // juce::File() for any other preset (a factory preset, a copy). A hand-edited file may store
    // another name than its own, so this, not userPresetFile of the name, is the file to remove or
    // replace.
    juce::File userPresetSource(const Preset& preset) const;

    // Writes the preset as a user preset file under its safe name and rescans; false if nothing was saved.
    bool saveUserPreset(Preset preset);

    juce::File root;
    std::vector<Preset> factoryPresets;
    std::vector<Preset> userPresets;
    std::set<std::string, std::less<>> favourites;

    JUCE_DECLARE_NON_COPYABLE(PresetLibrary)

private:
    // The file each entry of userPresets came from, in the same order.
    std::vector<juce::File> userPresetSources;

    juce::File presetsFolder() const { return root.getChildFile("Presets"); }
    juce::File favouritesFile() const { return root.getChildFile("favourites.json"); }
};

// The JSON object of a user preset file, in the order the file lists its properties.
juce::var presetToJson(const Preset& preset);
} // namespace corvane
