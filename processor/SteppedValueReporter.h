#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

namespace corvane
{
// A choice, integer or switch parameter holds whole steps only. A host may still set one between
// two steps (automation drawn as a ramp, a generic slider, a validator's random values): the
// parameter takes the nearest step, while the host keeps the value it sent and goes on showing,
// automating and comparing against it. JUCE's VST3 client never tells the host otherwise, since it
// does not report changes to the host while applying the host's own.
//
// This reporter notices such a set on whichever thread it arrives and, on the message thread,
// announces the step the parameter took as a complete gesture, so that the host's view and the
// plug-in's value agree again. It only flags and schedules on the calling thread: no lock, no
// allocation, so host automation on the audio thread may trigger it.
class SteppedValueReporter : private juce::AudioProcessorParameter::Listener, private juce::AsyncUpdater
{
public:
    // Listens to every stepped parameter of the processor; the parameters must outlive it.
    explicit SteppedValueReporter(juce::AudioProcessor& processor);
    ~SteppedValueReporter() override;

    SteppedValueReporter(const SteppedValueReporter&) = delete;
    SteppedValueReporter& operator=(const SteppedValueReporter&) = delete;

private:
    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int, bool) override {}
    void handleAsyncUpdate() override;

    // Both by processor parameter index; null for a parameter without steps.
    std::vector<juce::RangedAudioParameter*> stepped;
    std::unique_ptr<std::atomic<bool>[]> offStep;
};
} // namespace corvane
