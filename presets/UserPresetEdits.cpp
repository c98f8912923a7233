#include "presets/UserPresetEdits.h"

#include <string>

namespace corvane
{
bool isSameFile(const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;
    const auto id = a.getFileIdentifier();
    return id != 0 && id == b.getFileIdentifier();
}

bool renameUserPreset(PresetLibrary& library, const Preset& preset, std::string_view newName)
{
    // Only an entry of the user list has a file: a factory preset, a copy or a stale entry is refused.
    const juce::File source = library.userPresetSource(preset);
    const std::string safe = makeSafeFileName(newName);
    if (source == juce::File() || safe.empty())
        return false;

    // Another preset's file under the new name is refused rather than replaced: the user chose to
    // rename this preset, not to lose that one. The same file under another letter case is no
    // other preset. (A folder in the way is left to fail the write.)
    if (const auto target = library.userPresetFile(safe); target.existsAsFile() && !isSameFile(source, target))
        return false;

    const std::string oldKey = presetKey(preset);
    const bool wasFavourite = library.isFavourite(oldKey);
    Preset renamed = preset;
    renamed.name = safe;
    const std::string newKey = presetKey(renamed);
    if (!library.saveUserPreset(std::move(renamed)))
        return false;

    // The old file goes only once the new one is written, and only when it is another file: where
    // the file system ignores letter case, a rename that changes only the case rewrote it in place.
    // A hand-edited file whose stored name differs from its own name is removed too, so the old
    // entry does not come back at the next rescan.
    const bool removedSource = !isSameFile(source, library.userPresetFile(safe)) && source.deleteFile();

    if (newKey != oldKey)
    {
        library.favourites.erase(oldKey);
        if (wasFavourite)
            library.favourites.insert(newKey);
        library.saveFavourites();
    }
    if (removedSource)
        library.rescanUserPresets();
    return true;
}

bool deleteUserPreset(PresetLibrary& library, const Preset& preset)
{
    const juce::File source = library.userPresetSource(preset);
    const std::string key = presetKey(preset);
    if (source == juce::File() || !source.deleteFile())
        return false;

    if (library.favourites.erase(key) > 0)
        library.saveFavourites();
    library.rescanUserPresets();
    return true;
}
} // namespace corvane
