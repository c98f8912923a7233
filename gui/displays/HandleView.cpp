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
    beginGestures(parametersOf(*draggedHandle));
    handlePressed(*draggedHandle, e.position);
}

void HandleView::mouseDrag(const juce::MouseEvent& e)
{
    if (draggedHandle)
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

void HandleView::mouseDoubleClick(const juce::MouseEvent& e)
{
    // The framework reports a double-click after its second release, when both clicks have
    // closed their gestures, so each parameter's reset reaches the host as an edit of its own.
    if (const auto handle = handleAt(e.position))
    {
        resetToDefaults(parametersOf(*handle));
        repaint();
    }
}
} // namespace corvane::gui
