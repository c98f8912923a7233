#include "presets/UserPresetEdits.h"

namespace corvane
{
namespace
{
std::string userKey(std::string_view name)
{
    return "user/" + std::string(name);
}

// The listed user preset behind the reference, or null: a stale or foreign reference is refused.
const Preset* listedUserPreset(const PresetLibrary& library, const Preset& preset)
{
    if (!preset.isUser || library.findByKey(userKey(preset.name)) == nullptr)
        return nullptr;
    for (const auto& listed : library.userPresets)
        if (&listed == &preset)
            return &listed;
    return nullptr;
}
} // namespace

bool isSameFile(const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;
    const auto id = a.getFileIdentifier();
    return id != 0 && id == b.getFileIdentifier();
}

bool renameUserPreset(PresetLibrary& library, const Preset& preset, std::string_view newName)
{
    const auto* listed = listedUserPreset(library, preset);
    const std::string safe = makeSafeFileName(newName);
    if (listed == nullptr || safe.empty())
        return false;

    const std::string oldName = listed->name;
    const juce::File source = library.userPresetSource(*listed);
    // Another preset's file under the new name is refused rather than replaced: the user chose to
    // rename this preset, not to lose that one. The same file under another letter case is no
    // other preset. (A folder in the way is left to fail the write.)
    if (const auto target = library.userPresetFile(safe); target.existsAsFile() && !isSameFile(source, target))
        return false;

    const bool wasFavourite = library.isFavourite(userKey(oldName));
    Preset copy = *listed;
    copy.name = safe;
    if (!library.saveUserPreset(std::move(copy)))
        return false;

    // The old file goes only once the new one is written, and only when it is another file: where
    // the file system ignores letter case, a rename that changes only the case rewrote it in place.
    // A hand-edited file whose stored name differs from its own name is removed too, so the old
    // entry does not come back at the next rescan.
    bool removedSource = false;
    if (library.isInPresetsFolder(source) && !isSameFile(source, library.userPresetFile(safe)))
        removedSource = source.deleteFile();

    if (safe != oldName)
    {
        library.favourites.erase(userKey(oldName));
        if (wasFavourite)
            library.favourites.insert(userKey(safe));
        library.saveFavourites();
    }
    if (removedSource)
        library.rescanUserPresets();
    return true;
}

bool deleteUserPreset(PresetLibrary& library, const Preset& preset)
{
    const auto* listed = listedUserPreset(library, preset);
    if (listed == nullptr)
        return false;

    const std::string name = listed->name;
    const juce::File source = library.userPresetSource(*listed);
    if (!library.isInPresetsFolder(source) || !source.deleteFile())
        return false;

    if (library.favourites.erase(userKey(name)) > 0)
        library.saveFavourites();
    library.rescanUserPresets();
    return true;
}
} // namespace corvane
