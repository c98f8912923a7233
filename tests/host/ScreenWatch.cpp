/*
 * Observes an X window through a display connection of its own. Damage objects on the window and
 * each of its descendants turn repaints into events, which takePaints drains and groups into
 * refreshes, and XGetImage reads back pixels. waitUntilPainted and settle alternate running the
 * host's loop with these checks until the window looks painted or goes quiet.
 */
#include "tests/host/ScreenWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <set>
#include <thread>

namespace corvane::testing
{
namespace
{
void watchTree(Display* display, Window window, std::vector<unsigned long>& damages)
{
    // Raw rectangles report each damaged area rather than merging them. The handle is kept so the
    // destructor can destroy it.
    damages.push_back(XDamageCreate(display, window, XDamageReportRawRectangles));
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i)
        watchTree(display, children[i], damages);
    if (children != nullptr)
        XFree(children);
}
} // namespace

Display* openDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    // Up to 20 retries 50 ms apart, about one second, before giving up and returning null.
    for (int attempt = 0; attempt < 20 && display == nullptr; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        display = XOpenDisplay(nullptr);
    }
    return display;
}

ScreenWatch::ScreenWatch() : display(openDisplay())
{
    if (display == nullptr)
        return;
    // A window may go while it is looked at; a host's toolkit shrugs such errors off too.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int errorBase = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &errorBase))
    {
        XCloseDisplay(display);
        display = nullptr;
    }
}

ScreenWatch::~ScreenWatch()
{
    if (display == nullptr)
        return;
    for (const auto damage : damages)
        XDamageDestroy(display, damage);
    XCloseDisplay(display);
}

void ScreenWatch::watchPaints(WindowId window)
{
    watchTree(display, window, damages);
    XSync(display, False);
}

int ScreenWatch::takePaints()
{
    XSync(display, False);
    int paints = 0;
    Time last = 0;
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != damageEvent + XDamageNotify)
            continue;
        const auto time = reinterpret_cast<const XDamageNotifyEvent&>(event).timestamp;
        // An event within 5 ms of the previous one joins its refresh, and last follows every
        // event: timestamps 100, 103, 107, 120 count as two refreshes.
        if (paints == 0 || time > last + 5)
            ++paints;
        last = time;
    }
    return paints;
}

std::vector<std::uint32_t> ScreenWatch::pixels(WindowId window, int x, int y, int width, int height)
{
    XSync(display, False);
    std::vector<std::uint32_t> result;
    auto* image = XGetImage(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
    if (image == nullptr)
        return result;
    result.reserve(static_cast<size_t>(width * height));
    // Masking keeps the low 24 bits of each pixel, the 0xrrggbb colour.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            result.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row) & 0xffffff));
    XDestroyImage(image);
    return result;
}

bool ScreenWatch::waitUntilPainted(WindowId window, int width, int height, const HostLoop& runHostLoop)
{
    for (int waited = 0; waited < 5000; waited += 25)
    {
        runHostLoop(25);
        const auto area = pixels(window, 0, 0, width, height);
        // At least 16 distinct colours in the area counts as painted; 200 rounds of 25 ms make up
        // the five-second limit.
        if (std::set<std::uint32_t>(area.begin(), area.end()).size() >= 16)
            return true;
    }
    return false;
}

void ScreenWatch::settle(WindowId window, const HostLoop& runHostLoop)
{
    watchPaints(window);
    for (int rounds = 0; rounds < 40; ++rounds)
    {
        runHostLoop(250);
        // A 250 ms round that brings no damage events ends the wait; 40 rounds bound it at ten
        // seconds.
        if (takePaints() == 0)
            return;
    }
}
} // namespace corvane::testing
