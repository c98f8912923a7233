#pragma once

#include "gui/look/Theme.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace corvane::gui
{
// A display panel bound to some of the processor's parameters. It repaints once, on the message
// thread, after any number of changes from any thread, and reads the values afresh at every paint.
// The interactive displays edit their parameters through it, inside host gestures.
class ParamView : public juce::Component, public juce::AudioProcessorValueTreeState::Listener, public juce::AsyncUpdater
{
public:
    ParamView(juce::AudioProcessorValueTreeState& parameters, const ThemeSource& theme,
              std::vector<juce::String> parameterIds);
    // Ends any gesture still open: a display closed mid-drag must not leave the host waiting.
    ~ParamView() override;

    void parameterChanged(const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    // Sets a parameter (snapped and clamped to its range) inside the gesture the caller has begun,
    // then repaints at once.
    void setParameter(const char* id, float plainValue);
    // Ends any open gestures, then begins one on each of these parameters.
    void beginGestures(const std::vector<const char*>& ids);
    void endGestures();
    // Sets each parameter to its default: inside its open gesture, or as a complete gesture of its own.
    void resetToDefaults(const std::vector<const char*>& ids);

    bool hasOpenGestures() const { return !gestureParameters.empty(); }

protected:
    // The parameter's current value in its own units.
    float value(const char* id) const;
    // A choice or integer parameter's value.
    int whole(const char* id) const;

    juce::AudioProcessorValueTreeState& parameters;
    const ThemeSource& theme;

private:
    juce::RangedAudioParameter* find(const char* id) const;

    std::vector<juce::String> parameterIds;
    std::vector<juce::RangedAudioParameter*> gestureParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParamView)
};
} // namespace corvane::gui
