/*
 * Gives a test a mapped top-level X window on a display connection of its own, for an editor to
 * embed in, and lets the test inspect what ends up inside it. The constructor opens the display,
 * creates and maps the window and syncs. `children`, `size` and `distinctColours` then query that
 * window's subwindows through the same connection, and the destructor destroys the window and
 * closes the display. When the display cannot be opened, the constructor and destructor return at
 * once.
 */
#include "tests/host/clap/ClapHostWindow.h"

#include "tests/host/ScreenWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <set>

namespace corvane::clap::testing
{
HostWindow::HostWindow(int x, int y, unsigned width, unsigned height) : display(corvane::testing::openDisplay())
{
    if (display == nullptr)
        return;
    // Like every toolkit a host is built on, keep X protocol errors from ending the process: a
    // bare virtual display lacks the window manager atoms JUCE asks about.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // Zero border width, and pixel value 0 for both border and background, so an unpainted area
    // reads as a single colour.
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height, 0, 0, 0);
    XMapWindow(display, window);
    // Waits until the server has handled the create and map, so the window exists before its id is
    // handed to an editor.
    XSync(display, False);
}

HostWindow::~HostWindow()
{
    if (display == nullptr)
        return;
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

std::vector<XWindow> HostWindow::children()
{
    Window root = 0, parent = 0, *list = nullptr;
    unsigned int count = 0;
    XSync(display, False);
    XQueryTree(display, window, &root, &parent, &list, &count);
    // Copies the Xlib-owned array so it can be freed at once; with a count of zero the range is
    // empty even when `list` is null.
    std::vector<XWindow> result(list, list + count);
    if (list != nullptr)
        XFree(list);
    return result;
}

std::pair<unsigned, unsigned> HostWindow::size(XWindow child)
{
    XWindowAttributes attributes {};
    XGetWindowAttributes(display, child, &attributes);
    return { static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height) };
}

size_t HostWindow::distinctColours(XWindow child)
{
    XSync(display, False);
    XWindowAttributes attributes {};
    // A failed query or a window that is not viewable counts as zero colours, the same as nothing
    // painted.
    if (XGetWindowAttributes(display, child, &attributes) == 0 || attributes.map_state != IsViewable)
        return 0;

    // X refuses to read a window's pixels beyond the screen's edge.
    Window unused = 0;
    int left = 0, top = 0;
    XTranslateCoordinates(display, child, DefaultRootWindow(display), 0, 0, &left, &top, &unused);
    // Clips to the screen: a child 800 wide whose left edge is at root x 1500 on a 1920-wide
    // screen yields min(800, 420) = 420 columns.
    const auto width = std::min(attributes.width, DisplayWidth(display, DefaultScreen(display)) - left);
    const auto height = std::min(attributes.height, DisplayHeight(display, DefaultScreen(display)) - top);
    // The child lies entirely past the right or bottom edge.
    if (width <= 0 || height <= 0)
        return 0;

    auto* image = XGetImage(display, child, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    // Raw pixel values are compared, so the count does not depend on the visual's colour layout.
    std::set<unsigned long> colours;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return colours.size();
}
} // namespace corvane::clap::testing
