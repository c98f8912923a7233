/*
 * Serves the CLAP parameter extension from the JUCE processor's parameters. The constructor builds
 * two views. The first is byIndex/ids in the processor's parameter order. The second is a sorted
 * list of (id, index) pairs, so a CLAP id leads back to its parameter by binary search. Host
 * queries for info and text are answered in plain values. Host values enter through applyHostValue
 * inside a HostChangeScope, which sets a thread-local flag that isApplyingHostChange reads while
 * the change is notified.
 */
#include "plugin/clap/ClapParameters.h"

#include "presets/Utf8Text.h"
#include "processor/ParameterLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace corvane::clap
{
namespace
{
// Per thread, so a change made on another thread at the same moment is not taken for the host's.
thread_local bool applyingHostChange = false;

bool isStepped(const juce::RangedAudioParameter& parameter)
{
    // Choice, int and bool parameters report as stepped; all others are continuous.
    return dynamic_cast<const juce::AudioParameterChoice*>(&parameter) != nullptr
        || dynamic_cast<const juce::AudioParameterInt*>(&parameter) != nullptr
        || dynamic_cast<const juce::AudioParameterBool*>(&parameter) != nullptr;
}

juce::String modulePath(juce::AudioProcessor& processor, juce::AudioProcessorParameter* parameter)
{
    // Group names are joined with '/' in the order the tree returns them; a parameter in no group
    // gets an empty path.
    juce::StringArray names;
    for (auto* group : processor.getParameterTree().getGroupsForParameter(parameter))
        names.add(group->getName());
    return names.joinIntoString("/");
}

// A host's plain value as the parameter would hold it.
float limited(const juce::RangedAudioParameter& parameter, float plain)
{
    const auto& range = parameter.getNormalisableRange();
    // Clamps to the range's ends only, without snapping to its interval.
    return juce::jlimit(range.start, range.end, plain);
}
} // namespace

ClapParameters::ClapParameters(juce::AudioProcessor& p) : processor(p)
{
    for (auto* parameter : processor.getParameters())
    {
        // A parameter that is not ranged keeps its slot as null with CLAP_INVALID_ID. Indices
        // therefore stay those of the processor, but the parameter never enters sorted, so find
        // cannot reach it.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        const auto id = ranged != nullptr ? idFor(ranged->getParameterID()) : CLAP_INVALID_ID;
        byIndex.push_back(ranged);
        ids.push_back(id);
        if (ranged != nullptr)
            sorted.emplace_back(id, static_cast<uint32_t>(byIndex.size() - 1));
    }
    // Sorted by id, so indexOf can use lower_bound.
    std::sort(sorted.begin(), sorted.end());
    // Two IDs hashing alike would make one of them unreachable; the layout's IDs are checked
    // by the host tests, so this only guards against a future layout change.
    jassert(std::adjacent_find(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first == b.first; })
            == sorted.end());
}

clap_id ClapParameters::idAt(int index) const noexcept
{
    // Negative and out-of-range indices both give CLAP_INVALID_ID.
    return index >= 0 && static_cast<size_t>(index) < ids.size() ? ids[static_cast<size_t>(index)] : CLAP_INVALID_ID;
}

juce::RangedAudioParameter* ClapParameters::at(uint32_t index) const noexcept
{
    // Any index past byIndex gives null, and so does a slot that is not ranged.
    return index < byIndex.size() ? byIndex[index] : nullptr;
}

juce::RangedAudioParameter* ClapParameters::find(clap_id id) const noexcept
{
    return at(indexOf(id));
}

uint32_t ClapParameters::indexOf(clap_id id) const noexcept
{
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), id,
                                     [](const auto& entry, clap_id key) { return entry.first < key; });
    // An unknown id yields count() as its index.
    return it != sorted.end() && it->first == id ? it->second : count();
}

double ClapParameters::toPlain(const juce::RangedAudioParameter& parameter, float normalised) noexcept
{
    return static_cast<double>(parameter.convertFrom0to1(normalised));
}

double ClapParameters::plainValue(const juce::RangedAudioParameter& parameter) noexcept
{
    return toPlain(parameter, parameter.getValue());
}

double ClapParameters::plainDefault(const juce::RangedAudioParameter& parameter)
{
    // Parameters with plain float texts report the default kept with those texts; the rest convert
    // JUCE's normalised default.
    if (const auto* texts = plainFloatTexts(parameter.paramID))
        return static_cast<double>(texts->defaultValue);
    return toPlain(parameter, parameter.getDefaultValue());
}

bool ClapParameters::info(uint32_t index, clap_param_info_t& out) const
{
    auto* parameter = at(index);
    if (parameter == nullptr)
        return false;

    // Zeroed first, so every string field ends in a null byte and unused fields read as zero.
    std::memset(&out, 0, sizeof(out));
    out.id = ids[index];
    out.flags = (parameter->isAutomatable() ? CLAP_PARAM_IS_AUTOMATABLE : 0u)
              | (isStepped(*parameter) ? CLAP_PARAM_IS_STEPPED : 0u);
    out.cookie = nullptr;
    // The name is cut one short of CLAP_NAME_SIZE, leaving room for the terminator.
    parameter->getName(static_cast<int>(CLAP_NAME_SIZE) - 1).copyToUTF8(out.name, CLAP_NAME_SIZE);
    modulePath(processor, parameter).copyToUTF8(out.module, CLAP_PATH_SIZE);
    const auto& range = parameter->getNormalisableRange();
    // The bounds are plain values, the same units the host later sends to applyHostValue and
    // valueToText.
    out.min_value = static_cast<double>(range.start);
    out.max_value = static_cast<double>(range.end);
    out.default_value = plainDefault(*parameter);
    return true;
}

bool ClapParameters::valueToText(clap_id id, double plain, char* buffer, uint32_t capacity) const
{
    auto* parameter = find(id);
    // A zero capacity has no room even for the terminator, and a non-finite value has no text.
    if (parameter == nullptr || buffer == nullptr || capacity == 0 || !std::isfinite(plain))
        return false;
    const auto* texts = plainFloatTexts(parameter->paramID);
    // Float texts format the plain value clamped into range. Other parameters go through JUCE's
    // normalised getText, limited to capacity - 1 characters.
    const auto text = texts != nullptr
                        ? juce::String::fromUTF8(texts->toText(limited(*parameter, static_cast<float>(plain))).c_str())
                        : parameter->getText(parameter->convertTo0to1(static_cast<float>(plain)),
                                             static_cast<int>(capacity) - 1);
    // JUCE cuts the UTF-8 only between whole characters.
    text.copyToUTF8(buffer, capacity);
    return true;
}

bool ClapParameters::textToValue(clap_id id, const char* text, double& plain) const
{
    auto* parameter = find(id);
    if (parameter == nullptr || text == nullptr)
        return false;
    // The float parameters read the bytes as they are; the framework's readers of the others walk
    // the text as characters, so they get it repaired.
    if (const auto* texts = plainFloatTexts(parameter->paramID))
        plain = static_cast<double>(limited(*parameter, texts->fromText(text, texts->defaultValue)));
    else
        plain = toPlain(*parameter, parameter->getValueForText(fromRepairedUtf8(text)));
    // Once the parameter exists, this succeeds for any text.
    return true;
}

void ClapParameters::applyHostValue(juce::RangedAudioParameter& parameter, double plain) noexcept
{
    if (!std::isfinite(plain))
        return;
    // A plain value past the range lands on the nearest end of the normalised scale.
    const auto normalised = juce::jlimit(0.0f, 1.0f, parameter.convertTo0to1(static_cast<float>(plain)));
    // Returning early keeps an unchanged value from being notified at all.
    if (parameter.getValue() == normalised)
        return;
    // Listeners notified on this thread during the call can tell through isApplyingHostChange that
    // the host made the change.
    const HostChangeScope scope;
    parameter.setValueNotifyingHost(normalised);
}

bool ClapParameters::holdsAsSent(const juce::RangedAudioParameter& parameter, double plain) noexcept
{
    const auto& range = parameter.getNormalisableRange();
    if (!std::isfinite(plain) || plain < static_cast<double>(range.start) || plain > static_cast<double>(range.end))
        return false;
    // A continuous range accepts any finite value in range. A stepped one needs a value already on
    // a step: with interval 1, 2.5 snaps away and fails, while 2.0 holds.
    return range.interval <= 0.0f || static_cast<double>(range.snapToLegalValue(static_cast<float>(plain))) == plain;
}

bool ClapParameters::isApplyingHostChange() noexcept
{
    return applyingHostChange;
}

// The previous value is saved, so a nested scope restores the outer one's flag instead of clearing
// it.
ClapParameters::HostChangeScope::HostChangeScope() noexcept : previous(applyingHostChange)
{
    applyingHostChange = true;
}

ClapParameters::HostChangeScope::~HostChangeScope()
{
    applyingHostChange = previous;
}

std::vector<float> ClapParameters::normalisedValues() const
{
    std::vector<float> values;
    values.reserve(byIndex.size());
    for (auto* parameter : byIndex)
        values.push_back(parameter != nullptr ? parameter->getValue() : 0.0f);
    return values;
}
} // namespace corvane::clap
