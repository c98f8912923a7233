#include "presets/Utf8Text.h"
#include "processor/CorvaneTesselProcessor.h"
#include "processor/StateText.h"

#include <algorithm>
#include <cmath>

// The processor's state block and preset application.
namespace corvane
{
namespace
{
// A "value" that reads as not-a-number would pass through every range limit into the parameter;
// without it the framework gives the parameter its default, as for an element with no value.
void dropUnreadableValues(juce::ValueTree& tree)
{
    static const juce::Identifier value("value");
    for (auto child : tree)
        if (child.hasProperty(value) && std::isnan(static_cast<double>(child.getProperty(value))))
            child.removeProperty(value, nullptr);
}
} // namespace

void CorvaneTesselProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();
    state.setProperty("focus", focus.load(), nullptr);
    state.setProperty("uiScale", static_cast<double>(uiScale.load()), nullptr);
    state.setProperty("preset", fromUtf8(currentPresetKey.load()), nullptr);
    state.setProperty("presetDirty", presetDirty.load(), nullptr);
    if (const auto xml = state.createXml())
        copyXmlToBinary(*xml, destData);
}

void CorvaneTesselProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    restoreState(data, sizeInBytes);
}

bool CorvaneTesselProcessor::restoreState(const void* data, int sizeInBytes)
{
    const auto text = stateText(data, sizeInBytes);
    if (!text || !isSafeToParse(*text))
        return false;
    const auto xml = juce::parseXML(*text);
    if (xml == nullptr || !xml->hasTagName(parameters.state.getType().toString()))
        return false;

    auto tree = juce::ValueTree::fromXml(*xml);

    const int newFocus = tree.getProperty("focus", 2);
    if (static_cast<unsigned>(newFocus) <= 5u)
        focus = newFocus;

    const auto scale = static_cast<float>(static_cast<double>(tree.getProperty("uiScale", 1.0)));
    if (std::isnan(scale))
        uiScale = 1.0f;
    else if (scale > 2.0f)
        uiScale = 2.0f;
    else
        uiScale = std::max(0.75f, scale);

    dropUnreadableValues(tree);
    applyingPreset = true;
    parameters.replaceState(tree);
    applyingPreset = false;

    currentPresetKey.store(tree.getProperty("preset", juce::String()).toString().toStdString());
    presetDirty = static_cast<bool>(tree.getProperty("presetDirty", false));
    notifyPresetState();
    return true;
}

void CorvaneTesselProcessor::notifyPresetState()
{
    // The callback repaints components, so a restore on a host's worker thread hands it to the
    // message thread through the same asynchronous update that parameter changes use.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (presetStateCallback)
            presetStateCallback();
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void CorvaneTesselProcessor::applyPreset(const Preset& preset)
{
    applyingPreset = true;
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        if (ranged == nullptr)
            continue;

        float normalised = ranged->getDefaultValue();
        const auto found = preset.params.find(ranged->getParameterID().toStdString());
        if (found != preset.params.end() && !std::isnan(found->second))
        {
            const auto& range = ranged->getNormalisableRange();
            normalised = ranged->convertTo0to1(juce::jlimit(range.start, range.end, found->second));
        }
        ranged->beginChangeGesture();
        ranged->setValueNotifyingHost(normalised);
        ranged->endChangeGesture();
    }
    applyingPreset = false;

    currentPresetKey.store(presetKey(preset));
    presetDirty = false;
    if (presetStateCallback)
        presetStateCallback();
}
} // namespace corvane
