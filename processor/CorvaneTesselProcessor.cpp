/*
 * Sets up the plug-in instance and ties parameter changes to the preset state. The constructor
 * loads the factory bank, favourites and user presets, and listens to every parameter that has an
 * ID. It then applies the start-up preset when the bank holds it. A parameter change made outside
 * a preset application marks the preset dirty and queues an async update, which calls
 * presetStateCallback.
 */
#include "processor/CorvaneTesselProcessor.h"

#include "processor/ParameterLayout.h"
#include "processor/ParameterSnapshot.h"
#include "processor/engine/Effects.h"
#include "processor/engine/SynthEngine.h"

namespace corvane
{
CorvaneTesselProcessor::CorvaneTesselProcessor(juce::File folder)
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      parameters(*this, nullptr, "CorvaneTessel", createParameterLayout()),
      presetLibrary(std::move(folder))
{
    presetLibrary.loadFactoryPresets();
    presetLibrary.loadFavourites();
    presetLibrary.rescanUserPresets();
    forEachParameterId([this](const juce::String& id) { parameters.addParameterListener(id, this); });
    // When no preset has this key, findByKey returns null and no preset is applied.
    if (const auto* startUp = presetLibrary.findByKey("factory/Hive Classic"))
        applyPreset(*startUp);
}

CorvaneTesselProcessor::~CorvaneTesselProcessor()
{
    // Cancelled first, so a queued update cannot call presetStateCallback while the instance is
    // being torn down.
    cancelPendingUpdate();
    forEachParameterId([this](const juce::String& id) { parameters.removeParameterListener(id, this); });
}

void CorvaneTesselProcessor::forEachParameterId(const std::function<void(const juce::String&)>& action)
{
    for (auto* parameter : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter))
            action(withId->paramID);
}

const juce::String CorvaneTesselProcessor::getName() const
{
    return "Corvane Tessel";
}

double CorvaneTesselProcessor::getTailLengthSeconds() const
{
    // The tail follows the live settings: a fresh snapshot is read from the parameter cells on
    // each call.
    SynthParams snapshot;
    readParameterSnapshot(parameterSources, snapshot);
    return effectsTailSeconds(snapshot);
}

// A VST3 program list whose only program has no name fails Steinberg's validator.
const juce::String CorvaneTesselProcessor::getProgramName(int index)
{
    return index == 0 ? "Default" : juce::String();
}

bool CorvaneTesselProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // The instrument takes no audio input: any input channel is refused, and the output must be
    // exactly stereo.
    if (layouts.getMainInputChannelSet().size() > 0)
        return false;
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void CorvaneTesselProcessor::parameterChanged(const juce::String&, float)
{
    if (applyingPreset.load())
        return;
    // exchange returns the old flag, so only the change that sets it queues an update; while it
    // stays set, later changes trigger nothing more.
    if (!presetDirty.exchange(true))
        triggerAsyncUpdate();
}

void CorvaneTesselProcessor::handleAsyncUpdate()
{
    if (presetStateCallback)
        presetStateCallback();
}
} // namespace corvane
