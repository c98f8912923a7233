#pragma once

// A host's own window on the test's X display (Xvfb under CTest), for the editor to embed in,
// on a connection of its own as a host's toolkit has. Xlib's header stays out of here: its
// macros break GoogleTest's.

#include <cstddef>
#include <utility>
#include <vector>

struct _XDisplay;

namespace corvane::clap::testing
{
using XWindow = unsigned long; // Xlib's Window

class HostWindow
{
public:
    explicit HostWindow(int x = 0, int y = 0, unsigned width = 2000, unsigned height = 1400);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    std::vector<XWindow> children();
    std::pair<unsigned, unsigned> size(XWindow child);

    // How many different pixel values the part of `child` on screen shows. An unpainted window
    // shows its background alone; a painted editor shows its text's shades as well.
    size_t distinctColours(XWindow child);

    _XDisplay* display;
    XWindow window = 0;
};
} // namespace corvane::clap::testing
