#include "gui/displays/HandleView.h"

namespace corvane::gui
{
void HandleView::mouseMove(const juce::MouseEvent& e)
{
    const auto lit = handleLitAt(e.position);
    setMouseCursor(cursorOver(lit));
    if (lit == litHandle)
        return;
    litHandle = lit;
    repaint();
}

void HandleView::mouseExit(const juce::MouseEvent&)
{
    litHandle.reset();
    repaint();
}

void HandleView::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown() || draggedHandle)
        return;
    draggedHandle = handleAt(e.position);
    if (!draggedHandle)
        return;
    const auto ids = parametersOf(*draggedHandle);
    beginGestures(ids);
    // The framework reports a double-click only after its second release; acting on the press
    // puts the reset inside the gestures that press opened.
    resetPress = e.getNumberOfClicks() >= 2;
    if (!resetPress)
    {
        handlePressed(*draggedHandle, e.position);
        return;
    }
    resetToDefaults(ids);
    repaint();
}

void HandleView::mouseDrag(const juce::MouseEvent& e)
{
    if (draggedHandle && !resetPress)
        dragHandle(*draggedHandle, e.position);
}

void HandleView::mouseUp(const juce::MouseEvent&)
{
    if (!draggedHandle)
        return;
    draggedHandle.reset();
    endGestures();
    repaint();
}
} // namespace corvane::gui
