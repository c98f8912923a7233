#pragma once

#include "presets/PresetLibrary.h"
#include "processor/ParameterSnapshot.h"
#include "processor/PresetKeySlot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace corvane
{
struct SynthEngine;

// The plug-in instance: the one object that the wrappers, the preset library and the editor share.
class CorvaneTesselProcessor : public juce::AudioProcessor,
                               public juce::AudioProcessorValueTreeState::Listener,
                               public juce::AsyncUpdater
{
public:
    explicit CorvaneTesselProcessor(juce::File dataFolder);
    ~CorvaneTesselProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int index) override;
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    // The state restore behind setStateInformation; false when the block is refused (nothing changed).
    bool restoreState(const void* data, int sizeInBytes);
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    void parameterChanged(const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    // Sets every parameter from the preset (its value clamped to the range, or the default when it
    // has none), each in a gesture of its own, then makes it the clean current preset.
    void applyPreset(const Preset& preset);

    std::function<void()> presetStateCallback;
    juce::AudioProcessorValueTreeState parameters;
    PresetLibrary presetLibrary;
    std::atomic<int> focus { 2 };
    std::atomic<float> uiScale { 1.0f };
    PresetKeySlot currentPresetKey;
    std::atomic<bool> presetDirty { false };
    std::atomic<bool> applyingPreset { false };
    std::unique_ptr<SynthEngine> engine;

private:
    // The parameters' value cells, looked up once: the tree keeps them for its whole life.
    const ParameterSources parameterSources = resolveParameterSources(parameters);

    void forEachParameterId(const std::function<void(const juce::String&)>& action);
    void notifyPresetState();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneTesselProcessor)
};
} // namespace corvane
