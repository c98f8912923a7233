#pragma once

// What a host's user would see of a plug-in's editor on the test's X display (Xvfb under CTest):
// the pixels of a window, children included, and the paints that reach it. A connection of its
// own, like a host toolkit's. Xlib's header stays out of here: its macros break GoogleTest's and
// JUCE's.

#include <cstdint>
#include <functional>
#include <vector>

struct _XDisplay;

namespace corvane::testing
{
// A connection of its own to the test's display, or null; Xvfb may turn a connection away for a
// moment right after another client left, as JUCE's does when a test's last instance ends.
_XDisplay* openDisplay();

class ScreenWatch
{
public:
    using WindowId = unsigned long; // Xlib's Window
    // The host's main-thread loop, run for so many milliseconds.
    using HostLoop = std::function<void(int milliseconds)>;

    ScreenWatch();
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    bool connected() const { return display != nullptr; }

    // Watches from now on every area painted in the window or any window inside it.
    void watchPaints(WindowId window);
    // The refreshes since the last call: one paint of several areas puts them on the screen
    // within a few milliseconds, so areas that close together count as one refresh.
    int takePaints();

    // The window's pixels as 0xrrggbb, row by row, with what its children show; empty when the
    // area is not all on screen.
    std::vector<std::uint32_t> pixels(WindowId window, int x, int y, int width, int height);

    // Runs the host's loop until the window's area shows the many shades of a painted editor's
    // text (an unpainted window shows one), for at most five seconds; whether it came to.
    bool waitUntilPainted(WindowId window, int width, int height, const HostLoop& runHostLoop);
    // Watches the window's paints from now on and runs the host's loop until a quarter second
    // passes with nothing painted, for at most ten seconds.
    void settle(WindowId window, const HostLoop& runHostLoop);

private:
    _XDisplay* display = nullptr;
    int damageEvent = 0;
    std::vector<unsigned long> damages;
};
} // namespace corvane::testing
