#include "presets/Utf8Text.h"
#include "processor/CorvaneTesselProcessor.h"
#include "processor/StateText.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// The processor's state block and preset application.
namespace corvane
{
namespace
{
const juce::Identifier idProperty("id");
const juce::Identifier valueProperty("value");
const juce::Identifier parameterElement("PARAM");

const juce::Identifier ownAttributes[] { "focus", "uiScale", "preset", "presetDirty" };

bool isOwnAttribute(const juce::Identifier& name)
{
    return std::find(std::begin(ownAttributes), std::end(ownAttributes), name) != std::end(ownAttributes);
}

// What a restored block holds that is ours, to be installed in the parameter tree: the four
// attributes (the first of each, where it stands) and the first "PARAM" element of each parameter
// with its id and value, in the block's order. Anything else would stay in the tree and go out
// again with every later save.
juce::ValueTree ownState(const juce::ValueTree& restored, juce::AudioProcessorValueTreeState& parameters)
{
    juce::ValueTree own(restored.getType());
    for (int i = 0; i < restored.getNumProperties(); ++i)
    {
        const auto name = restored.getPropertyName(i);
        if (isOwnAttribute(name) && !own.hasProperty(name))
            own.setProperty(name, restored.getProperty(name), nullptr);
    }
    for (const auto& element : restored)
    {
        const auto id = element.getProperty(idProperty).toString();
        if (!element.hasType(parameterElement) || parameters.getParameter(id) == nullptr
            || own.getChildWithProperty(idProperty, id).isValid())
            continue;
        juce::ValueTree parameter(parameterElement);
        parameter.setProperty(idProperty, id, nullptr);
        // A value that reads as not-a-number would pass through every range limit into the
        // parameter; without one the framework gives the parameter its default.
        const auto& value = element.getProperty(valueProperty);
        if (element.hasProperty(valueProperty) && !std::isnan(static_cast<double>(value)))
            parameter.setProperty(valueProperty, value, nullptr);
        own.appendChild(parameter, nullptr);
    }
    return own;
}
} // namespace

void CorvaneTesselProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();
    // The tree keeps a restored value's text ("abc", "-inf") while the parameter holds what it
    // made of it, so each element is written with the value the parameter holds now.
    for (auto element : state)
        if (const auto* value = parameters.getRawParameterValue(element.getProperty(idProperty).toString()))
            element.setProperty(valueProperty, static_cast<double>(value->load()), nullptr);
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

    const auto tree = ownState(juce::ValueTree::fromXml(*xml), parameters);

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
