#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::presets
{
// The 13 preset categories; the values are stored nowhere, the display names are.
enum class Category : int
{
    strings,
    pad,
    pluck,
    lead,
    keys,
    synthPiano,
    ePiano,
    bass,
    wind,
    metal,
    glass,
    fx,
    percussion,
};

inline constexpr int numCategories = 13;

// Display names indexed by Category; these texts are what preset files store.
inline constexpr std::array<std::string_view, numCategories> categoryNames {
    "Strings", "Pad",  "Pluck", "Lead",  "Keys", "Synth Piano", "E-Piano",
    "Bass",    "Wind", "Metal", "Glass", "FX",   "Percussion",
};

inline std::string_view categoryDisplayName(Category category)
{
    return categoryNames[static_cast<size_t>(category)];
}
} // namespace corvane::presets

namespace corvane
{
// One preset as the library keeps it: a plain value, copied and moved member by member.
struct Preset
{
    std::string name; // UTF-8
    presets::Category category = presets::Category::pad;
    std::vector<std::string> tags;
    std::string description;
    std::map<std::string, float> params; // parameter ID to plain value; absent means default
    bool isUser = false;
};

// "factory/" or "user/" followed by the name: how favourites, the state and the editor name a preset.
std::string presetKey(const Preset& preset);

// Folds A-Z to a-z and leaves every other byte alone, so UTF-8 passes through unchanged.
std::string foldAsciiCase(std::string_view text);

// Reads one preset object of the factory document or of a user preset file (either kind of object
// jsonProperty reads); empty when rejected.
std::optional<Preset> parsePreset(const juce::var& object);

// The name under which a typed name is saved: characters that file systems refuse become '-',
// then the name is trimmed. An empty result means the name cannot be used.
std::string makeSafeFileName(std::string_view name);
} // namespace corvane
