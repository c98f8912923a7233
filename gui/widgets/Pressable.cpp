/*
 * Base of the clickable widgets: it sets the hand cursor and accessible title once, repaints on
 * hover and fires its callback on a left press.
 */
#include "gui/widgets/Pressable.h"

namespace corvane::gui
{
Pressable::Pressable(const juce::String& title, std::function<void()> pressed) : onPress(std::move(pressed))
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setTitle(title);
}

void Pressable::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

void Pressable::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

void Pressable::mouseDown(const juce::MouseEvent& e)
{
    // An empty callback is skipped, so passing none is allowed.
    if (e.mods.isLeftButtonDown() && onPress)
        onPress();
}
} // namespace corvane::gui
