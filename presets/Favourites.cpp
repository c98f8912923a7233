#include "presets/JsonObject.h"
#include "presets/JsonText.h"
#include "presets/PresetLibrary.h"
#include "presets/UserFileText.h"
#include "presets/Utf8Text.h"

// The favourites half of the library, mirrored in favourites.json beside the Presets folder.
namespace corvane
{
void PresetLibrary::loadFavourites()
{
    favourites.clear();
    const auto parsed = parseJsonFile(readUserFileText(favouritesFile()).value_or(juce::String()));
    if (const auto* keys = jsonProperty(parsed, "favourites").getArray())
        for (const auto& key : *keys)
            favourites.insert(key.toString().toStdString());
}

void PresetLibrary::saveFavourites() const
{
    juce::Array<juce::var> keys;
    for (const auto& key : favourites)
        keys.add(fromUtf8(key));

    auto* object = new juce::DynamicObject();
    object->setProperty("favourites", keys);

    // Failures are deliberately silent: the set stays as changed, the file keeps its old keys, and the
    // next save tries again. A set too large for the file to be read back is such a failure.
    root.createDirectory();
    writeUserFileText(favouritesFile(), fromUtf8(toJsonText(juce::var(object))));
}

void PresetLibrary::setFavourite(std::string_view key, bool on)
{
    if (on)
        favourites.emplace(key);
    else if (const auto found = favourites.find(key); found != favourites.end())
        favourites.erase(found);
    saveFavourites();
}

bool PresetLibrary::isFavourite(std::string_view key) const
{
    return favourites.find(key) != favourites.end();
}
} // namespace corvane
