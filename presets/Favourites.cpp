#include "presets/JsonText.h"
#include "presets/PresetLibrary.h"

// The favourites half of the library, mirrored in favourites.json beside the Presets folder.
namespace corvane
{
void PresetLibrary::loadFavourites()
{
    favourites.clear();
    const auto file = favouritesFile();
    const auto parsed = parseJsonFile(file.existsAsFile() ? file.loadFileAsString() : juce::String());
    if (const auto* keys = parsed.getProperty("favourites", juce::var()).getArray())
        for (const auto& key : *keys)
            favourites.insert(key.toString().toStdString());
}

void PresetLibrary::saveFavourites() const
{
    juce::Array<juce::var> keys;
    for (const auto& key : favourites)
        keys.add(juce::String::fromUTF8(key.data(), static_cast<int>(key.size())));

    auto* object = new juce::DynamicObject();
    object->setProperty("favourites", keys);

    // Failures are deliberately silent: the set stays as changed and the next save tries again.
    root.createDirectory();
    const auto text = toJsonText(juce::var(object));
    favouritesFile().replaceWithText(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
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
