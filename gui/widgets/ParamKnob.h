#pragma once

#include "gui/look/Theme.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvane::gui
{
// Binds a component to one host parameter and turns vertical drags, the wheel and double-clicks
// into host gestures. It paints nothing itself.
class ParamKnob : public juce::Component
{
public:
    ParamKnob(juce::RangedAudioParameter& param, const ThemeSource& theme);
    // Ends a gesture still open: an editor closed mid-drag must not leave the host waiting.
    ~ParamKnob() override;

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    juce::RangedAudioParameter& getParameter() const { return parameter; }

protected:
    juce::RangedAudioParameter& parameter;
    const ThemeSource& theme;
    juce::ParameterAttachment attachment;
    bool dragging = false;

private:
    void anchor(const juce::MouseEvent& e);
    // Inside the open gesture while dragging, otherwise as a gesture of its own.
    void send(float plainValue);

    float dragStartY = 0.0f;
    float dragStartValue = 0.0f;
    bool fineDrag = false;
    // The press that made a double-click reset the knob, which stays at its default until release.
    bool resetPress = false;
};
} // namespace corvane::gui
