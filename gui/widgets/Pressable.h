#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvane::gui
{
// A component that acts on the left button's press, under the pointing hand. It repaints as the
// mouse comes and goes, so that its paint can light it while isMouseOver().
class Pressable : public juce::Component
{
public:
    // The title is what accessibility clients read out.
    Pressable(const juce::String& title, std::function<void()> onPress);

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent& e) override;

private:
    std::function<void()> onPress;
};
} // namespace corvane::gui
