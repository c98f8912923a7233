/*
 * Drives the X pointer through the XTEST extension. Moves are translated from window to
 * root-window coordinates, and each fake event is followed by a sync. The held flag lets the
 * destructor let go of a button still down.
 */
#include "tests/host/ScreenPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace corvane::testing
{
ScreenPointer::ScreenPointer() : display(openDisplay())
{
    if (display == nullptr)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Without XTEST the connection is closed and nulled, which is what connected() reports.
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay(display);
        display = nullptr;
    }
}

ScreenPointer::~ScreenPointer()
{
    if (display == nullptr)
        return;
    if (held)
        release();
    XCloseDisplay(display);
}

void ScreenPointer::moveTo(ScreenWatch::WindowId window, int x, int y)
{
    const auto root = DefaultRootWindow(display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    // Fake motion takes root-window coordinates, so the window-relative point is first translated
    // through the server.
    XTranslateCoordinates(display, window, root, x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
}

void ScreenPointer::press()
{
    button(true);
}

void ScreenPointer::release()
{
    button(false);
}

void ScreenPointer::click(ScreenWatch::WindowId window, int x, int y)
{
    moveTo(window, x, y);
    press();
    release();
}

void ScreenPointer::button(bool down)
{
    // Button1 is the left button. The sync waits until the server has processed the event before
    // held records the new state.
    XTestFakeButtonEvent(display, Button1, down ? True : False, CurrentTime);
    XSync(display, False);
    held = down;
}
} // namespace corvane::testing
