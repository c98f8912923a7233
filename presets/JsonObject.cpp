/*
 * Keeps a parsed object's properties in a hash map, with a vector of pointers into it recording
 * the order in which names first appeared. The free functions accept either this type or the
 * framework's dynamic object inside a var, trying the framework's first.
 */
#include "presets/JsonObject.h"

namespace corvane
{
namespace
{
const JsonObject* asJsonObject(const juce::var& value)
{
    return dynamic_cast<const JsonObject*>(value.getObject());
}
} // namespace

void JsonObject::set(std::string name, juce::var value)
{
    // Only a new name is inserted and appended to order; a repeated name keeps its first place, so
    // {"a":1,"b":2,"a":3} lists a then b, with a holding 3.
    const auto [entry, added] = values.try_emplace(std::move(name));
    if (added)
        order.push_back(&*entry);
    if (added || !entry->second.equalsWithSameType(value))
        entry->second = std::move(value);
}

const juce::var* JsonObject::find(const std::string& name) const
{
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

bool isJsonObject(const juce::var& value)
{
    return value.getDynamicObject() != nullptr || asJsonObject(value) != nullptr;
}

const juce::var& jsonProperty(const juce::var& object, const char* name)
{
    // Static, so the returned reference stays valid when no property is found.
    static const juce::var none;
    if (auto* framework = object.getDynamicObject())
        return framework->getProperties()[juce::Identifier(name)];
    if (const auto* ours = asJsonObject(object))
        if (const auto* value = ours->find(name))
            return *value;
    return none;
}

void forEachJsonProperty(const juce::var& object,
                         const std::function<void(const std::string& name, const juce::var& value)>& visit)
{
    if (auto* framework = object.getDynamicObject())
    {
        for (const auto& property : framework->getProperties())
            visit(property.name.toString().toStdString(), property.value);
    }
    else if (const auto* ours = asJsonObject(object))
    {
        for (const auto* property : ours->properties())
            visit(property->first, property->second);
    }
}
} // namespace corvane
