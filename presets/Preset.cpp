#include "presets/Preset.h"

#include "presets/JsonObject.h"
#include "presets/Utf8Text.h"

#include <algorithm>
#include <limits>

namespace corvane
{
namespace
{
std::string propertyText(const juce::var& object, const char* key)
{
    return jsonProperty(object, key).toString().toStdString();
}

std::optional<presets::Category> findCategory(const juce::var& object)
{
    std::string folded = foldAsciiCase(propertyText(object, "category"));
    // "piano" alone is read as Synth Piano, the category it always meant before E-Piano stood apart.
    if (folded == "piano")
        folded = "synth piano";
    for (size_t c = 0; c < presets::categoryNames.size(); ++c)
        if (folded == foldAsciiCase(presets::categoryNames[c]))
            return static_cast<presets::Category>(c);
    return std::nullopt;
}

std::vector<std::string> readTags(const juce::var& tags)
{
    std::vector<std::string> result;
    if (const auto* array = tags.getArray())
        for (const auto& tag : *array)
            if (tag.isString())
                result.push_back(tag.toString().toStdString());
    return result;
}

// A number beyond the float range becomes the largest float of its sign, not an infinity: applied,
// either is cut to the range end, but a file stores what the map holds, and an infinity would be
// written as null, which reads back as no value. NaN stays NaN.
float narrowToFloat(double value)
{
    constexpr auto largest = static_cast<double>(std::numeric_limits<float>::max());
    return static_cast<float>(std::clamp(value, -largest, largest));
}

std::map<std::string, float> readParams(const juce::var& params)
{
    std::map<std::string, float> result;
    forEachJsonProperty(params, [&](const std::string& name, const juce::var& value) {
        if (value.isInt() || value.isInt64() || value.isBool() || value.isDouble())
            result[name] = narrowToFloat(static_cast<double>(value));
    });
    return result;
}
} // namespace

std::string presetKey(const Preset& preset)
{
    return (preset.isUser ? "user/" : "factory/") + preset.name;
}

std::string foldAsciiCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

std::optional<Preset> parsePreset(const juce::var& object)
{
    if (!isJsonObject(object))
        return std::nullopt;

    Preset preset;
    preset.name = jsonProperty(object, "name").toString().trim().toStdString();
    const auto category = findCategory(object);
    if (!category || preset.name.empty())
        return std::nullopt;

    preset.category = *category;
    preset.description = propertyText(object, "description");
    preset.tags = readTags(jsonProperty(object, "tags"));
    preset.params = readParams(jsonProperty(object, "params"));
    preset.isUser = false;
    return preset;
}

std::string makeSafeFileName(std::string_view name)
{
    std::string replaced(name);
    for (char& c : replaced)
        if (std::string_view("*:|<>\"/?\\").find(c) != std::string_view::npos)
            c = '-';
    return fromRepairedUtf8(replaced).trim().toStdString();
}
} // namespace corvane
