#include "presets/PresetLibrary.h"

#include "FactoryData.h"
#include "presets/JsonText.h"
#include "presets/UserFileText.h"
#include "presets/Utf8Text.h"

#include <algorithm>
#include <functional>

namespace corvane
{
namespace
{
constexpr const char* presetExtension = ".tesselpreset";

// The framework's Linux listing matches its wildcard ignoring letter case. Where the file system
// tells case apart, so must the match: there UPPER.TESSELPRESET is another name, not one of ours.
bool hasPresetExtension(const juce::File& file)
{
    return !juce::File::areFileNamesCaseSensitive() || file.getFileName().endsWith(presetExtension);
}
} // namespace

bool presetNameLess(const Preset& a, const Preset& b)
{
    const std::string left = foldAsciiCase(a.name);
    const std::string right = foldAsciiCase(b.name);
    // std::string compares its chars as unsigned values, so UTF-8 bytes sort after ASCII.
    return left < right;
}

void PresetLibrary::loadFactoryPresets()
{
    loadFactoryPresets(
        std::string_view(FactoryData::FactoryPresets_json, static_cast<size_t>(FactoryData::FactoryPresets_jsonSize)));
}

void PresetLibrary::loadFactoryPresets(std::string_view document)
{
    factoryPresets.clear();
    if (document.empty() || document.front() == '\0')
        return;

    const auto root = juce::JSON::parse(fromUtf8(document));
    if (const auto* presets = root.getProperty("presets", juce::var()).getArray())
        for (const auto& element : *presets)
            if (auto preset = parsePreset(element))
                factoryPresets.push_back(std::move(*preset));
}

void PresetLibrary::rescanUserPresets()
{
    struct Listed
    {
        Preset preset;
        juce::File source;
    };
    std::vector<Listed> listed;
    const auto files = presetsFolder().findChildFiles(juce::File::findFiles, false,
                                                      juce::String("*") + presetExtension);
    listed.reserve(static_cast<size_t>(files.size()));
    for (const auto& file : files)
    {
        const auto text = hasPresetExtension(file) ? readUserFileText(file) : std::nullopt;
        if (!text)
            continue;
        if (auto preset = parsePreset(parseJsonFile(*text)))
        {
            preset->isUser = true;
            listed.push_back({ std::move(*preset), file });
        }
    }
    std::sort(listed.begin(), listed.end(),
              [](const Listed& a, const Listed& b) { return presetNameLess(a.preset, b.preset); });

    userPresets.clear();
    userPresetSources.clear();
    userPresets.reserve(listed.size());
    userPresetSources.reserve(listed.size());
    for (auto& entry : listed)
    {
        userPresets.push_back(std::move(entry.preset));
        userPresetSources.push_back(std::move(entry.source));
    }
}

const Preset* PresetLibrary::findByKey(std::string_view key) const
{
    for (const auto* list : { &factoryPresets, &userPresets })
        for (const auto& preset : *list)
            if (presetKey(preset) == key)
                return &preset;
    return nullptr;
}

juce::File PresetLibrary::userPresetFile(std::string_view name) const
{
    // Joined by hand rather than with getChildFile, which would also read a leading '~' as a home folder.
    const auto fileName = fromUtf8(makeSafeFileName(name)) + presetExtension;
    return juce::File(presetsFolder().getFullPathName() + juce::File::getSeparatorString() + fileName);
}

juce::File PresetLibrary::userPresetSource(const Preset& preset) const
{
    // std::less gives a total order even for a pointer into another vector.
    const std::less<const Preset*> before;
    const auto* first = userPresets.data();
    if (!before(&preset, first) && before(&preset, first + userPresets.size()))
    {
        const auto index = static_cast<size_t>(&preset - first);
        if (index < userPresetSources.size())
            return userPresetSources[index];
    }
    return {};
}

juce::var presetToJson(const Preset& preset)
{
    juce::Array<juce::var> tags;
    for (const auto& tag : preset.tags)
        tags.add(fromUtf8(tag));

    auto* params = new juce::DynamicObject();
    for (const auto& [id, value] : preset.params)
        params->setProperty(juce::Identifier(fromUtf8(id)), static_cast<double>(value));

    auto* object = new juce::DynamicObject();
    object->setProperty("name", fromUtf8(preset.name));
    object->setProperty("category", fromUtf8(presets::categoryDisplayName(preset.category)));
    object->setProperty("tags", tags);
    object->setProperty("description", fromUtf8(preset.description));
    object->setProperty("params", juce::var(params));
    return juce::var(object);
}

bool PresetLibrary::saveUserPreset(Preset preset)
{
    preset.name = makeSafeFileName(preset.name);
    if (preset.name.empty())
        return false;
    preset.isUser = true;

    if (presetsFolder().createDirectory().failed())
        return false;

    const auto text = toJsonText(presetToJson(preset));
    // A preset read from a hand-made file can grow in the writing (each control character becomes a
    // six-byte escape); one that would then be too large to read back is not written at all.
    if (!writeUserFileText(userPresetFile(preset.name), fromUtf8(text)))
        return false;

    rescanUserPresets();
    return true;
}
} // namespace corvane
