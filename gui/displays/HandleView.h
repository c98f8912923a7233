#pragma once

#include "gui/displays/ParamView.h"

#include <optional>
#include <vector>

namespace corvane::gui
{
// A display whose values are set with grab handles. A left press on a handle opens a host gesture
// on each of its parameters, dragging moves it, the release closes the gestures, and a
// double-click on it resets its parameters; the handle under the resting mouse is lit. The
// display names its handles by number and says where they are and what they set.
class HandleView : public ParamView
{
public:
    using ParamView::ParamView;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

protected:
    // The handle a press or a double-click at the point takes, if any.
    virtual std::optional<int> handleAt(juce::Point<float> p) const = 0;
    // The handle the resting mouse lights at the point, if any.
    virtual std::optional<int> handleLitAt(juce::Point<float> p) const { return handleAt(p); }
    // The mouse cursor over the point, given the handle lit there.
    virtual juce::MouseCursor cursorOver(std::optional<int> litHandle) const = 0;
    virtual std::vector<const char*> parametersOf(int handle) const = 0;
    // The press has taken the handle and opened its gestures.
    virtual void handlePressed(int handle, juce::Point<float> p) = 0;
    virtual void dragHandle(int handle, juce::Point<float> p) = 0;

    std::optional<int> draggedHandle;
    std::optional<int> litHandle;
};
} // namespace corvane::gui
