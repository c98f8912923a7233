#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvane
{
// A JSON object read from a user file (parseJsonFile). It keeps its properties as the framework's
// objects keep theirs, in the order their names first appear, each holding the last value given to
// it, but its names are plain strings: the framework interns every property name in one sorted,
// process-wide pool, where a folder of files whose names no other file shares makes every file
// dearer to read than the one before.
class JsonObject : public juce::ReferenceCountedObject
{
public:
    using Property = std::pair<const std::string, juce::var>;

    // As the framework's objects set a property: a value equal to the present one, of the same
    // type, leaves the present one in place.
    void set(std::string name, juce::var value);

    // The value of the named property; nullptr when there is none.
    const juce::var* find(const std::string& name) const;

    const std::vector<const Property*>& properties() const { return order; }

private:
    std::unordered_map<std::string, juce::var> values;
    std::vector<const Property*> order; // into values, whose entries never move
};

// Whether the value is an object: the framework's, as the factory document's are, or a JsonObject.
bool isJsonObject(const juce::var& value);

// The named property of either kind of object; a void value when there is no such property or the
// value is no object. Valid while the object lives.
const juce::var& jsonProperty(const juce::var& object, const char* name);

// Calls visit with the name (UTF-8) and the value of each property of either kind of object, in the
// object's order; nothing when the value is no object.
void forEachJsonProperty(const juce::var& object,
                         const std::function<void(const std::string& name, const juce::var& value)>& visit);
} // namespace corvane
