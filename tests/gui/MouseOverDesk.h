#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvane::gui::testing
{
// Puts a widget in a real window (the tests run under a virtual X server) so that the pointer
// can be moved over it: hover shading asks the system where the pointer is.
class MouseOverDesk
{
public:
    explicit MouseOverDesk(juce::Component& widget) : target(widget)
    {
        window.setOpaque(true);
        window.setBounds(40, 40, widget.getWidth() + 20, widget.getHeight() + 20);
        window.addAndMakeVisible(widget);
        widget.setTopLeftPosition(10, 10);
        window.addToDesktop(0);
        window.setVisible(true);
        moveAway();
    }

    ~MouseOverDesk()
    {
        moveAway();
        window.removeFromDesktop();
        window.removeChildComponent(&target);
    }

    // Each returns whether the widget saw the pointer arrive or leave after a short wait.
    bool moveOver() { return moveTo(target.getScreenBounds().getCentre(), true); }
    bool moveAway() { return moveTo({ 600, 600 }, false); }

private:
    // Hover asks the window system where the pointer really is, so the pointer is warped there;
    // the crossing is also handed to the window directly, since the X server reports it late or,
    // while the window is still being mapped, not at all.
    bool moveTo(juce::Point<int> screen, bool over)
    {
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            juce::Desktop::setMousePosition(screen);
            if (auto* peer = window.getPeer())
                peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                                       peer->globalToLocal(screen.toFloat()), juce::ModifierKeys(),
                                       juce::MouseInputSource::defaultPressure,
                                       juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
            if (target.isMouseOver() == over)
                return true;
        }
        return false;
    }

    juce::Component& target;
    juce::Component window;
};
} // namespace corvane::gui::testing
