#pragma once

// A user's mouse on the test's X display: the X server moves the pointer and presses its left
// button as real input, so the events reach whichever window lies under it, the plug-in's own
// included, however the host embeds it. Xlib's header stays out of here (see ScreenWatch.h).

#include "tests/host/ScreenWatch.h"

struct _XDisplay;

namespace corvane::testing
{
class ScreenPointer
{
public:
    ScreenPointer();
    // Lets go of a button still held.
    ~ScreenPointer();
    ScreenPointer(const ScreenPointer&) = delete;
    ScreenPointer& operator=(const ScreenPointer&) = delete;

    // Whether the display offers the server-side input this needs (the XTEST extension).
    bool connected() const { return display != nullptr; }

    // To the point (x, y) of the window, in its own pixels.
    void moveTo(ScreenWatch::WindowId window, int x, int y);
    void press();
    void release();
    void click(ScreenWatch::WindowId window, int x, int y);

private:
    void button(bool down);

    _XDisplay* display = nullptr;
    bool held = false;
};
} // namespace corvane::testing
